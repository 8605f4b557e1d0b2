#include "engine/animator.h"

#include <gtest/gtest.h>

#include "engine/animation.h"
#include "engine/engine.h"

using namespace engine;

namespace {
constexpr double kFrame = 1.0 / 60.0;

// Records the events the animator sends to components on its object.
struct Recorder : Component, AnimationEventListener {
  std::vector<std::string> texts;
  std::vector<double> times;
  std::function<void(const AnimationEvent&)> then;
  void OnAnimationEvent(const AnimationEvent& e) override {
    if (e.functionName != "AlertObservers") return;
    texts.push_back(e.stringParameter);
    times.push_back(Engine::Current().time().time);
    if (then) then(e);
  }
};

class AnimatorTest : public ::testing::Test {
 protected:
  Engine engine;
  GameObject* go = GameObject::Create("Avatar");
  Recorder* rec = go->AddComponent<Recorder>();
  Animator* anim = go->AddComponent<Animator>();
  std::shared_ptr<AnimatorController> ctrl = std::make_shared<AnimatorController>();

  // Idle (loop 1 s) -> Train on bool; Train (loop 0.5 s, "Trainning.Finished" at its end);
  // Punch (once 0.4 s, hit at 0.2) on trigger from any state, back to Idle at its end.
  void BuildRoom() {
    auto idle = AnimationClip::Create("Idle", 1.0f, true);
    auto train = AnimationClip::Create("Train", 0.5f, true);
    train->AddEvent(0.5f, "AlertObservers", "Trainning.Finished");
    auto punch = AnimationClip::Create("Punch", 0.4f);
    punch->AddEvent(0.2f, "AlertObservers", "Punch.Target.RHand");
    ctrl->AddBool("isTrainning").AddTrigger("Hit").AddFloat("Speed", 1);
    ctrl->AddState("Idle", idle);
    AnimatorStateDef trainState{"Train", train, 1, "Speed"};
    ctrl->AddState(trainState);
    ctrl->AddState("Punch", punch);
    ctrl->AddTransition("Idle", "Train", {{"isTrainning", AnimatorConditionMode::If, 0}});
    ctrl->AddTransition("Train", "Idle", {{"isTrainning", AnimatorConditionMode::IfNot, 0}});
    ctrl->AddAnyStateTransition("Punch", {{"Hit", AnimatorConditionMode::If, 0}});
    ctrl->AddExitTransition("Punch", "Idle");
    anim->SetController(ctrl);
  }
};
}  // namespace

TEST_F(AnimatorTest, EventsRaiseOncePerLoopAtTheirClipTime) {
  BuildRoom();
  anim->SetBool("isTrainning", true);
  engine.RunFrames(1);
  EXPECT_EQ(anim->currentStateName(), "Train");
  // The state entered in frame 1 plays 1/60 s in it; its end falls in frame 30.
  engine.RunFrames(28);
  EXPECT_TRUE(rec->texts.empty());
  engine.RunFrames(1);
  ASSERT_EQ(rec->texts.size(), 1u);
  EXPECT_EQ(rec->texts[0], "Trainning.Finished");
  engine.RunFrames(30);
  EXPECT_EQ(rec->texts.size(), 2u);
}

