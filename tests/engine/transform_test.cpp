// World poses: kept between asks, they follow every move of a transform or of any parent, and
// give the very values a chain built afresh gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/transform_path_cache.h"

using namespace engine;

namespace {

// Three links in a row, so that a change can be made at the asked object, at its parent or two
// levels above it.
struct Chain {
  GameObject* root;
  GameObject* parent;
  GameObject* child;
  GameObject* other;  // a second root, for reparenting
};

// Rotation, scale and offsets are mixed so that a link left out of the computation, or taken in
// the wrong order, changes the result.
Chain Build() {
  Chain c;
  c.root = GameObject::Create("root");
  c.parent = GameObject::Create("parent", c.root);
  c.child = GameObject::Create("child", c.parent);
  c.other = GameObject::Create("other");
  c.root->transform().SetLocalPosition({1, 2, 3});
  c.root->transform().SetLocalEulerAngles({0, 30, 0});
  c.parent->transform().SetLocalPosition({4, 0, -2});
  c.parent->transform().SetLocalScale({2, 2, 2});
  c.child->transform().SetLocalPosition({0.5f, 1, 0});
  c.other->transform().SetLocalPosition({-3, 1, 0});
  c.other->transform().SetLocalEulerAngles({10, 0, 45});
  return c;
}

// The same locals copied onto a chain that was never asked for its pose.
Chain Copy(const Chain& from) {
  Chain c;
  c.root = GameObject::Create("root2");
  c.other = GameObject::Create("other2");
  // A case may have moved the parent or the child to another place, so the copy follows the
  // hierarchy as it is now. With the original layout the reparenting cases would be compared with
  // the wrong chain.
  GameObject* parentUnder = from.parent->parent() == from.other ? c.other : c.root;
  c.parent = GameObject::Create("parent2", parentUnder);
  GameObject* childUnder = from.child->parent() == from.parent ? c.parent
                           : from.child->parent() == from.other ? c.other
                                                                 : c.root;
  c.child = GameObject::Create("child2", childUnder);
  // The rotation is copied as the stored quaternion, not as Euler angles, because a conversion
  // would round and the results are compared exactly.
  for (auto [to, src] : {std::pair{c.root, from.root}, {c.parent, from.parent}, {c.child, from.child}, {c.other, from.other}}) {
    to->transform().SetLocalPosition(src->transform().localPosition());
    to->transform().SetLocalRotation(src->transform().localRotation());
    to->transform().SetLocalScale(src->transform().localScale());
  }
  return c;
}

// Exact on purpose, without a tolerance: a kept pose must be the same float values that a fresh
// computation gives, not merely close.
void ExpectSame(Vec3 a, Vec3 b) {
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.z, b.z);
}

struct PoseCase {
  const char* name;
  std::function<void(Chain&)> change;
};

class TransformPoseTest : public ::testing::TestWithParam<PoseCase> {};

TEST_P(TransformPoseTest, AKeptPoseFollowsTheChange) {
  Engine engine;
  Chain c = Build();
  GameObject* elsewhere = GameObject::Create("elsewhere");
  // Asked first, so the poses are kept; then something unrelated moves, then the change.
  (void)c.child->transform().position();
  (void)c.parent->transform().InverseTransformPoint({1, 1, 1});
  elsewhere->transform().SetLocalPosition({9, 9, 9});
  (void)c.child->transform().position();
  // Runs against poses that were asked for before, so one that is not dropped or renewed shows up
  // as an old value in the comparisons below.
  GetParam().change(c);
  const Chain fresh = Copy(c);
  ExpectSame(c.child->transform().position(), fresh.child->transform().position());
  ExpectSame(c.child->transform().TransformPoint({1, -2, 0.25f}), fresh.child->transform().TransformPoint({1, -2, 0.25f}));
  // The inverse was also asked for before the change, so this catches a kept inverse that outlives
  // its pose.
  ExpectSame(c.parent->transform().InverseTransformPoint({1, 1, 1}),
             fresh.parent->transform().InverseTransformPoint({1, 1, 1}));
}

