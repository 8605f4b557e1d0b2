// World poses: kept between asks, they follow every move of a transform or of any parent, and
// give the very values a chain built afresh gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/engine.h"

using namespace engine;

namespace {

struct Chain {
  GameObject* root;
  GameObject* parent;
  GameObject* child;
  GameObject* other;  // a second root, for reparenting
};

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
  GameObject* parentUnder = from.parent->parent() == from.other ? c.other : c.root;
  c.parent = GameObject::Create("parent2", parentUnder);
  GameObject* childUnder = from.child->parent() == from.parent ? c.parent
                           : from.child->parent() == from.other ? c.other
                                                                 : c.root;
  c.child = GameObject::Create("child2", childUnder);
  for (auto [to, src] : {std::pair{c.root, from.root}, {c.parent, from.parent}, {c.child, from.child}, {c.other, from.other}}) {
    to->transform().SetLocalPosition(src->transform().localPosition());
    to->transform().SetLocalRotation(src->transform().localRotation());
    to->transform().SetLocalScale(src->transform().localScale());
  }
  return c;
}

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
  GetParam().change(c);
  const Chain fresh = Copy(c);
  ExpectSame(c.child->transform().position(), fresh.child->transform().position());
  ExpectSame(c.child->transform().TransformPoint({1, -2, 0.25f}), fresh.child->transform().TransformPoint({1, -2, 0.25f}));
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
       c.root->transform().SetLocalPosition({0, 8, 0});
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, TransformPoseTest, ::testing::ValuesIn(kPoseCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
