#pragma once
// State-machine animation player: named parameters, states with clips, transitions on
// parameter conditions or at a clip's end, and the clips' animation events.
//
// A scene builder describes the machine in an AnimatorController and gives it to the Animator.
// The animator advances after the updates (scaled time, or unscaled, times `speed`), raises each
// clip event once per pass when its time is reached (several in one long frame, in order), and
// takes transitions at once (cross-fades are not modelled).
#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/animation_clip.h"
#include "engine/event.h"
#include "engine/game_object.h"

namespace engine {

struct TimeState;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// If / IfNot test a bool or trigger; the others compare a float or int with the threshold.
struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  // in passes of the source clip (1 = its end)
  bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorStateDef {
  std::string name;
  AnimationClipPtr clip;  // none: the state never ends
  float speed = 1;
  std::string speedParameter;  // a float parameter that multiplies the speed, when set
};

// The machine: shared by every animator that uses it; the parameter values live in the animator.
class AnimatorController {
 public:
  AnimatorController& AddParameter(std::string name, AnimatorParameterType type);
  AnimatorController& AddFloat(std::string name, float value = 0);
  AnimatorController& AddInt(std::string name, int value = 0);
  AnimatorController& AddBool(std::string name, bool value = false);
  AnimatorController& AddTrigger(std::string name);
  // The first state added is the default one unless SetDefaultState names another.
  AnimatorController& AddState(AnimatorStateDef state);
  AnimatorController& AddState(std::string name, AnimationClipPtr clip = nullptr, float speed = 1);
  AnimatorController& SetDefaultState(std::string name);
  AnimatorController& AddTransition(AnimatorTransition t);
  // A transition on conditions only.
  AnimatorController& AddTransition(std::string from, std::string to, std::vector<AnimatorCondition> conditions);
  // A transition when the source clip ends (exit time 1), with optional conditions.
  AnimatorController& AddExitTransition(std::string from, std::string to, std::vector<AnimatorCondition> conditions = {});
  AnimatorController& AddAnyStateTransition(std::string to, std::vector<AnimatorCondition> conditions);
  // Layers carry a name and a default weight only (the base layer is "Base Layer").
  AnimatorController& AddLayer(std::string name, float defaultWeight = 0);

  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorStateDef>& states() const { return states_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  const std::vector<std::pair<std::string, float>>& layers() const { return layers_; }
  const std::string& defaultState() const { return defaultState_; }
  const AnimatorStateDef* FindState(std::string_view name) const;
  const AnimatorParameter* FindParameter(std::string_view name) const;
  // Position of a state in states(), or -1.
  int StateIndex(std::string_view name) const;
  // Grows at every change, so animators know when the handles they resolved are stale.
  std::uint64_t revision() const { return revision_; }

 private:
  std::uint64_t revision_ = 0;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorStateDef> states_;
  std::vector<AnimatorTransition> transitions_;
  std::vector<std::pair<std::string, float>> layers_{{"Base Layer", 1.0f}};
  std::string defaultState_;
};

struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0;  // passes played: 1.5 is halfway through the second pass
  float length = 0;
  bool loop = false;
  bool IsName(std::string_view n) const { return name == n; }
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
 public:
  // The engine's parameter ids: any stable hash of the name.
  static int StringToHash(std::string_view name);

  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  // Keeps parameters and the current state while disabled; otherwise they reset.
  bool keepAnimatorStateOnDisable = false;

  void SetFloat(std::string_view name, float v);
  void SetInteger(std::string_view name, int v);
  void SetBool(std::string_view name, bool v);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool GetBool(std::string_view name) const;
  // A trigger set and not yet consumed by a transition.
  bool IsTriggerSet(std::string_view name) const;
  bool HasParameter(std::string_view name) const;
  // By id (StringToHash of a name); asking about an unknown one logs nothing.
  bool HasParameter(int id) const;
  // By id (StringToHash of a known parameter name).
  void SetFloat(int id, float v);
  void SetInteger(int id, int v);
  void SetBool(int id, bool v);
  void SetTrigger(int id);
  void ResetTrigger(int id);
  float GetFloat(int id) const;
  int GetInteger(int id) const;
  bool GetBool(int id) const;

  // Jumps to a state. Without a normalised time a state already playing is left as it is.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
  // Transitions are instant here, so a cross-fade is a Play.
  void CrossFade(std::string_view stateName, float /*duration*/, int layer = -1, float normalizedTime = kKeepTime) {
    Play(stateName, layer, normalizedTime);
  }
  bool HasState(std::string_view stateName) const;
  // Back to the default state and the parameters' defaults.
  void Rebind();
  // Advances by the given seconds at once (before `speed`), as the engine's manual update does.
  void Advance(float seconds);