const PoseCase kPoseCases[] = {
    {"Nothing", [](Chain&) {}},
    {"RootMoved", [](Chain& c) { c.root->transform().SetLocalPosition({7, -1, 2}); }},
    {"RootTurned", [](Chain& c) { c.root->transform().SetLocalEulerAngles({0, 75, 10}); }},
    {"RootScaled", [](Chain& c) { c.root->transform().SetLocalScale({3, 1, 0.5f}); }},
    {"ParentMoved", [](Chain& c) { c.parent->transform().SetLocalPosition({0, 5, 0}); }},
    {"ParentPlacedInTheWorld", [](Chain& c) { c.parent->transform().SetPosition({2, 2, 2}); }},
    {"ParentTurnedInTheWorld", [](Chain& c) { c.parent->transform().SetRotation(Quat::Euler({0, 0, 90})); }},
    {"ChildMoved", [](Chain& c) { c.child->transform().SetLocalPosition({-1, 0, 4}); }},
    {"ChildToTheOtherRoot", [](Chain& c) { c.child->transform().SetParent(&c.other->transform()); }},
    {"ChildToTheOtherRootKeepingLocals", [](Chain& c) { c.child->transform().SetParent(&c.other->transform(), false); }},
    {"ParentToTheOtherRoot", [](Chain& c) { c.parent->transform().SetParent(&c.other->transform(), false); }},
    {"RootMovedTwiceAskedBetween",
     [](Chain& c) {
       c.root->transform().SetLocalPosition({0, 0, 0});
       (void)c.parent->transform().position();
       // The parent's pose now dates from between the two moves and the child's from before both.
       // Each must notice that it is out of date.
       c.root->transform().SetLocalPosition({0, 8, 0});
     }},
};

