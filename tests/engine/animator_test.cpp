#include "engine/animator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

#include <fmt/format.h>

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

TEST_F(AnimatorTest, AListenerThatFreesTheClipsControllerEndsTheWalkWithTheEventIntact) {
  BuildRoom();
  anim->SetBool("isTrainning", true);
  engine.RunFrames(1);
  auto other = std::make_shared<AnimatorController>();
  other->AddState("Still");
  rec->then = [&](const AnimationEvent&) {
    anim->SetController(other);
    ctrl.reset();  // the old machine, and with it the playing clip, had no other owner
  };
  std::vector<std::string> seen;
  anim->animationEvent.Add([&](const AnimationEvent& e) { seen.push_back(e.stringParameter); });
  engine.Step(2.0);  // four passes due; the first replaces the machine
  EXPECT_EQ(rec->texts, std::vector<std::string>{"Trainning.Finished"});
  EXPECT_EQ(seen, std::vector<std::string>{"Trainning.Finished"});
  EXPECT_EQ(anim->currentStateName(), "Still");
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

// Each frame's step of a clip player: one that only moves the time, one that raises an event, one
// that reaches the end, and one that holds the end.
TEST(ClipPlayer, TheFramesStepTheClipToItsEventsAndEnd) {
  struct Case {
    const char* name;
    WrapMode wrap;
    float eventAt;  // below 0: no event
    bool playing;
    int finished;
    double time;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"looping, no event", WrapMode::Loop, -1, true, 0, 40.0 / 60, {}},
      {"once, no event", WrapMode::Once, -1, false, 1, 0, {}},
      {"once, an event", WrapMode::Once, 0.1f, false, 1, 0, {"e"}},
      {"looping, an event at the start: raised on each pass", WrapMode::Loop, 0, true, 0, 40.0 / 60, {"e", "e"}},
      {"clamped forever", WrapMode::ClampForever, -1, true, 0, 0.3, {}},
  };
  for (const Case& k : cases) {
    Engine engine;
    auto* go = GameObject::Create("Popup");
    auto* rec = go->AddComponent<Recorder>();
    auto* player = go->AddComponent<Animation>();
    auto clip = std::make_shared<AnimationClip>("Clip", k.wrap == WrapMode::Loop ? 0.5f : 0.3f, k.wrap);
    if (k.eventAt >= 0) clip->AddEvent(k.eventAt, "AlertObservers", "e");
    player->AddClip(clip);
    int finished = 0;
    player->finished.Add([&](const std::string&) { ++finished; });
    ASSERT_TRUE(player->Play("Clip")) << k.name;
    engine.RunFrames(40);
    EXPECT_EQ(player->isPlaying(), k.playing) << k.name;
    EXPECT_EQ(finished, k.finished) << k.name;
    EXPECT_NEAR(player->time(), k.time, 1e-5) << k.name;
    EXPECT_EQ(rec->texts, k.texts) << k.name;
  }
}

