#pragma once
// A small tween library: values moved over time by getter and setter, with ease, delay, loops,
// callbacks, kill, sequences and shortcuts for transforms.
//
//   DOMove(go->transform(), {0, 2, 0}, 0.5f)->SetEase(Ease::OutBack).OnComplete([] { ... });
//   Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f)->SetUpdate(true);
//   auto seq = Tweens::Sequence();
//   seq->Append(DOScale(t, Vec3::One() * 1.2f, 0.1f)).AppendInterval(0.5f).AppendCallback(done);
//
// Tweens advance once a frame after the updates, in scaled time unless SetUpdate(true). A tween
// starts (reads its start value) on its first frame after its delay. A tween whose target or
// link was destroyed is dropped at its next step without calling anything. Handles are shared
// pointers, so keeping one after the tween ended is safe (IsActive() then reads false).
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

class Transform;
class RectTransform;
class GameObject;

enum class Ease {
  Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc, InElastic, OutElastic, InOutElastic, InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce
};
// The eased position of t in [0, 1].
float EaseValue(Ease ease, float t);

enum class LoopType { Restart, Yoyo };
enum class PathType { Linear, CatmullRom };
enum class RotateMode { Fast, FastBeyond360 };

class Sequence;
class TweenManager;

namespace detail {
// The anchored move's getter and setter (engine/ui/anchor_tween.h): the tick steps it inline.
struct AnchorGet;
struct AnchorSet;

// How near its end a pass counts as ended.
inline constexpr double kPassEps = 1e-6;
// The bits of the least double n with n + kPassEps >= 1. Past zero, doubles order as their bits
// do, and n + kPassEps rounds in the same order as n.
constexpr std::uint64_t PassEndBits() {
  std::uint64_t b = std::bit_cast<std::uint64_t>(1.0 - kPassEps);
  while (std::bit_cast<double>(b) + kPassEps >= 1) --b;
  while (std::bit_cast<double>(b) + kPassEps < 1) ++b;
  return b;
}
// n >= 0 && n + kPassEps < 1 (a share of a pass short of its end) for every n but a negative zero,
// as one compare: a negative share has the sign bit set, and one not a number lies above every
// finite one.
constexpr bool InsidePass(double n) { return std::bit_cast<std::uint64_t>(n) < PassEndBits(); }
}  // namespace detail

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  static constexpr Ease kDefaultEase = Ease::OutQuad;

  // The handle of a chained tween: TweenPtr t = DOMove(...)->SetEase(e).OnComplete(f);
  operator std::shared_ptr<Tween>() { return shared_from_this(); }
  std::shared_ptr<Tween> Ptr() { return shared_from_this(); }

  Tween& SetEase(Ease ease);
  Tween& SetEase(std::function<float(float)> curve);
  Tween& SetDelay(float seconds);
  // loops: -1 forever; each loop plays the whole duration.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // true: unscaled time (runs under time scale 0).
  Tween& SetUpdate(bool unscaledTime);
  Tween& SetId(std::string id);
  Tween& SetId(int id) { return SetId(std::to_string(id)); }
  // The object the tween works on: Kill(target) finds it, and its destruction ends the tween.
  Tween& SetTarget(const Object* target);
  // Another object whose destruction ends the tween (the owner of the callbacks).
  Tween& SetLink(const Object* owner);
  Tween& SetAutoKill(bool autoKill);
  // The end value is an offset from the start value.
  Tween& SetRelative(bool relative = true);

  Tween& OnStart(std::function<void()> f);
  Tween& OnUpdate(std::function<void()> f);
  Tween& OnStepComplete(std::function<void()> f);
  Tween& OnComplete(std::function<void()> f);
  Tween& OnKill(std::function<void()> f);

  // Ends the tween; with complete, it first jumps to its end (OnComplete runs).
  void Kill(bool complete = false);
  // Jumps to the end: OnComplete runs, and the tween is killed unless auto-kill is off.
  void Complete();
  void Pause();
  void Play();
  void TogglePause() { state_.paused ? Play() : Pause(); }
  // Back to the start value and playing again (a killed tween stays killed).
  void Restart();

  bool IsActive() const { return !state_.killed; }
  bool IsPlaying() const { return !state_.killed && !state_.paused && !state_.completed; }
  bool IsComplete() const { return state_.completed; }
  float Duration(bool includeLoops = true) const;
  float Elapsed(bool includeDelay = true) const;
  int CompletedLoops() const { return completedLoops_; }
  int Loops() const { return loops_; }
  float Delay() const { return delay_; }
  bool unscaled() const { return unscaled_; }
  const std::string& id() const { return id_; }
  const Object* target() const { return target_.Get(); }
  bool IsNested() const { return parent_ != nullptr; }

 protected:
  Tween() = default;
  explicit Tween(float duration) : duration_(duration < 0 ? 0 : duration) {}
  // Reads the start value; called once, on the first step after the delay.
  virtual void Startup() {}
  // Sets the value at eased position p (0 start, 1 end; may leave [0, 1] for Back and Elastic).
  virtual void Apply(float p) = 0;
  virtual void OnKilled() {}
  // Back to a new tween's times, not started, with this duration.
  void Rearm(float duration);
  // Back to what a shortcut has just made, live and not started, its callbacks kept (see
  // ReusableAsNew).
  void RearmAsNew(float duration);
  // Rearm, but taken as started with its start value still to read: the tick steps it as a
  // started tween, and its Apply runs Startup first (see startDeferred_).
  void RearmStarted(float duration);
  // Set by RearmStarted until Startup has run: the subclass's Apply runs it before its first write,
  // where the first step's GotoTimeFull would have run it (nothing runs between the two).
  bool startDeferred_ = false;
  bool relative_ = false;
  // Apply only writes engine state: it runs no callback and destroys nothing.
  bool plainApply_ = false;
  // An anchored move (detail::AnchorTween): the tick may call its Apply without the virtual call,
  // and DOAnchorPosAgain tells it by this.
  bool anchoredMove_ = false;
  // DOMoveAgain's move, whose Apply the tick calls without the virtual call.
  bool followMove_ = false;
  float duration_ = 0;

 private:
  friend class TweenManager;
  friend class Sequence;
  friend struct Tweens;
  // Moves to total time t (delay included); false once killed or dropped.
  bool GotoTime(double t);
  [[gnu::noinline]] bool GotoTimeFull(double t);  // GotoTime's every case, kept out of its short way
  bool ShortStep(double t);                        // GotoTime of a live tween
  // A tick's step of a running tween of the quick shape; Move: its exact type when known (its
  // Apply is then called directly), else Tween.
  template <typename Move>
  void QuickStep(double dt);
  // GotoTimeFull(t) for such a tween that t takes past its end.
  template <typename Move>
  [[gnu::noinline]] void QuickFinish(double t);
  void Advance(double dt);                         // a tick's step of any other started, running tween
  // Works out state_.slow, state_.flight and state_.follow again; called whenever a setting they
  // read may have changed.
  void Reshape();
  // Sets the value inside a pass and raises the update; false once killed or dropped.
  bool StepTo(int loop, double inLoop);
  void AddLink(const std::shared_ptr<LifeToken>& token);
  bool LinksAlive() const;
  void Drop();  // a target died: end without any callback
  friend const std::shared_ptr<Tween>& DOMoveAgain(std::shared_ptr<Tween>&, Transform&, Vec3, float);
  // Whether the tween is, but for its times, one a shortcut on `target` has just made: live, no
  // settings changed, no callbacks (see DOMoveAgain).
  bool RestartableAsNew(const Object* target) const;
  // RestartableAsNew's settings, compared one by one.
  bool SettingsAsNew(const Object* target) const;
  // Set when a shortcut made the tween, or found SettingsAsNew true, and cleared by every setter,
  // Pause and a sequence taking it: while it holds, RestartableAsNew needs only the state and target.
  bool asMade_ = false;
  friend bool DOAnchorPosAgain(std::shared_ptr<Tween>&, RectTransform&, Vec2, float);
  // Back to not started, as Rearm leaves it, when a setting that could tell a deferred start from
  // the first step's is changed before that step (see RearmStarted).
  void UndeferStart() {
    if (startDeferred_) startDeferred_ = false, state_.started = false;
  }
  // Killed or taken into a sequence: its list drops it at the end of the tick.
  void LeaveList();
  // Whether the tween has ended and, but for its times, state and callbacks, is one a shortcut
  // linked to `target` and `link` has just made: no settings changed, in no sequence.
  bool ReusableAsNew(const Object& target, const Object& link) const;
  double FullDuration() const;
  float Position(int loop, double inLoop) const;
  bool Call(const std::function<void()>& f);  // false when the call killed the tween

  Ease ease_ = kDefaultEase;
  std::function<float(float)> curve_;
  float delay_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  bool unscaled_ = false;
  bool autoKill_ = true;
  std::string id_;
  Ref<Object> target_;
  const Object* targetObject_ = nullptr;  // what target_ was set to, alive or not
  TweenManager* manager_ = nullptr;       // the list it is in (nullptr once dropped from it)
  // The target and links: the tween is dropped once any is gone. A shortcut's two are kept inline,
  // the rest in moreLinks_; linkCount_ counts them all.
  static constexpr int kInlineLinks = 2;
  std::shared_ptr<LifeToken> link_[kInlineLinks];
  int linkCount_ = 0;
  std::vector<std::shared_ptr<LifeToken>> moreLinks_;
  std::function<void()> onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
  // delay_ and duration_ widened, as of the last Reshape: what the quick step divides.
  double quickDelay_ = 0, quickDuration_ = 0;

  double elapsed_ = 0;
  int completedLoops_ = 0;
  // The flags a tick reads of every tween, side by side so that it reads them as one word.
  struct State {
    bool killed = false;
    bool paused = false;
    bool completed = false;
    bool started = false;
    bool nested = false;  // parent_ is set
    // Not the quick shape (see Reshape): one pass of positive length, the default ease, a plain
    // setter, no update callback, one or two links, in no sequence.
    bool slow = true;
    // Of the quick shape, an anchored move, with its two links and no delay, in its first pass:
    // the tick's flight step.
    bool flight = false;
    // Of the quick shape, DOMoveAgain's move: the tick's follow step.
    bool follow = false;
  };
  static_assert(sizeof(State) == sizeof(std::uint64_t));
  State state_;
  std::uint64_t StateWord() const {
    std::uint64_t w;
    std::memcpy(&w, &state_, sizeof w);
    return w;
  }
  // Started, running, of the quick shape; and of any other; a flight; and a follow move.
  static std::uint64_t QuickRunningWord() {
    constexpr State s{false, false, false, true, false, false, false, false};
    return std::bit_cast<std::uint64_t>(s);
  }
  static std::uint64_t SlowRunningWord() {
    constexpr State s{false, false, false, true, false, true, false, false};
    return std::bit_cast<std::uint64_t>(s);
  }
  static std::uint64_t FlightRunningWord() {
    constexpr State s{false, false, false, true, false, false, true, false};
    return std::bit_cast<std::uint64_t>(s);
  }
  static std::uint64_t FollowRunningWord() {
    constexpr State s{false, false, false, true, false, false, false, true};
    return std::bit_cast<std::uint64_t>(s);
  }
  Sequence* parent_ = nullptr;
};