TEST_F(AnimatorTest, SpeedAndLongFramesRaiseEveryPassInOrder) {
  BuildRoom();
  anim->SetBool("isTrainning", true);
  engine.RunFrames(1);
  anim->SetFloat("Speed", 4);  // the state's speed parameter: 0.125 s a loop
  anim->speed = 2;             // and the animator's own: 0.0625 s a loop
  engine.Step(0.5);            // one long frame: eight passes
  EXPECT_EQ(rec->texts.size(), 8u);
  std::vector<std::string> seen;
  anim->animationEvent.Add([&](const AnimationEvent& e) { seen.push_back(e.stringParameter); });
  anim->speed = 1;
  anim->SetFloat("Speed", 1);
  engine.Step(1.0);  // two passes of 0.5 s
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(AnimatorTest, TriggerIsConsumedByItsTransitionAndExitTimeReturns) {
  BuildRoom();
  engine.RunFrames(1);
  EXPECT_EQ(anim->currentStateName(), "Idle");
  anim->SetTrigger("Hit");
  EXPECT_TRUE(anim->IsTriggerSet("Hit"));
  engine.RunFrames(1);
  EXPECT_EQ(anim->currentStateName(), "Punch");
  EXPECT_FALSE(anim->IsTriggerSet("Hit"));  // consumed: no second punch
  // The 0.4 s clip runs out, its event raises once, and the exit transition goes back to Idle.
  engine.RunFor(0.45);
  EXPECT_EQ(anim->currentStateName(), "Idle");
  EXPECT_EQ(rec->texts, (std::vector<std::string>{"Punch.Target.RHand"}));
  // A trigger nobody consumes stays set.
  ctrl->AddTrigger("Unused");
  anim->SetTrigger("Unused");
  engine.RunFrames(5);
  EXPECT_TRUE(anim->IsTriggerSet("Unused"));
  anim->ResetTrigger("Unused");
  EXPECT_FALSE(anim->IsTriggerSet("Unused"));
}

// A frame checks its transitions again after it has played only when something could have
// made one ready: the clip reaching an exit time, or a handler setting a parameter.
TEST_F(AnimatorTest, ATransitionThatComesDueDuringAFrameIsTakenInThatFrame) {
  BuildRoom();
  ctrl->AddState("Bow", AnimationClip::Create("Bow", 0.25f));  // no events
  ctrl->AddExitTransition("Bow", "Idle");
  engine.RunFrames(1);
  anim->Play("Bow");
  engine.Step(0.25);  // ends exactly on the exit time, no handler run
  EXPECT_EQ(anim->currentStateName(), "Idle");

  anim->SetBool("isTrainning", true);
  engine.RunFrames(1);
  ASSERT_EQ(anim->currentStateName(), "Train");
  rec->then = [&](const AnimationEvent&) { anim->SetBool("isTrainning", false); };
  engine.RunFrames(29);  // frame 30: the pass's end raises the event whose handler stops the training
  EXPECT_EQ(rec->texts.size(), 1u);
  EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, ScaledTimeZeroFreezesAndUnscaledModeRuns) {
  BuildRoom();
  anim->SetBool("isTrainning", true);
  engine.RunFrames(1);
  engine.time().timeScale = 0;
  engine.RunFrames(60);
  EXPECT_TRUE(rec->texts.empty());
  anim->updateMode = AnimatorUpdateMode::UnscaledTime;
  engine.RunFrames(60);
  EXPECT_EQ(rec->texts.size(), 2u);
}

TEST_F(AnimatorTest, ListenerThatDestroysTheObjectStopsTheFrameSafely) {
  BuildRoom();
  anim->SetBool("isTrainning", true);
  engine.RunFrames(1);
  Ref<Animator> handle(anim);
  int calls = 0;
  rec->then = [&](const AnimationEvent&) {
    ++calls;
    Destroy(go);
  };
  engine.Step(2.0);  // four passes due, the first destroys everything
  EXPECT_FALSE(handle);
  EXPECT_EQ(calls, 1);
  engine.RunFrames(3);
}

TEST_F(AnimatorTest, PlayDisableAndParametersById) {
  BuildRoom();
  anim->Play("Punch");
  EXPECT_EQ(anim->currentStateName(), "Punch");
  anim->Play("Missing");
  EXPECT_EQ(anim->currentStateName(), "Punch");
  anim->SetInteger("Combo", 3);  // unknown to the machine: kept, with a warning
  EXPECT_EQ(anim->GetInteger("Combo"), 3);
  const int id = Animator::StringToHash("isTrainning");
  anim->SetBool(id, true);
  EXPECT_TRUE(anim->GetBool("isTrainning"));
  // Disabled without keeping its state: back to defaults.
  anim->SetEnabled(false);
  EXPECT_EQ(anim->currentStateName(), "Idle");
  EXPECT_FALSE(anim->GetBool("isTrainning"));
  anim->SetEnabled(true);
  anim->keepAnimatorStateOnDisable = true;
  anim->SetBool("isTrainning", true);
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_TRUE(anim->GetBool("isTrainning"));
}

// The animator resolves names to handles once; a machine or parameter set changed after that must
// still be followed.
TEST_F(AnimatorTest, HandlesFollowParametersAndStatesAddedAfterTheFirstFrames) {
  BuildRoom();
  engine.RunFrames(2);
  ASSERT_EQ(anim->currentStateName(), "Idle");
  // A condition on a parameter the machine does not declare holds once the parameter is set.
  ctrl->AddState("Rest", AnimationClip::Create("Rest", 1.0f, true));
  ctrl->AddTransition("Idle", "Rest", {{"Tired", AnimatorConditionMode::Greater, 0.5f}});
  engine.RunFrames(2);
  EXPECT_EQ(anim->currentStateName(), "Idle");
  anim->SetFloat("Tired", 1);
  engine.RunFrames(1);
  EXPECT_EQ(anim->currentStateName(), "Rest");
  // By id, through the handle; the trigger is consumed by its any-state transition.
  anim->SetTrigger(Animator::StringToHash("Hit"));
  engine.RunFrames(1);
  EXPECT_EQ(anim->currentStateName(), "Punch");
  EXPECT_FALSE(anim->IsTriggerSet("Hit"));
  // A new machine replaces every handle.
  auto other = std::make_shared<AnimatorController>();
  other->AddFloat("Speed", 0).AddState(AnimatorStateDef{"Slow", AnimationClip::Create("Slow", 1.0f, true), 1, "Speed"});
  anim->SetController(other);
  engine.RunFrames(3);
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f) << "speed parameter 0 holds the state";
  anim->SetFloat(Animator::StringToHash("Speed"), 1);
  engine.RunFrames(30);
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 0.02f);
}