  const std::string& currentStateName() const { return state_; }
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  bool IsInTransition(int /*layer*/) const { return false; }

  int layerCount() const { return static_cast<int>(layerWeights_.size()); }
  int GetLayerIndex(std::string_view layerName) const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // Every event of the clips played, after the listener components on the object.
  Event<const AnimationEvent&> animationEvent;

  // Parameters as "name=value" texts in the controller's order, then any set without one.
  std::vector<std::string> DescribeParameters() const;

  static constexpr float kKeepTime = -1e30f;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Value {
    AnimatorParameterType type = AnimatorParameterType::Float;
    float f = 0;
    int i = 0;
    bool b = false;
  };
  // A transition with its target state and its conditions' parameters resolved to handles.
  struct Resolved {
    const AnimatorTransition* def = nullptr;
    int to = -1;                  // state index; -1: unknown to the machine
    std::vector<Value*> params;   // one per condition; nullptr: no such parameter
  };
  struct IdEntry {
    int id;
    const std::string* name;
    Value* value;  // nullptr: known to the machine only
  };
  // The value held under a name, or nullptr; through the handles when they are resolved.
  Value* Find(std::string_view name) const;
  // Find past the names asked lately.
  Value* FindSlow(std::string_view name) const;
  // The handles' order by id: where the first handle with this id (or the next greater) sits.
  std::vector<std::uint32_t>::const_iterator FirstWithId(int id) const;
  bool IsResolved() const {
    return resolved_ && resolvedFor_ == controller_.get() && (!resolvedFor_ || resolvedRevision_ == resolvedFor_->revision());
  }
  Value* Param(std::string_view name, AnimatorParameterType type, bool create);
  const Value* Param(std::string_view name) const;
  const IdEntry* EntryOf(int id) const;
  Value* ParamById(int id, AnimatorParameterType type);
  const std::vector<Resolved>& FromCurrent() const;
  void ResetToDefaults();
  void EnterState(const std::string& name, double playedSeconds);
  const AnimatorStateDef* Current() const;
  // The helpers below take the current state (Current()), found once per step of a tick.
  double StateSpeed(const AnimatorStateDef* s) const;
  bool ConditionsHold(const Resolved& t) const;
  void ConsumeTriggers(const Resolved& t);
  const Resolved* ReadyTransition() const;
  // Passes of the current state's clip played, as exit times count them.
  double Passes(const AnimatorStateDef* s) const;
  // Whether an exit-time transition of the current state may have come due (always, for a state
  // unknown to the machine).
  bool ExitMayBeDue(const AnimatorStateDef* s) const;
  // Resolves the names of the machine and the parameters into handles, when they changed since.
  void Resolve() const {
    if (!IsResolved()) ResolveNow();
  }
  void ResolveNow() const;
  // Seconds of state time until the next exit-time transition whose conditions hold, or < 0.
  double SecondsToExit(const AnimatorStateDef* s) const;
  // Whether no transition can be ready: none was at this state and these parameter values, and no
  // exit time can have come due since (so the search would find nothing again).
  bool KnownQuiet(const AnimatorStateDef* s) const;
  void Touched() const {
    ++paramsChanged_;
    coastKept_ = false;
  }
  // Writes a parameter's value; only a different value (bit for bit, for floats) counts as a
  // change, so a caller setting the same value each pass leaves the machine known to be quiet.
  template <typename T>
  void Assign(T& slot, T v) {
    if constexpr (std::is_same_v<T, float>) {
      if (SameBits(slot, v)) return;
    } else {
      if (slot == v) return;
    }
    slot = v;
    Touched();
  }
  // Gone: disabled by a handler; Destroyed: freed by one, so nothing of it may be touched.
  enum class Raise { Continue, StateChanged, Gone, Destroyed };
  Raise RaiseBetween(const AnimatorStateDef* s, double from, double to);
  // RaiseBetween's walk, for a clip with events.
  Raise RaiseEvents(const AnimationClipPtr& clip, double from, double to);
  // Whether the clip may raise an event in (from, to]: false only when none can.
  bool EventsMayLieBetween(const AnimationClip& clip, double from, double to);
  // A coasting step inline (the frame hook's common case), the rest out of line.
  void Tick(double seconds) {
    const Coast& c = coast_;
    if (CoastHolds()) {
      // No time to play: a step would find the state quiet and only keep a coast again (with its
      // clip as it is now, which nothing reads until the time moves).
      if (seconds <= 0 || c.speed <= 0) return;
      if (c.events.Fits(*c.events.clip)) {
        const double to = played_ + seconds * c.speed;
        if (to + AnimationClip::kTimeSlack < c.events.bound) {
          played_ = to;
          return;
        }
        StepToEvents(to);
        return;
      }
    }
    Step(seconds);
  }
  void Step(double seconds);
  // The steps' loop, from its given pass on, with `remaining` seconds left to play.
  void RunSteps(double remaining, int pass);
  // A coasting step that reaches its clip's next event: what Step would do, with what the coast
  // stands for (no ready transition, no exit time, the coast's speed) taken as known.
  void StepToEvents(double to);
  // The frame hook: a step by the frame's time, the engine's own (the one it was added to).
  static void FrameHook(void* self);