using TweenPtr = std::shared_ptr<Tween>;

namespace detail {
template <typename T>
T TweenAdd(T a, T b) { return a + b; }
inline Color TweenAdd(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
}  // namespace detail

// A tween on any value with a getter and a setter.
template <typename T>
class ValueTween : public Tween {
 public:
  ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration)
      : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}
  // Starts from this value instead of the current one (read when the tween starts otherwise).
  ValueTween& From(T start) {
    start_ = start;
    hasFrom_ = true;
    return *this;
  }
  T startValue() const { return start_; }
  T endValue() const { return end_; }

 protected:
  void Startup() override {
    if (!hasFrom_) start_ = getter_ ? getter_() : T{};
    if (relative_) end_ = detail::TweenAdd(end_, start_);
  }
  void Apply(float p) override;

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T end_;
  T start_{};
  bool hasFrom_ = false;
};

// Tweens laid out on one time line: appended one after another, joined in parallel, inserted at
// a time, with intervals and callbacks. Its children are played only through it.
class Sequence : public Tween {
 public:
  Sequence() : Tween(0) { ease_ = Ease::Linear; }
  Sequence& Append(TweenPtr t);
  Sequence& Join(TweenPtr t);
  Sequence& Insert(float at, TweenPtr t);
  Sequence& Prepend(TweenPtr t);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> f);
  Sequence& InsertCallback(float at, std::function<void()> f);
  Sequence& JoinCallback(std::function<void()> f);

 protected:
  void Apply(float p) override;
  void OnKilled() override;

 private:
  struct Item {
    double at = 0;
    TweenPtr tween;
    std::function<void()> callback;
  };
  bool Adopt(const TweenPtr& t);
  void AddItem(Item item);
  void Recompute();
  std::vector<Item> items_;
  double lastAt_ = 0;  // where the last appended or joined item starts
  double played_ = -1;  // sequence time last applied (-1: before the start)
};