// The case name becomes part of the test name, where gtest does not accept spaces. New entries
// need a unique name in one word, unlike those in the tables below.
INSTANTIATE_TEST_SUITE_P(Changes, TransformPoseTest, ::testing::ValuesIn(kPoseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A chain is still since a generation while none of its own links was changed after it, whatever
// moves elsewhere; a link set to the value it had is still, one set to the other zero is not.
TEST(TransformStillSinceTest, AChainIsStillWhileNoLinkOfItWasSet) {
  struct Case {
    const char* name;
    std::function<void(Chain&)> change;
    // A change counts for the link itself and for those below it, never for those above: scaling
    // the parent gives true, false, false.
    bool root, parent, child;  // still since before the change
  };
  // The case with the other zero matters because 0.0f == -0.0f is true, so a setter that compared
  // with == would take the new value for the old one.
  const Case cases[] = {
      {"nothing", [](Chain&) {}, true, true, true},
      {"another root moved", [](Chain& c) { c.other->transform().SetLocalPosition({0, 1, 0}); }, true, true, true},
      {"the root set where it was",
       [](Chain& c) { c.root->transform().SetLocalPosition(c.root->transform().localPosition()); }, true, true, true},
      {"the root placed in the world where it was",
       [](Chain& c) {
         // A root has no parent, so its world and local values coincide, and writing back what was
         // just read must not count as a change.
         Transform& root = c.root->transform();
         root.SetPosition(root.position());
         root.SetRotation(root.rotation());
         root.SetLocalScale(root.localScale());
       },
       true, true, true},
      {"the child set to the other zero",
       [](Chain& c) { c.child->transform().SetLocalPosition({0.5f, 1, -0.0f}); }, true, true, false},
      {"the parent scaled", [](Chain& c) { c.parent->transform().SetLocalScale({1, 3, 1}); }, true, false, false},
      {"the child turned", [](Chain& c) { c.child->transform().SetLocalEulerAngles({5, 0, 0}); }, true, true, false},
      {"the child placed in the world", [](Chain& c) { c.child->transform().SetPosition({1, 1, 1}); }, true, true, false},
      {"the child under the other root", [](Chain& c) { c.child->transform().SetParent(&c.other->transform()); }, true,
       true, false},
  };
  for (const Case& k : cases) {
    // A new engine and chain for each case, so that no change carries over to the next.
    Engine engine;
    Chain c = Build();
    // Has to be read after Build, whose own setters would otherwise count as changes, and before
    // the case runs.
    const std::uint64_t before = TransformGeneration();
    k.change(c);
    EXPECT_EQ(c.root->transform().StillSince(before), k.root) << k.name;
    EXPECT_EQ(c.parent->transform().StillSince(before), k.parent) << k.name;
    EXPECT_EQ(c.child->transform().StillSince(before), k.child) << k.name;
    // Measured from the present generation the chain is still again, even where the case has just
    // changed it.
    EXPECT_TRUE(c.child->transform().StillSince(TransformGeneration())) << k.name << ", since now";
  }
}

// A path found once and kept must be what Transform::Find gives after every change of the
// hierarchy: the first live child of each name, along the path, under the root asked about.
TEST(TransformPathCacheTest, AKeptPathFollowsEveryChangeOfTheHierarchy) {
  Engine engine;
  GameObject* body = GameObject::Create("Character");
  GameObject* avatar = GameObject::Create("Avatar", body);
  GameObject* spine = GameObject::Create("Spine", GameObject::Create("Hip", avatar));
  // Gets a "Spine" child in one of the first steps, which the step with another root looks for
  // near the end.
  GameObject* other = GameObject::Create("Other");
  // The root and the path are variables because the last steps switch them while the same cache
  // goes on being asked.
  GameObject* root = body;
  std::string path = "Avatar/Hip/Spine";
  // Looks the object up with Transform::Find and not through the cache under test. It gives null
  // when nothing is found, and the steps use the result unchecked, so each relies on the hierarchy
  // that the earlier ones left.
  const auto find = [&](const char* name) -> GameObject* {
    Transform* t = root->transform().Find(name);
    return t ? &t->gameObject() : nullptr;
  };
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // The steps build on each other and cannot be reordered. For example, once a second "Spine"
  // stands first under "Hip", renaming it to "Spine2" makes the later sibling the answer, and
  // renaming it back makes it the answer again, as it is still the first child.
  const std::vector<Step> steps = {
      {"first ask", [] {}},
      {"asked again", [] {}},
      {"an unrelated object created", [&] { GameObject::Create("Spine", other); }},
      {"a later sibling of the same name", [&] { GameObject::Create("Spine", find("Avatar/Hip")); }},
      {"the found one destroyed: the later sibling is found", [&] { Destroy(spine); }},
      {"a new one moved before it", [&] {
         // A new child goes behind its siblings, so it has to be moved to index 0 to become the
         // first match.
         GameObject* first = GameObject::Create("Spine", find("Avatar/Hip"));
         first->transform().SetSiblingIndex(0);
       }},
      {"the found one renamed", [&] { find("Avatar/Hip/Spine")->SetName("Spine2"); }},
      {"another child renamed to the name", [&] { find("Avatar/Hip/Spine2")->SetName("Spine"); }},
      {"a node on the path moved away", [&] { find("Avatar/Hip")->transform().SetParent(&other->transform()); }},
      {"a node on the path moved back", [&] {
         // Searched under the other root, because "Avatar/Hip" no longer leads anywhere from the
         // character.
         Transform* hip = other->transform().Find("Hip");
         hip->SetParent(&find("Avatar")->transform());
       }},
      {"the avatar replaced by a new one of the same name", [&] {
         // The new branch is completed elsewhere before the old avatar is destroyed. The path then
         // reads the same as before but leads to different objects, so a cache that compared only
         // names would keep the old one.
         GameObject* next = GameObject::Create("Avatar", other);
         GameObject::Create("Spine", GameObject::Create("Hip", next));
         Destroy(avatar);
         next->transform().SetParent(&body->transform(), false);
       }},
      {"another path", [&] { path = "Avatar/Hip"; }},
      {"another root", [&] { root = other; path = "Spine"; }},
      {"objects freed at the frame's end", [&] { engine.RunFrames(1); }},
  };
  // One cache serves all steps, so what it kept in one step is what may be out of date in the
  // next.
  TransformPathCache cache;
  for (const Step& step : steps) {
    step.change();
    // Worked out after the change. It is null in the step that moves "Hip" away, where the cache
    // must report the loss as well and find the path again once the node is back.
    Transform* expected = root->transform().Find(path);
    EXPECT_EQ(cache.Find(root, path), expected) << step.what;
    // The second ask comes with nothing changed in between, so an answer kept by the first one is
    // tested too.
    EXPECT_EQ(cache.Find(root, path), expected) << step.what << ", asked twice";
  }
  // A null root gives null, even with a path that was found a moment ago.
  EXPECT_EQ(cache.Find(nullptr, path), nullptr);
}

}  // namespace