// Frames in which nothing can change keep what the last search found; a condition of an exit-time
// transition that comes to hold after such frames is still taken at the clip's end, not before.
TEST_F(AnimatorTest, AnExitConditionThatComesToHoldWhileIdleIsTakenAtTheClipsEnd) {
  ctrl->AddBool("Done");
  ctrl->AddState("Lift", AnimationClip::Create("Lift", 0.51f, true));  // ends inside a frame
  ctrl->AddState("Rest", AnimationClip::Create("Rest", 1.0f, true));
  ctrl->AddTransition(AnimatorTransition{"Lift", "Rest", {{"Done", AnimatorConditionMode::If, 0}}, true, 1});
  anim->SetController(ctrl);
  engine.RunFor(0.2);
  anim->SetBool(Animator::StringToHash("Done"), true);
  engine.RunFor(0.2);
  EXPECT_EQ(anim->currentStateName(), "Lift") << "not before the clip's end";
  engine.RunFor(0.15);
  EXPECT_EQ(anim->currentStateName(), "Rest");
  // Entered at 0.51 s within its frame, so it has played what is left of the 0.55 s.
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.04, 0.002);
}

TEST(ClipPlayer, PlaysByNameStopsAtTheEndAndRaisesEvents) {
  Engine engine;
  auto* go = GameObject::Create("Popup");
  auto* rec = go->AddComponent<Recorder>();
  auto* player = go->AddComponent<Animation>();
  auto fadeOut = AnimationClip::Create("FadeOut", 0.25f);
  fadeOut->AddEvent(0.25f, "AlertObservers", "done");
  player->AddClip(fadeOut);
  EXPECT_FALSE(player->Play("Nope"));
  ASSERT_TRUE(player->Play("FadeOut"));
  EXPECT_TRUE(player->IsPlaying("FadeOut"));
  EXPECT_FLOAT_EQ(player->GetClip("FadeOut")->length, 0.25f);
  int finished = 0;
  player->finished.Add([&](const std::string&) { ++finished; });
  engine.RunFor(0.3);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(rec->texts, (std::vector<std::string>{"done"}));
  player->Play("FadeOut");
  player->Stop();
  engine.RunFor(0.3);
  EXPECT_EQ(rec->texts.size(), 1u);
}
