// A payout's icons start at the character's chest and the money icon lands on its anchor, both
// read on the main canvas. The two ends are kept between payouts: after each change of what they
// are worked out from, the kept ends must equal the ends worked out afresh.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "core/game_manager.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "room/character_manager.h"
#include "room/game_room_manager.h"
#include "support/scenario_test.h"
#include "ui/menu_manager.h"

namespace {

using PayoutFlightsScenario = ScenarioTest;

// Compares the raw bytes with no tolerance: a kept end that differs from the fresh one in its last
// bit fails, and so does 0 against -0.
bool Same(engine::Vec3 a, engine::Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(PayoutFlightsScenario, TheKeptFlightEndsFollowEachOfTheirInputs) {
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  GameRoomManager* room = GameRoomManager::Instance();
  MenuManager* hub = MenuManager::Instance();
  GameManager* gm = GameManager::Instance();
  CharacterManager* character = CharacterManager::Instance();
  ASSERT_TRUE(room && hub && gm && character && character->focusingData.character);
  // The game manager's own camera is preferred, and the engine's main camera stands in when none
  // is set. The pointer is taken once, so every later change and query uses this same camera.
  engine::Camera* camera = gm->MainCamera ? gm->MainCamera.Get() : engine::Camera::main();
  engine::Canvas* canvas = hub->GetMainCanvas();
  engine::RectTransform* anchor = hub->GetMoneyIconAnchor();
  engine::RectTransform* coins = hub->GetCoinIconAnchor();
  // The chest is looked up by name under the focused character, which is why renaming it at the
  // end of the table makes it "gone".
  engine::Transform* chest = character->focusingData.character->transform().Find(character->m_CharacterPower);
  // The parents are checked too, because later entries move or turn them through these pointers.
  ASSERT_TRUE(camera && canvas && anchor && coins && chest && chest->parent() && anchor->transform().parent());
  // Neither end is worked out from this object, so moving it must leave both as they were.
  engine::Transform& loose = engine::GameObject::Create("Loose")->transform();

  // Adds to the local position, so a shift starts from wherever the earlier entries left the
  // transform.
  const auto shift = [](engine::Transform& t, engine::Vec3 by) { t.SetLocalPosition(t.localPosition() + by); };
  // The entries run in order on one scene and nothing is undone. The size-alone entry relies on
  // the camera already being orthographic, and the new parent's shift relies on the anchor having
  // been moved under it.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"nothing", [] {}},
      {"an unrelated transform", [&] { shift(loose, {1, 2, 3}); }},
      {"the chest", [&] { shift(*chest, {0.1f, 0.2f, 0}); }},
      {"the chest's parent", [&] { chest->parent()->SetLocalRotation(engine::Quat::Euler({0, 20, 0})); }},
      {"the character", [&] { shift(character->focusingData.character->transform(), {0, 0, 0.5f}); }},
      {"the camera", [&] { shift(camera->transform(), {0, 0.3f, 0}); }},
      {"the camera turned", [&] { camera->transform().SetLocalRotation(engine::Quat::Euler({10, 0, 0})); }},
      {"the camera's field of view", [&] { camera->fieldOfView += 5; }},
      {"the camera's orthographic size", [&] {
         // Projection and size change together here; the next entry takes the size from 3 to 4
         // with the projection unchanged, so a size that went unnoticed would show there.
         camera->orthographic = true;
         camera->orthographicSize = 3;
       }},
      {"the orthographic size alone", [&] { camera->orthographicSize = 4; }},
      {"the perspective back", [&] { camera->orthographic = false; }},
      {"the screen", [&] { engine::Engine::Current().platform().screen.SetResolution(720, 1600); }},
      {"the canvas", [&] { canvas->SetSize(canvas->size() * 0.5f); }},
      {"the canvas moved", [&] { shift(canvas->transform(), {5, 0, 0}); }},
      {"the anchor", [&] { shift(anchor->transform(), {4, -4, 0}); }},
      {"the anchor's parent", [&] { shift(*anchor->transform().parent(), {-7, 3, 0}); }},
      {"the anchor re-parented", [&] { anchor->transform().SetParent(coins->transform().parent()); }},
      {"the anchor's new parent", [&] { shift(*coins->transform().parent(), {2, 2, 0}); }},
      {"a frame played", [&] { driver.engine().RunFrames(3); }},
      {"the chest gone", [&] { chest->gameObject().SetName("Renamed"); }},
  };
  // Apart from the entry that plays frames, no frame runs between a change and the queries, so the
  // kept ends must follow it at once.
  for (const auto& [what, change] : changes) {
    change();
    // Asked before the fresh calculation, so that nothing but the change itself precedes the kept
    // answer.
    const GameRoomManager::PayoutEnds kept = room->KeptPayoutEnds(*camera, *canvas, *anchor);
    const GameRoomManager::PayoutEnds fresh = room->WorkOutPayoutEnds(*camera, *canvas, *anchor);
    EXPECT_TRUE(Same(kept.start, fresh.start)) << what;
    EXPECT_TRUE(Same(kept.target, fresh.target)) << what;
    // Nothing has changed since the first query, so this checks that what it left kept is also
    // right when asked for again.
    const GameRoomManager::PayoutEnds again = room->KeptPayoutEnds(*camera, *canvas, *anchor);
    EXPECT_TRUE(Same(again.start, fresh.start) && Same(again.target, fresh.target)) << what << ", asked again";
  }
  driver.Quit();
}

}  // namespace