using SequencePtr = std::shared_ptr<Sequence>;

// The library's entry points; tweens live in the current engine.
struct Tweens {
  template <typename T>
  static std::shared_ptr<ValueTween<T>> To(std::function<T()> getter, std::function<void(T)> setter, T end,
                                           float duration) {
    auto t = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
    Register(t);
    return t;
  }
  // Counts from one number to another; onUpdate gets each value.
  static std::shared_ptr<ValueTween<double>> Counter(double from, double to, float duration,
                                                     std::function<void(double)> onUpdate);
  static std::shared_ptr<ValueTween<int>> Counter(int from, int to, float duration, std::function<void(int)> onUpdate);
  // Runs an action after a delay; unscaled time unless told otherwise, as the library does.
  static TweenPtr DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);
  static SequencePtr Sequence();

  // Kills the tweens on a target or with an id; returns how many.
  static int Kill(const Object* target, bool complete = false);
  static int Kill(std::string_view id, bool complete = false);
  static int KillAll(bool complete = false);
  static int Complete(const Object* target);
  static int Pause(const Object* target);
  static int Play(const Object* target);
  static bool IsTweening(const Object* target);
  static int TotalActiveTweens();

  static void Register(const TweenPtr& t);
};

// ---- shortcuts ----
TweenPtr DOMove(Transform& t, Vec3 to, float duration);
TweenPtr DOMoveX(Transform& t, float to, float duration);
TweenPtr DOMoveY(Transform& t, float to, float duration);
TweenPtr DOLocalMove(Transform& t, Vec3 to, float duration);
TweenPtr DOLocalMoveX(Transform& t, float to, float duration);
TweenPtr DOLocalMoveY(Transform& t, float to, float duration);
TweenPtr DOLocalMoveZ(Transform& t, float to, float duration);
TweenPtr DOScale(Transform& t, Vec3 to, float duration);
TweenPtr DOScale(Transform& t, float to, float duration);
// Euler angles in degrees; Fast takes the short way round each axis.
TweenPtr DORotate(Transform& t, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
TweenPtr DOLocalRotate(Transform& t, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
// Through the waypoints from the current position, at an even speed along the path.
TweenPtr DOPath(Transform& t, std::vector<Vec3> waypoints, float duration, PathType type = PathType::Linear,
                int resolution = 10);
TweenPtr DOLocalPath(Transform& t, std::vector<Vec3> waypoints, float duration, PathType type = PathType::Linear,
                     int resolution = 10);
// A fade of anything with an alpha; target (optional) ends it when destroyed and serves Kill.
TweenPtr DOFade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float to, float duration,
                const Object* target = nullptr);
// Kills the tweens on the transform's object.
int DOKill(Transform& t, bool complete = false);
// DOKill(t) and then DOMove(t, to, duration), for a move started again every frame (a follower):
// `kept` holds the move between calls, and is restarted in place when nothing could tell it from
// a new one. Returns the move, as kept (no copy: a follower calls it every frame).
const TweenPtr& DOMoveAgain(TweenPtr& kept, Transform& t, Vec3 to, float duration);

// A point on the polyline through `points` at fraction p of its length.
Vec3 PointOnPath(const std::vector<Vec3>& points, float p);
// The Catmull-Rom curve through the points, sampled `resolution` times per segment.
std::vector<Vec3> CatmullRomPath(const std::vector<Vec3>& points, int resolution);

namespace detail {
inline float TweenLerp(float a, float b, float p) { return a + (b - a) * p; }
inline double TweenLerp(double a, double b, float p) { return a + (b - a) * p; }
inline int TweenLerp(int a, int b, float p) {
  return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * p));
}
inline Vec2 TweenLerp(Vec2 a, Vec2 b, float p) { return a + (b - a) * p; }
inline Vec3 TweenLerp(Vec3 a, Vec3 b, float p) { return a + (b - a) * p; }
inline Color TweenLerp(Color a, Color b, float p) {
  return {a.r + (b.r - a.r) * p, a.g + (b.g - a.g) * p, a.b + (b.b - a.b) * p, a.a + (b.a - a.a) * p};
}
}  // namespace detail