// The bound a player keeps to leave out walks of a clip's events must never lie past an event the
// walk would raise, from any later start.
TEST(ClipEvents, TheBoundOnTheNextEventNeverSkipsAnEventTheWalkRaises) {
  struct Case {
    const char* what;
    float length;
    bool loop;
    std::vector<float> times;
  };
  const std::vector<Case> cases = {
      {"training loop", 1.0f, true, {0.5f, 0.95f}},
      {"events at both ends of a loop", 0.5f, true, {0.0f, 0.5f}},
      {"one event at a loop's start", 0.5f, true, {0.0f}},
      {"a loop of a sixtieth", 1.0f / 60, true, {0.0f, 1.0f / 120}},
      {"an event past the loop's end", 0.4f, true, {0.1f, 0.7f}},
      {"a clip played once", 0.4f, false, {0.0f, 0.2f, 0.4f}},
      {"a clip of no length", 0.0f, true, {0.0f}},
      {"no events", 1.0f, true, {}},
  };
  std::vector<double> at;  // starts and ends: frame steps, the events' own times and hairs around them
  for (int k = -1; k <= 200; ++k) at.push_back(k / 60.0);
  for (double t : {0.0, 0.1, 0.2, 0.4, 0.5, 0.7, 0.95, 1.0, 1.5, 2.0, 1.0 / 120})
    for (double d : {-2e-6, -1e-6, 0.0, 1e-6, 2e-6}) at.push_back(t + d);
  std::sort(at.begin(), at.end());
  for (const Case& c : cases) {
    AnimationClip clip("Clip", c.length, c.loop ? WrapMode::Loop : WrapMode::Default);
    for (float t : c.times) clip.AddEvent(t, "AlertObservers", "e");
    for (std::size_t i = 0; i < at.size(); ++i) {
      const double bound = clip.EventsAfterBound(at[i]);
      for (std::size_t j = i; j < std::min(at.size(), i + 40); ++j)
        for (std::size_t k = j + 1; k < at.size(); ++k) {
          if (!(at[k] + AnimationClip::kTimeSlack < bound)) break;  // the bound lets walks out only below it
          bool raised = false;
          clip.ForEachEventBetween(at[j], at[k], [&](const AnimationEvent&) { return !(raised = true); });
          ASSERT_FALSE(raised) << c.what << ": from " << at[j] << " to " << at[k] << ", bound from " << at[i];
        }
    }
  }
  // And it is close enough to leave the walks out.
  AnimationClip training("Training", 1.0f, WrapMode::Loop);
  training.AddEvent(0.5f, "AlertObservers", "Trainning.Up").AddEvent(0.95f, "AlertObservers", "Trainning.Finished");
  EXPECT_DOUBLE_EQ(training.EventsAfterBound(0.1), 0.5);
  EXPECT_DOUBLE_EQ(training.EventsAfterBound(0.6), 0.95f);
  EXPECT_DOUBLE_EQ(training.EventsAfterBound(3.96), 4.5);
  AnimationClip once("Once", 0.4f);
  once.AddEvent(0.2f, "AlertObservers", "e");
  EXPECT_EQ(once.EventsAfterBound(0.3), std::numeric_limits<double>::infinity());
}

// A player that keeps the listeners of its object must follow every change of the object's
// components: added, destroyed, destroyed during a send, and a slot reused by another component.
TEST(ClipEvents, KeptListenersFollowTheObjectsComponents) {
  Engine engine;
  auto* go = GameObject::Create("Avatar");
  AnimationEvent e;
  e.functionName = "AlertObservers";
  e.stringParameter = "Trainning.Up";
  AnimationEventListeners listeners;
  auto* first = go->AddComponent<Recorder>();
  listeners.Send(*go, e);
  EXPECT_EQ(first->texts.size(), 1u);

  auto* second = go->AddComponent<Recorder>();  // added after the first send
  listeners.Send(*go, e);
  EXPECT_EQ(first->texts.size(), 2u);
  EXPECT_EQ(second->texts.size(), 1u);

  Ref<Recorder> secondRef(second);
  first->then = [&](const AnimationEvent&) {
    if (secondRef) Destroy(secondRef.Get());  // the later listener goes before its turn
    go->AddComponent<Recorder>();             // one added during the send waits for the next
  };
  listeners.Send(*go, e);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(first->texts.size(), 3u);
  first->then = nullptr;
  auto added = go->GetComponents<Recorder>();
  ASSERT_EQ(added.size(), 2u);
  EXPECT_TRUE(added[1]->texts.empty());
  listeners.Send(*go, e);
  EXPECT_EQ(added[1]->texts.size(), 1u);

  // Destroyed and freed, then a component that listens to nothing in its place.
  Destroy(added[1]);
  engine.RunFrames(1);
  go->AddComponent<Animator>();
  listeners.Send(*go, e);
  EXPECT_EQ(first->texts.size(), 5u);

  // A listener that makes the same player send again is sent to once more, in turn.
  int nested = 0;
  first->then = [&](const AnimationEvent&) {
    if (nested++ == 0) listeners.Send(*go, e);
  };
  listeners.Send(*go, e);
  EXPECT_EQ(first->texts.size(), 7u);
}