  std::shared_ptr<const AnimatorController> controller_;
  std::map<std::string, Value, std::less<>> params_;
  std::vector<std::string> paramOrder_;
  std::vector<float> layerWeights_{1.0f};
  std::string state_;
  double played_ = 0;       // seconds of state time since the state was entered
  bool fresh_ = false;      // entered and not advanced yet: events at 0 are still due
  std::uint64_t serial_ = 0;  // grows at every state entry: handlers may jump states
  std::set<std::string, std::less<>> warned_;
  ListenerId hook_ = 0;
  const TimeState* hookTime_ = nullptr;
  bool ticking_ = false;
  std::uint64_t raised_ = 0;  // events sent so far: handlers may have set parameters
  // Grows whenever a parameter value may have changed (any setter, consumed triggers, a reset or
  // a new resolution): what was worked out from the values at one count holds while it stays.
  mutable std::uint64_t paramsChanged_ = 0;
  // The last search for a ready transition found none at this state entry and parameter count.
  bool quiet_ = false;
  std::uint64_t quietSerial_ = 0, quietParams_ = 0;
  // State times (exit time x clip length) of the current state's exit-time transitions whose
  // conditions hold, ascending, as of this state entry and parameter count.
  mutable bool exitsKnown_ = false;
  mutable std::uint64_t exitsSerial_ = 0, exitsParams_ = 0;
  mutable std::vector<double> exits_;

  // Handles resolved once per machine revision and parameter set (names hashed then), so a frame
  // looks nothing up by name. Parameter values sit in map nodes, which never move.
  mutable bool resolved_ = false;
  mutable std::uint64_t resolvedRevision_ = 0;
  mutable const AnimatorController* resolvedFor_ = nullptr;
  mutable int stateIndex_ = -1;
  mutable std::vector<Resolved> anyState_;
  mutable std::vector<std::vector<Resolved>> fromState_;  // by source state index
  mutable std::vector<const Value*> speedParams_;         // by state index
  mutable std::vector<double> firstExit_;                 // by state index: least exit time, or infinity
  mutable std::vector<IdEntry> ids_;
  mutable std::vector<std::uint32_t> byId_;  // positions in ids_, by id (equal ids in ids_' order)
  mutable std::vector<Resolved> unknownFrom_;  // transitions from a name that is no state
  // Names asked for lately, by where their text lies (callers pass the same literal each time), so
  // a name asked again is compared once and not hashed; its text is always compared, so a reused
  // buffer holding another name only misses. Cleared with the handles.
  struct NameHit {
    const char* data = nullptr;
    std::size_t size = 0;
    const IdEntry* entry = nullptr;
  };
  mutable NameHit nameHits_[8];

  // The clip's bound on its next event as of a time of play (see AnimationClip::EventsAfterBound),
  // with what it was worked out from; the clip is cleared after every walk of its events.
  struct EventsBound {
    const AnimationClip* clip = nullptr;
    std::uint64_t revision = 0;
    float length = 0;
    WrapMode wrapMode = WrapMode::Default;
    double from = 0;
    double bound = 0;
    // Worked out from this clip as it is now.
    bool Fits(const AnimationClip& c) const {
      return clip == &c && revision == c.eventsRevision() && length == c.length && wrapMode == c.wrapMode;
    }
  };
  EventsBound eventsBound_;

  // A state known to be quiet with no exit time: until the state entry, the parameters, the machine
  // or the clip change, a step only moves its time at this speed, while it stays below the bound on
  // the clip's next event (infinity without a clip). Worked out at the end of a step. A new state
  // entry or parameter count (a new machine makes both) or a step begun drops it at once
  // (coastKept_); the machine and the clip are compared, as others may change them. A state
  // without a clip coasts at no speed.
  struct Coast {
    const AnimatorController* controller = nullptr;
    std::uint64_t revision = 0;
    double speed = 0;
    EventsBound events;
  };
  // The coast holds for the machine as it is; its bound also needs its clip as it is (Fits).
  bool CoastHolds() const { return coastKept_ && coast_.revision == coast_.controller->revision(); }
  void KeepCoast();
  // The coast's bound on the next event of its clip, from the time reached.
  void CoastToNextEvent(const AnimationClip& clip);
  Coast coast_;
  mutable bool coastKept_ = false;
  AnimationEventListeners listeners_;
};

}  // namespace engine