template <typename T>
void ValueTween<T>::Apply(float p) {
  if (setter_) setter_(detail::TweenLerp(start_, end_, p));
}

// A tween on one property of an engine object, read and written by functions fixed when it is
// made (the shortcuts): a step writes the value without a std::function call. A setter that runs
// no outside code (`plain`) can neither kill the tween nor destroy what it is linked to, so a
// step with no update callback needs no check after it. Same values as ValueTween.
template <typename T, typename Get, typename Set>
class PropertyTween final : public Tween {
 public:
  PropertyTween(Get get, Set set, T end, float duration, bool plain)
      : Tween(duration), get_(std::move(get)), set_(std::move(set)), end_(end) {
    plainApply_ = plain;
    anchoredMove_ = std::is_same_v<Get, detail::AnchorGet> && std::is_same_v<Set, detail::AnchorSet>;
  }

 protected:
  void Startup() override {
    start_ = get_();
    if (relative_) end_ = detail::TweenAdd(end_, start_);
  }
  void Apply(float p) override { set_(detail::TweenLerp(start_, end_, p)); }

 private:
  friend class Tween;  // the tick's flight step calls Apply directly
  friend bool DOAnchorPosAgain(TweenPtr&, RectTransform&, Vec2, float);
  template <typename Target>
  bool Writes(const Target* t) const { return get_.t == t && set_.t == t; }
  // As the shortcut made anew after the tween ended (see ReusableAsNew).
  void ReuseAsNew(T end, float duration) {
    end_ = end;
    RearmAsNew(duration);
  }
  Get get_;
  Set set_;
  T end_;
  T start_{};
};

// Makes and registers a property tween (see PropertyTween).
template <typename T, typename Get, typename Set>
TweenPtr TweenProperty(Get get, Set set, T end, float duration, bool plain) {
  auto t = std::make_shared<PropertyTween<T, Get, Set>>(std::move(get), std::move(set), end, duration, plain);
  Tweens::Register(t);
  return t;
}

}  // namespace engine