// Names are found through their hashes once the handles are resolved: every change of the
// parameter set must be followed, and two names with one hash stay apart.
// Listeners keep what they read from an event under its stamp: every event a clip holds has its
// own, kept as the clip takes more; an event outside a clip has none, a copy of one has none.
TEST(ClipEvents, EachEventAClipHoldsHasItsOwnStampAndNoCopyHasOne) {
  AnimationClip clip("Training", 1.0f, WrapMode::Loop);
  clip.AddEvent(0.95f, "AlertObservers", "Trainning.Finished");
  const std::uint64_t finished = clip.events()[0].stamp.value();
  EXPECT_NE(finished, 0u);
  clip.AddEvent(0.5f, "AlertObservers", "Trainning.Up");  // goes before it
  ASSERT_EQ(clip.events()[1].stringParameter, "Trainning.Finished");
  EXPECT_EQ(clip.events()[1].stamp.value(), finished);
  for (int i = 0; i < 20; ++i) clip.AddEvent(0.1f * static_cast<float>(i % 10), "Other", "x");  // grows the store
  std::set<std::uint64_t> stamps;
  for (const AnimationEvent& e : clip.events()) {
    EXPECT_NE(e.stamp.value(), 0u);
    stamps.insert(e.stamp.value());
    if (e.stringParameter == "Trainning.Finished") {
      EXPECT_EQ(e.stamp.value(), finished);
    }
  }
  EXPECT_EQ(stamps.size(), clip.events().size());
  AnimationClip other("Other", 1.0f);
  other.AddEvent(0.95f, "AlertObservers", "Trainning.Finished");
  EXPECT_EQ(stamps.count(other.events()[0].stamp.value()), 0u);

  AnimationEvent loose;
  EXPECT_EQ(loose.stamp.value(), 0u);
  AnimationEvent copy = clip.events()[1];
  EXPECT_EQ(copy.stamp.value(), 0u);
  copy = clip.events()[0];
  EXPECT_EQ(copy.stamp.value(), 0u);
  const AnimationClip copied = clip;
  for (const AnimationEvent& e : copied.events()) EXPECT_EQ(e.stamp.value(), 0u);
}

TEST_F(AnimatorTest, ParametersByNameFollowEveryChangeOfTheSet) {
  ctrl->AddFloat("costarring", 1).AddFloat("liquid", 2).AddBool("isTrainning");
  ctrl->AddState("Idle");
  anim->SetController(ctrl);
  ASSERT_EQ(Animator::StringToHash("costarring"), Animator::StringToHash("liquid"));
  struct Step {
    const char* what;
    std::function<void()> change;
    float costarring, liquid, extra;
  };
  const std::vector<Step> steps = {
      {"defaults, handles resolved by a frame", [&] { engine.RunFrames(1); }, 1, 2, 0},
      {"set by name", [&] { anim->SetFloat("liquid", 5); }, 1, 5, 0},
      {"one the machine does not know, set by name", [&] { anim->SetFloat("Extra", 7); }, 1, 5, 7},
      {"read again after a frame", [&] { engine.RunFrames(1); }, 1, 5, 7},
      {"a parameter added to the machine", [&] { ctrl->AddFloat("Late", 3); }, 1, 5, 7},
      {"back to the defaults", [&] { anim->Rebind(); }, 1, 2, 0},
      {"set by name after the reset", [&] { anim->SetFloat("costarring", 4); }, 4, 2, 0},
      {"a new machine", [&] {
         auto other = std::make_shared<AnimatorController>();
         other->AddFloat("liquid", 9).AddState("Idle");
         anim->SetController(other);
         engine.RunFrames(1);
       }, 0, 9, 0},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(anim->GetFloat("costarring"), step.costarring) << step.what;
    EXPECT_EQ(anim->GetFloat("liquid"), step.liquid) << step.what;
    EXPECT_EQ(anim->GetFloat("Extra"), step.extra) << step.what;
  }
  EXPECT_TRUE(anim->HasParameter("liquid"));
  EXPECT_FALSE(anim->HasParameter("costarring"));
  EXPECT_EQ(anim->GetFloat("Late"), 0) << "not on the new machine";
  // Names asked again from the same text are found without a search: a buffer that now holds
  // another name of the same length must find that one.
  anim->SetFloat("Lively", 4);
  engine.RunFrames(1);
  std::string asked = "liquid";
  const char* at = asked.data();
  EXPECT_EQ(anim->GetFloat(asked), 9);
  asked = "Lively";
  ASSERT_EQ(asked.data(), at);
  EXPECT_EQ(anim->GetFloat(asked), 4);
  asked = "lively";
  EXPECT_EQ(anim->GetFloat(asked), 0) << "no such parameter";
  asked = "liquid";
  anim->SetFloat(asked, 6);
  EXPECT_EQ(anim->GetFloat("liquid"), 6);
  EXPECT_EQ(anim->GetFloat("Lively"), 4);
}

