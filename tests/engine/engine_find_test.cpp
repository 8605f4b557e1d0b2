/*
 * Checks object and component lookups on a live engine: searches by type, tag and root name, and a
 * kept lookup that must agree with a fresh GetComponent. The first test sets an inactive object in
 * a loaded scene against an active one moved to the persistent scene. The second runs a list of
 * changes in order on the same two objects and compares the answers after each. Every step starts
 * from the state the one before left, so the steps cannot be reordered or run alone.
 */
#include "engine/find.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/engine.h"
#include "engine/kept_component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {
// Both kinds are empty, so a lookup can tell them apart by type alone.
struct Marker : engine::Component {};
struct Other : engine::Component {};
}  // namespace

TEST(EngineFind, LooksThroughLoadedScenesAndThePersistentOne) {
  engine::Engine e;
  auto* hidden = engine::GameObject::Create("Hidden");
  hidden->AddComponent<Marker>();
  hidden->SetTag("Player");
  hidden->SetActive(false);
  EXPECT_EQ(engine::FindObjectOfType<Marker>(), nullptr);
  EXPECT_NE(engine::FindObjectOfType<Marker>(/*includeInactive=*/true), nullptr);
  EXPECT_EQ(engine::FindWithTag("Player"), nullptr);  // tags are looked up on active objects only
  EXPECT_EQ(engine::FindRootObject("Hidden"), hidden);

  auto* kept = engine::GameObject::Create("Kept");
  auto* marker = engine::GameObject::Create("Child", kept)->AddComponent<Marker>();
  kept->SetTag("Player");
  // The marker sits on a child of the object handed over, so the search by type has to go below
  // the roots of the persistent scene. Hidden also has a Marker and the same tag, but being
  // inactive it does not compete.
  engine::DontDestroyOnLoad(kept);
  EXPECT_EQ(engine::FindObjectOfType<Marker>(), marker);
  EXPECT_EQ(engine::FindWithTag("Player"), kept);
  EXPECT_EQ(engine::FindRootObject("Missing"), nullptr);
}

// A kept GetComponent follows every change of the object's components: added, destroyed, freed and
// replaced by another at its address, and another object asked.
TEST(EngineFind, AKeptComponentFollowsEveryChangeOfTheObjectsComponents) {
  engine::Engine e;
  auto* label = engine::GameObject::Create("Label");
  auto* other = engine::GameObject::Create("Other");
  label->AddComponent<engine::Text>();
  // The steps capture this pointer by reference, so the last two redirect the loop's questions to
  // another object without touching the kept lookups.
  engine::GameObject* asked = label;
  engine::KeptComponent<Marker> kept;
  engine::KeptComponent<engine::RectTransform> rect;
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"nothing", [] {}},
      {"another kind added", [&] { label->AddComponent<Other>(); }},
      {"the one asked for added", [&] {
         label->AddComponent<Marker>();
         label->AddComponent<engine::RectTransform>();
       }},
      {"a second one added", [&] { label->AddComponent<Marker>(); }},
      {"the first destroyed", [&] {
         engine::Destroy(label->GetComponent<Marker>());
         engine::Destroy(label->GetComponent<engine::RectTransform>());
       }},
      {"the last destroyed and freed", [&] {
         engine::Destroy(label->GetComponent<Marker>());
         // Destroy takes the component out of lookups at once, and the frame then frees it. A
         // component added after that may land at the old address, so an address that looks the
         // same does not prove that the kept answer still holds.
         e.RunFrames(1);
       }},
      {"one added in its place", [&] { label->AddComponent<Marker>(); }},
      {"one of another kind in its place", [&] {
         engine::Destroy(label->GetComponent<Marker>());
         e.RunFrames(1);
         label->AddComponent<Other>();
       }},
      {"another object", [&] {
         other->AddComponent<Marker>();
         asked = other;
       }},
      {"the first object again", [&] { asked = label; }},
  };
  for (const auto& [what, change] : changes) {
    change();
    EXPECT_EQ(kept.Get(*asked), asked->GetComponent<Marker>()) << what;
    EXPECT_EQ(rect.Get(*asked), asked->GetComponent<engine::RectTransform>()) << what;
    // Nothing has changed since the question two lines up, so this one covers the answer given
    // from what was kept.
    EXPECT_EQ(kept.Get(*asked), asked->GetComponent<Marker>()) << what << ", asked again";
  }
}