// A frame in a state known to be quiet (no transition ready, no exit time, no event in the step)
// only moves the state's time. Each thing that quiet was worked out from must end it at once.
TEST_F(AnimatorTest, AQuietStateFollowsEveryChangeOfWhatKeptItQuiet) {
  struct Case {
    const char* what;
    std::function<void()> change;
    bool everyFrame;     // made before each frame, not once
    int frames;          // played after the change
    const char* state;   // expected then
    std::size_t events;  // raised since the change
  };
  const auto trainClip = [&] { return ctrl->states()[1].clip; };
  // Each case starts 10 frames into "Train" (0.5 s loop, its event at the loop's end in frame 30).
  const std::vector<Case> cases = {
      {"nothing changed", [] {}, false, 20, "Train", 1},
      {"the same values set again", [&] {
         anim->SetBool("isTrainning", true);
         anim->SetFloat("Speed", 1);
         anim->ResetTrigger("Hit");
       }, true, 20, "Train", 1},
      {"the condition that leaves the state", [&] { anim->SetBool("isTrainning", false); }, false, 1, "Idle", 0},
      {"a trigger of an any-state transition", [&] { anim->SetTrigger(Animator::StringToHash("Hit")); }, false, 1, "Punch", 0},
      {"the speed parameter doubled", [&] { anim->SetFloat("Speed", 2); }, false, 10, "Train", 1},
      {"the speed parameter at zero", [&] { anim->SetFloat("Speed", 0); }, false, 60, "Train", 0},
      {"the animator's own speed doubled", [&] { anim->speed = 2; }, false, 10, "Train", 1},
      {"an event added to the playing clip", [&] { trainClip()->AddEvent(0.25f, "AlertObservers", "Trainning.Up"); },
       false, 20, "Train", 2},
      {"the playing clip made shorter, so its next event comes sooner", [&] {
         trainClip()->AddEvent(0.05f, "AlertObservers", "Trainning.Up");
         engine.RunFrames(26);  // 0.6 s: the next event at 1.0 s, at 0.65 s once a pass is 0.3 s
         rec->texts.clear();
         trainClip()->length = 0.3f;
       }, false, 16, "Train", 1},
      {"the playing clip made to loop again after a pass played once", [&] {
         trainClip()->wrapMode = WrapMode::Once;
         engine.RunFrames(40);  // 0.83 s: the event at 0.5 s raised, none ahead while it plays once
         rec->texts.clear();
         trainClip()->wrapMode = WrapMode::Loop;
       }, false, 20, "Train", 1},
      {"a parameter the machine lacks, set first to the value its condition wants", [&] {
         ctrl->AddTransition("Train", "Punch", {{"Ghost", AnimatorConditionMode::IfNot, 0}});
         engine.RunFrames(1);  // no such parameter: the condition does not hold
         ASSERT_EQ(anim->currentStateName(), "Train");
         anim->SetBool("Ghost", false);
       }, false, 1, "Punch", 0},
      {"a transition added whose condition holds", [&] {
         ctrl->AddTransition("Train", "Punch", {{"isTrainning", AnimatorConditionMode::If, 0}});
       }, false, 1, "Punch", 0},
      {"an exit time added to the state", [&] { ctrl->AddExitTransition("Train", "Punch"); }, false, 20, "Punch", 1},
      {"the state played again from its start", [&] { anim->Play("Train", -1, 0); }, false, 29, "Train", 0},
  };
  for (const Case& c : cases) {
    ctrl = std::make_shared<AnimatorController>();
    BuildRoom();
    rec->texts.clear();
    anim->speed = 1;
    anim->SetBool("isTrainning", true);
    engine.RunFrames(10);
    ASSERT_EQ(anim->currentStateName(), "Train") << c.what;
    ASSERT_TRUE(rec->texts.empty()) << c.what;
    c.change();
    for (int i = 0; i < c.frames; ++i) {
      if (c.everyFrame && i > 0) c.change();
      engine.RunFrames(1);
    }
    EXPECT_EQ(anim->currentStateName(), c.state) << c.what;
    EXPECT_EQ(rec->texts.size(), c.events) << c.what;
  }
}

// A coasting animator whose step reaches an event takes a shorter way through it. A twin made to
// take the full step every frame (an unused trigger set and reset before each, which only drops
// what it knew) must see the same events at the same times, states, state times and parameters,
// whatever the handler does during the event.
TEST(AnimatorSteps, AStepFromACoastThroughAnEventMatchesTheFullStep) {
  struct Twin {
    GameObject* go = nullptr;
    Recorder* rec = nullptr;
    Animator* anim = nullptr;
    std::shared_ptr<AnimatorController> ctrl;
    std::vector<std::string> log;
  };
  using Action = std::function<void(Twin&, int event)>;
  struct Case {
    const char* what;
    Action then;  // run by the handler at every event
    double frame = kFrame;
  };
  const auto set = [](auto f) { return Action([f](Twin& t, int) { f(t); }); };
  const std::vector<Case> cases = {
      {"nothing", nullptr},
      {"the same speed set again", set([](Twin& t) { t.anim->SetFloat("Speed", 1); })},
      {"the speed changed at each event", Action([](Twin& t, int n) { t.anim->SetFloat("Speed", 1 + 0.25f * (n % 3)); })},
      {"the training stopped at the third event", Action([](Twin& t, int n) {
         if (n == 2) t.anim->SetBool("isTrainning", false);
       })},
      {"a trigger set", set([](Twin& t) { t.anim->SetTrigger("Hit"); })},
      {"the state played again from its start", set([](Twin& t) { t.anim->Play("Train", -1, 0); })},
      {"the state played again, kept as it is", set([](Twin& t) { t.anim->Play("Train"); })},
      {"an advance from inside the step", set([](Twin& t) { t.anim->Advance(0.3f); })},
      {"a layer added to the machine", set([](Twin& t) { t.ctrl->AddLayer("Face"); })},
      {"disabled, keeping its state, and enabled again", set([](Twin& t) {
         t.anim->keepAnimatorStateOnDisable = true;
         t.anim->SetEnabled(false);
         t.anim->SetEnabled(true);
       })},
      {"disabled at the second event", Action([](Twin& t, int n) {
         if (n == 1) t.anim->SetEnabled(false);
       })},
      {"a listener added and one destroyed", Action([](Twin& t, int n) {
         if (n % 2 == 0) t.go->AddComponent<Recorder>();
         else if (auto more = t.go->GetComponents<Recorder>(); more.size() > 1) Destroy(more.back());
       })},
      {"the object destroyed at the fourth event", Action([](Twin& t, int n) {
         if (n == 3) Destroy(t.go);
       })},
      {"long frames over several passes", set([](Twin& t) { t.anim->SetFloat("Speed", 2); }), 0.3},
  };
  for (const Case& c : cases) {
    Engine engine;
    Twin twins[2];
    for (int i = 0; i < 2; ++i) {
      Twin& t = twins[i];
      t.go = GameObject::Create(i ? "Full" : "Coasting");
      t.rec = t.go->AddComponent<Recorder>();
      t.anim = t.go->AddComponent<Animator>();
      t.ctrl = std::make_shared<AnimatorController>();
      auto idle = AnimationClip::Create("Idle", 1.0f, true);
      idle->AddEvent(0.5f, "AlertObservers", "Idle.Breath");
      auto train = AnimationClip::Create("Train", 0.5f, true);
      train->AddEvent(0.2f, "AlertObservers", "Trainning.Up");
      train->AddEvent(0.5f, "AlertObservers", "Trainning.Finished");
      auto punch = AnimationClip::Create("Punch", 0.4f);
      punch->AddEvent(0.2f, "AlertObservers", "Punch.Target.RHand");
      t.ctrl->AddBool("isTrainning").AddTrigger("Hit").AddFloat("Speed", 1).AddTrigger("Unused");
      t.ctrl->AddState("Idle", idle);
      t.ctrl->AddState(AnimatorStateDef{"Train", train, 1, "Speed"});
      t.ctrl->AddState("Punch", punch);
      t.ctrl->AddTransition("Idle", "Train", {{"isTrainning", AnimatorConditionMode::If, 0}});
      t.ctrl->AddTransition("Train", "Idle", {{"isTrainning", AnimatorConditionMode::IfNot, 0}});
      t.ctrl->AddAnyStateTransition("Punch", {{"Hit", AnimatorConditionMode::If, 0}});
      t.ctrl->AddExitTransition("Punch", "Idle");
      t.anim->SetController(t.ctrl);
      t.anim->SetBool("isTrainning", true);
      auto events = std::make_shared<int>(0);
      t.rec->then = [&t, &c, events](const AnimationEvent&) {
        if (c.then) c.then(t, (*events)++);
      };
    }
    Ref<Animator> alive[2] = {Ref<Animator>(twins[0].anim), Ref<Animator>(twins[1].anim)};
    for (int frame = 0; frame < 150; ++frame) {
      if (alive[1]) {
        twins[1].anim->SetTrigger("Unused");
        twins[1].anim->ResetTrigger("Unused");
      }
      engine.Step(c.frame);
      for (int i = 0; i < 2; ++i) {
        Twin& t = twins[i];
        std::string line = std::to_string(frame) + ":";
        if (Animator* a = alive[i].Get()) {
          const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
          line += a->currentStateName() + " " + fmt::format("{}", info.normalizedTime);
          for (const auto& p : a->DescribeParameters()) line += " " + p;
          for (std::size_t k = 0; k < t.rec->texts.size(); ++k)
            line += fmt::format(" {}@{}", t.rec->texts[k], t.rec->times[k]);
        } else {
          line += "gone";
        }
        t.log.push_back(line);
      }
    }
    ASSERT_EQ(twins[0].log.size(), twins[1].log.size());
    for (std::size_t i = 0; i < twins[0].log.size(); ++i)
      ASSERT_EQ(twins[0].log[i], twins[1].log[i]) << c.what;
    EXPECT_FALSE(twins[0].log.back().empty()) << c.what;
  }
}

// A name asked again from the same text is compared with the one found there before: a buffer that
// now holds another name of the same length, differing in any one byte, must find that one.
TEST_F(AnimatorTest, ANameAskedAgainFromTheSameTextIsComparedInEveryByte) {
  ctrl->AddState("Idle");
  for (const std::size_t length : {1u, 3u, 4u, 5u, 7u, 8u, 9u, 12u, 16u, 17u, 24u}) {
    const std::string base(length, 'a');
    std::vector<std::string> names = {base};
    for (std::size_t k = 0; k < length; ++k) {
      names.push_back(base);
      names.back()[k] = 'b';
    }
    for (std::size_t i = 0; i < names.size(); ++i) ctrl->AddFloat(names[i], static_cast<float>(i));
    anim->SetController(ctrl);
    engine.RunFrames(1);  // handles resolved
    std::string asked;
    asked.reserve(32);
    const char* at = asked.data();
    for (int round = 0; round < 2; ++round)
      for (std::size_t i = 0; i < names.size(); ++i) {
        asked = names[i];
        ASSERT_EQ(asked.data(), at);
        EXPECT_EQ(anim->GetFloat(asked), static_cast<float>(i)) << length << " " << names[i];
        anim->SetFloat(asked, static_cast<float>(i));
        EXPECT_EQ(anim->GetFloat(names[i]), static_cast<float>(i)) << length << " " << names[i];
      }
  }
}
