#include "engine/tween.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/engine_local.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/anchor_tween.h"

namespace engine {

namespace {
// floor() of a loop count (never negative), without the library call on every tween step; the
// cast is exact below 2^52, and what is past it (or not a number) goes to floor().
double WholeLoops(double n) {
  return n >= 0 && n < 4503599627370496.0 ? static_cast<double>(static_cast<std::int64_t>(n)) : std::floor(n);
}
}  // namespace

namespace {
constexpr double kEps = detail::kPassEps;
constexpr float kPi = 3.14159265358979f;

float BounceOut(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
}  // namespace

float EaseValue(Ease ease, float t) {
  constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
  constexpr float c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5f;
  if (t <= 0 && ease != Ease::Linear) return 0;
  if (t >= 1 && ease != Ease::Linear) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
    case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
    case Ease::InElastic: return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
    case Ease::OutElastic: return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    case Ease::InOutElastic:
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                      : std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5) / 2 + 1;
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::InBounce: return 1 - BounceOut(1 - t);
    case Ease::OutBounce: return BounceOut(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
  }
  return t;
}

namespace {
// DOMove's move as DOMoveAgain makes it: the same start, values and writes. A follower mostly
// stands at its target, so that each frame reads the same world position back and writes the same
// one: both are kept, on the parent's chain standing still and on the local position (read) or the
// world position written (write), and the parent's world pose is not walked again for them.
class FollowTween final : public Tween {
 public:
  FollowTween(Transform& t, Vec3 end, float duration) : Tween(duration), t_(&t), end_(end) {
    plainApply_ = true;
    followMove_ = true;
  }

  bool Writes(const Transform* t) const { return t_ == t; }
  // As DOMove made anew, but started: its start value is read by its first Apply.
  void RestartAsNew(Vec3 end, float duration) {
    end_ = end;
    RearmStarted(duration);
  }

 protected:
  void Startup() override { Start(false); }
  // Inlined into the tick's follow step, which calls it every frame.
  [[gnu::always_inline]] void Apply(float p) override {
    bool still = false;
    if (startDeferred_) {
      startDeferred_ = false;
      // The read and the write both stand on the parent's chain: one walk from the older serves both.
      // Found so at stillAt_ and no transform moved since: the chain is as it was then.
      const Transform* up = t_->parent();
      const std::uint64_t now = TransformGeneration();
      still = up && up == readParent_ && up == writeParent_ && readAt_ != 0 && writeAt_ != 0 &&
              (now == stillAt_ || up->StillSince(std::min(readAt_, writeAt_)));
      if (still) stillAt_ = now;
      Start(still);
    }
    SetPosition(detail::TweenLerp(start_, end_, p), still);
  }

 private:
  friend class engine::Tween;  // the tick's follow step calls Apply directly
  // Startup; chainStill: the parent's chain is known to have stood still since both kept values.
  void Start(bool chainStill) {
    start_ = Position(chainStill);
    if (relative_) end_ = detail::TweenAdd(end_, start_);
  }
  // t_->position().
  Vec3 Position(bool chainStill) {
    const Vec3 local = t_->localPosition();
    const Transform* p = t_->parent();
    if (!p) return local;
    if (!chainStill && (readAt_ == 0 || p != readParent_ || !p->StillSince(readAt_))) {
      read_ = p->TransformPoint(local);
      readParent_ = p, readLocal_ = local, readAt_ = TransformGeneration();
    } else if (!SameBits(local, readLocal_)) {
      read_ = p->TransformPoint(local);
      readLocal_ = local;  // the chain as it stood at readAt_
    }
    return read_;
  }
  // t_->SetPosition(world): the local position it sets, and the move.
  void SetPosition(Vec3 world, bool chainStill) {
    const Transform* p = t_->parent();
    if (p && SameBits(world, written_) && (chainStill || (writeAt_ != 0 && p == writeParent_ && p->StillSince(writeAt_)))) {
      t_->SetLocalPosition(writtenLocal_);
      return;
    }
    t_->SetPosition(world);
    if (p) writeParent_ = p, written_ = world, writtenLocal_ = t_->localPosition(), writeAt_ = TransformGeneration();
  }

  Transform* t_;
  Vec3 end_, start_{};
  // The last position read: from the local position under readParent_, whose chain stood still
  // after generation readAt_ (0: none kept).
  const Transform* readParent_ = nullptr;
  Vec3 readLocal_{}, read_{};
  std::uint64_t readAt_ = 0;
  // The last world position written, the local position it set under writeParent_, whose chain
  // stood still after generation writeAt_ (0: none kept).
  const Transform* writeParent_ = nullptr;
  Vec3 written_{}, writtenLocal_{};
  std::uint64_t writeAt_ = 0;
  // The transform generation at which the parent's chain was last found still since both kept
  // values, the parent being both kept ones (0: never).
  std::uint64_t stillAt_ = 0;
};
}  // namespace

// ---- the per-engine list of running tweens ----

class TweenManager {
 public:
  TweenManager() { Engine::Current().AddFrameHook(FramePhase::AfterUpdate, [this] { Tick(); }); }

  ~TweenManager() {
    for (const auto* list : {&active_, &pending_})
      for (const auto& t : *list) t->manager_ = nullptr;
  }

  void Add(const TweenPtr& t) {
    t->manager_ = this;
    if (t->targetObject_ == aloneOn_) ++onAlone_;
    (ticking_ ? pending_ : active_).push_back(t);
  }

  // A tween in the list was killed or taken into a sequence: the tick's end drops it.
  void TweenLeaves() { leaving_ = true; }
  // A tween in the list was given a target: it may now be one TakeAsOnlyOn has to see.
  void Retargeted(const Object* target) {
    if (target == aloneOn_) ++onAlone_;
  }

  // The live top-level tweens that `pick` takes; a copy, since acting on them may run callbacks
  // that add or kill tweens. Only the picked ones are copied: a kill by target runs every frame.
  template <typename Pick>
  std::vector<TweenPtr> LiveWhere(Pick&& pick) const {
    std::vector<TweenPtr> out;
    for (const auto* list : {&active_, &pending_})
      for (const auto& t : *list)
        if (!t->state_.killed && !t->parent_ && pick(*t)) out.push_back(t);
    return out;
  }

  // Whether `t` is the one live top-level tween on `target`, in the list outside a tick. Then it
  // goes to the list's end, where a tween registered now would step.
  // Asked by DOMoveAgain every frame, mostly of the tween it found alone last time and that is still
  // last in the list: its short way says so without a walk (the full way finds it there).
  bool TakeAsOnlyOn(const Object* target, const Tween* t) {
    if (!ticking_ && pending_.empty() && t == alone_ && target == aloneOn_ && onAlone_ == aloneAt_ &&
        !active_.empty() && active_.back().get() == t)
      return true;
    return TakeAsOnlyOnFull(target, t);
  }
  [[gnu::noinline]] bool TakeAsOnlyOnFull(const Object* target, const Tween* t) {
    if (ticking_ || !pending_.empty()) return false;
    std::size_t at = active_.size();
    // Found so, and since then no tween was registered on the target or given it: the others on it
    // can only have been killed or taken into sequences. It was put last, and only tweens
    // registered later follow it.
    if (t == alone_ && target == aloneOn_ && onAlone_ == aloneAt_)
      for (std::size_t i = active_.size(); i-- > 0;)
        if (active_[i].get() == t) {
          at = i;
          break;
        }
    if (at == active_.size()) {
      for (std::size_t i = 0; i < active_.size(); ++i) {
        const Tween* x = active_[i].get();
        if (x->targetObject_ != target || x->state_.killed || x->parent_ || x->target() != target) continue;
        if (x != t) return false;
        at = i;
      }
      if (at == active_.size()) return false;
      alone_ = t, aloneOn_ = target, aloneAt_ = onAlone_;
    }
    if (at + 1 < active_.size())
      std::rotate(active_.begin() + static_cast<std::ptrdiff_t>(at), active_.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                  active_.end());
    return true;
  }

  void Tick() {
    // The frame's lengths are set before the updates and nothing writes them during a tick;
    // reading them at each step is cheaper than holding them across the steps' calls.
    const TimeState& time = Engine::Current().time();
    const double delta[2] = {time.deltaTime, time.unscaledDeltaTime};  // by unscaled_
    ticking_ = true;
    // Tweens added meanwhile wait in pending_ and none leaves active_ before the loop ends, so
    // each is reached through the list without a handle of its own, and the list keeps its size
    // and its storage.
    const std::uint64_t flight = Tween::FlightRunningWord(), quick = Tween::QuickRunningWord(),
                        slow = Tween::SlowRunningWord(), follow = Tween::FollowRunningWord();
    for (const TweenPtr *item = active_.data(), *end = item + active_.size(); item != end; ++item) {
      Tween* t = item->get();
      const std::uint64_t state = t->StateWord();
      const double dt = delta[t->unscaled_];
      if (state == flight) t->QuickStep<detail::AnchorTween>(dt);
      else if (state == follow) t->QuickStep<FollowTween>(dt);
      else if (state == quick) t->QuickStep<Tween>(dt);
      else if (state == slow) t->Advance(dt);
      else if (!t->state_.nested && !t->state_.killed && !t->state_.paused && !t->state_.completed)
        t->ShortStep(t->elapsed_ + dt);
    }
    ticking_ = false;
    if (leaving_) std::erase_if(active_, Dropped);
    for (auto& t : pending_)
      if (!Dropped(t)) active_.push_back(std::move(t));
    pending_.clear();
    leaving_ = false;  // what is left in the list stays
  }

 private:
  static bool Dropped(const TweenPtr& t) {
    if (!t->state_.killed && !t->parent_) return false;
    t->manager_ = nullptr;
    return true;
  }

  std::vector<TweenPtr> active_;
  std::vector<TweenPtr> pending_;
  bool ticking_ = false;
  bool leaving_ = false;  // a tween in active_ may have been killed or taken into a sequence
  // The last tween TakeAsOnlyOn found alone on its target, and onAlone_ then; onAlone_ counts the
  // tweens registered on that target or given it since.
  const Tween* alone_ = nullptr;
  const Object* aloneOn_ = nullptr;
  std::uint64_t onAlone_ = 0, aloneAt_ = 0;
};

// ---- tween ----

Tween& Tween::SetEase(Ease ease) {
  asMade_ = false;
  ease_ = ease;
  curve_ = nullptr;
  Reshape();
  return *this;
}
Tween& Tween::SetEase(std::function<float(float)> curve) {
  asMade_ = false;
  curve_ = std::move(curve);
  Reshape();
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  asMade_ = false;
  delay_ = seconds < 0 ? 0 : seconds;
  Reshape();
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  asMade_ = false;
  loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  if (parent_ && loops_ < 0) loops_ = 1;  // a sequence cannot hold an endless child
  loopType_ = type;
  Reshape();
  return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
  asMade_ = false;
  unscaled_ = unscaledTime;
  return *this;
}
Tween& Tween::SetId(std::string id) {
  asMade_ = false;
  id_ = std::move(id);
  return *this;
}
Tween& Tween::SetTarget(const Object* target) {
  asMade_ = false;
  target_ = Ref<Object>(const_cast<Object*>(target));
  targetObject_ = target;
  if (manager_) manager_->Retargeted(target);
  if (target) AddLink(target->Token());
  return *this;
}
Tween& Tween::SetLink(const Object* owner) {
  asMade_ = false;
  if (owner) AddLink(owner->Token());
  return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
  asMade_ = false;
  autoKill_ = autoKill;
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  asMade_ = false;
  relative_ = relative;
  return *this;
}
Tween& Tween::OnStart(std::function<void()> f) {
  asMade_ = false;
  UndeferStart();  // it runs at the first step's start
  onStart_ = std::move(f);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> f) {
  asMade_ = false;
  onUpdate_ = std::move(f);
  Reshape();
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> f) {
  asMade_ = false;
  onStepComplete_ = std::move(f);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> f) {
  asMade_ = false;
  onComplete_ = std::move(f);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> f) {
  asMade_ = false;
  onKill_ = std::move(f);
  return *this;
}

void Tween::AddLink(const std::shared_ptr<LifeToken>& token) {
  if (linkCount_ < kInlineLinks) link_[linkCount_] = token;
  else moreLinks_.push_back(token);
  ++linkCount_;
  Reshape();
}

void Tween::Reshape() {
  UndeferStart();  // ease, delay, loops, links or a sequence: the first step goes the general way
  quickDelay_ = delay_;
  quickDuration_ = duration_;
  state_.slow = !(loops_ == 1 && duration_ > 0 && !curve_ && ease_ == kDefaultEase && plainApply_ && !onUpdate_ &&
                  (linkCount_ == 1 || linkCount_ == 2) && !parent_);
  // A flight is in its first pass: whatever ends a pass clears the flag, which therefore holds
  // only while completedLoops_ is 0.
  state_.flight = !state_.slow && anchoredMove_ && linkCount_ == 2 && delay_ == 0 && completedLoops_ == 0;
  state_.follow = !state_.slow && followMove_;
}

// Asked on every step: a shortcut's one or two links are read without a loop.
inline bool Tween::LinksAlive() const {
  static_assert(kInlineLinks == 2);
  switch (linkCount_) {
    case 0: return true;
    case 1: return link_[0]->alive;
    case 2: return link_[0]->alive && link_[1]->alive;
    default:
      if (!link_[0]->alive || !link_[1]->alive) return false;
      for (const auto& l : moreLinks_)
        if (!l->alive) return false;
      return true;
  }
}

double Tween::FullDuration() const {
  if (loops_ < 0) return INFINITY;
  return delay_ + static_cast<double>(duration_) * loops_;
}

float Tween::Duration(bool includeLoops) const {
  if (!includeLoops) return duration_;
  return loops_ < 0 ? INFINITY : duration_ * static_cast<float>(loops_);
}

float Tween::Elapsed(bool includeDelay) const {
  const double e = includeDelay ? elapsed_ : std::max(0.0, elapsed_ - delay_);
  return static_cast<float>(e);
}

namespace {
// The eased position of p in [0, 1]: the curve if set, the default ease worked out here as
// EaseValue does, or EaseValue.
inline float Eased(const std::function<float(float)>& curve, Ease ease, float p) {
  if (curve) return curve(p);
  if (ease == Ease::OutQuad) return 1 - (1 - p) * (1 - p);
  return EaseValue(ease, p);
}
}  // namespace

inline float Tween::Position(int loop, double inLoop) const {
  float p = static_cast<float>(std::clamp(inLoop, 0.0, 1.0));
  if (loopType_ == LoopType::Yoyo && loop % 2 == 1) p = 1 - p;
  return Eased(curve_, ease_, p);
}

bool Tween::Call(const std::function<void()>& f) {
  if (f) {
    auto self = shared_from_this();  // the callback may drop the last handle
    f();
  }
  if (state_.killed) return false;
  if (!LinksAlive()) {
    Drop();
    return false;
  }
  return true;
}

void Tween::LeaveList() {
  if (manager_) manager_->TweenLeaves();
}

void Tween::Drop() {
  if (state_.killed) return;
  state_.killed = true;
  LeaveList();
  OnKilled();
}

inline bool Tween::StepTo(int loop, double inLoop) {
  Apply(Position(loop, inLoop));
  if (state_.killed) return false;
  state_.completed = false;
  // Nothing ran since the links were last seen alive.
  if (plainApply_ && !onUpdate_) return true;
  return Call(onUpdate_);
}

// Most steps are those of a started one-pass tween inside its pass: they take this short way,
// which comes to what GotoTimeFull does for them.
inline bool Tween::ShortStep(double t) {
  if (state_.started && loops_ == 1 && completedLoops_ == 0 && duration_ > 0 && t >= 0) {
    const double n = std::max(0.0, t - delay_) / duration_;
    if (n + kEps < 1) {
      if (!LinksAlive()) {
        Drop();
        return false;
      }
      elapsed_ = t;
      return StepTo(0, n);
    }
  }
  return GotoTimeFull(t);
}

bool Tween::GotoTime(double t) {
  if (state_.killed) return false;
  return ShortStep(t);
}

// ShortStep for a tween the tick found started, running and of the quick shape (a single pass
// inside its pass, the default ease, a plain setter that neither kills nor completes anything, no
// update callback): the most common step, worked out here inline.
template <typename Move>
inline void Tween::QuickStep(double dt) {
  static_assert(kDefaultEase == Ease::OutQuad);
  const double t = elapsed_ + dt;
  // A flight has no delay: t - 0 is t, and max(0, t) is t but for the sign of a zero, which the
  // ease's 1 - (1 - p)^2 drops. t / duration is then not negative just when t is not (but for a
  // negative zero, which the full way takes to the same place), so that one compare of its bits
  // tells both.
  constexpr bool flight = std::is_same_v<Move, detail::AnchorTween>;
  const double n = (flight ? t : std::max(0.0, t - quickDelay_)) / quickDuration_;
  if (flight || (completedLoops_ == 0 && t >= 0)) {
    if (flight ? detail::InsidePass(n) : n + kEps < 1) {
      if constexpr (!flight) {
        if (!link_[0]->alive || (linkCount_ == 2 && !link_[1]->alive)) return Drop();
      } else if (!link_[0]->alive || !link_[1]->alive) {  // a flight has its two links
        return Drop();
      }
      elapsed_ = t;
      // n lies in [0, 1) here, so Position's clamp changes nothing, and the first pass plays forward.
      const float p = static_cast<float>(n);
      const float eased = 1 - (1 - p) * (1 - p);  // Eased's default ease
      if constexpr (std::is_same_v<Move, Tween>) Apply(eased);
      else static_cast<Move*>(this)->Move::Apply(eased);
      return;
    }
    if (n + kEps >= 1 && t >= 0) return QuickFinish<Move>(t);  // not a number goes the full way
  }
  GotoTimeFull(t);
}

// What GotoTimeFull does for a started, running tween of the quick shape in its first pass when t
// (not negative) ends the pass: the end value, then completion. A plain setter runs nothing, so the
// links seen alive before it are alive after it, as they are after each call that finds them so:
// a callback that is not set is not called, which is all Call does then.
template <typename Move>
void Tween::QuickFinish(double t) {
  if (!LinksAlive()) return Drop();
  elapsed_ = t;
  // The pass's end: Position(0, 1) is the default ease at 1, which is 1.
  if constexpr (std::is_same_v<Move, Tween>) Apply(1.0f);
  else static_cast<Move*>(this)->Move::Apply(1.0f);
  ++completedLoops_;
  state_.flight = false;
  state_.completed = true;
  // No update callback: the quick shape has none.
  if (onStepComplete_ && !Call(onStepComplete_)) return;
  if (onComplete_ && !Call(onComplete_)) return;
  if (!autoKill_ || parent_) return;  // a callback may have taken it into a sequence
  state_.killed = true;
  LeaveList();
  if constexpr (std::is_same_v<Move, Tween>) OnKilled();
  else static_cast<Move*>(this)->Move::OnKilled();
  if (onKill_) Call(onKill_);
}

// ShortStep for a tween the tick found started and neither killed, paused, completed nor in a
// sequence, but not of the quick shape; worked out inline as ShortStep does.
inline void Tween::Advance(double dt) {
  const double t = elapsed_ + dt;
  if (loops_ == 1 && completedLoops_ == 0 && duration_ > 0 && t >= 0) {
    const double n = std::max(0.0, t - delay_) / duration_;
    if (n + kEps < 1) {
      if (!LinksAlive()) return Drop();
      elapsed_ = t;
      // n lies in [0, 1) here, so Position's clamp changes nothing, and the first pass plays forward.
      Apply(Eased(curve_, ease_, static_cast<float>(n)));
      // A plain setter neither kills nor completes anything, and completed was false.
      if (plainApply_ && !onUpdate_) return;
      if (state_.killed) return;
      state_.completed = false;
      Call(onUpdate_);
      return;
    }
  }
  GotoTimeFull(t);
}

bool Tween::GotoTimeFull(double t) {
  if (state_.killed) return false;
  if (!LinksAlive()) {
    Drop();
    return false;
  }
  elapsed_ = t < 0 ? 0 : t;
  if (!state_.started) {
    if (elapsed_ + kEps < delay_) return true;
    state_.started = true;
    Reshape();
    Startup();
    if (!Call(onStart_)) return false;
  }
  const double active = std::max(0.0, elapsed_ - delay_);
  const bool endless = loops_ < 0;
  const int total = endless ? INT_MAX : loops_;
  int loop = 0;
  double inLoop = 1;
  bool done = false;
  if (duration_ <= 0) {
    done = true;
    loop = endless ? 0 : total - 1;
  } else {
    const double n = active / duration_;
    const double whole = WholeLoops(n + kEps);
    if (!endless && whole >= total) {
      done = true;
      loop = total - 1;
    } else {
      loop = static_cast<int>(std::min<double>(whole, INT_MAX - 1));
      inLoop = std::max(0.0, n - whole);
    }
  }
  const int reached = done ? (endless ? 1 : total) : loop;
  if (reached < completedLoops_) {  // moved back (a sequence restarting)
    completedLoops_ = reached;
    state_.completed = false;
  }
  // Each pass crossed ends at its end value before the next begins.
  while (completedLoops_ < reached) {
    if (reached - completedLoops_ > 1000) completedLoops_ = reached - 1;  // a huge jump: skip passes
    Apply(Position(completedLoops_, 1.0));
    ++completedLoops_;
    state_.flight = false;  // see Reshape
    if (state_.killed) return false;
    if (!done || completedLoops_ < reached)
      if (!Call(onStepComplete_)) return false;
  }
  if (!done) return StepTo(loop, inLoop);
  if (state_.completed) return true;
  state_.completed = true;
  if (!Call(onUpdate_)) return false;
  if (!Call(onStepComplete_)) return false;
  if (!Call(onComplete_)) return false;
  if (autoKill_ && !parent_) {
    state_.killed = true;
    LeaveList();
    OnKilled();
    Call(onKill_);
  }
  return !state_.killed;
}

void Tween::Kill(bool complete) {
  if (state_.killed) return;
  if (parent_) {
    Log::Warning("[Tween] a tween inside a sequence is killed through its sequence");
    return;
  }
  auto self = shared_from_this();
  if (complete && !state_.completed) {
    if (loops_ < 0) {
      if (!LinksAlive()) return Drop();
      if (!state_.started) {
        state_.started = true;
        Startup();
      }
      Apply(Position(completedLoops_, 1.0));
      if (!Call(onComplete_)) return;
    } else if (!GotoTime(FullDuration())) {
      return;  // killed by its completion or dropped
    }
  }
  if (state_.killed) return;
  state_.killed = true;
  LeaveList();
  OnKilled();
  if (LinksAlive() && onKill_) {
    auto f = onKill_;
    f();
  }
}

void Tween::Complete() {
  if (state_.killed || state_.completed || loops_ < 0) return;
  auto self = shared_from_this();
  GotoTime(FullDuration());
}

[[gnu::noinline]] bool Tween::SettingsAsNew(const Object* target) const {
  return !parent_ && autoKill_ && !relative_ && !unscaled_ && ease_ == kDefaultEase && !curve_ && delay_ == 0 &&
         loops_ == 1 && loopType_ == LoopType::Restart && id_.empty() && linkCount_ == 1 && target_.Get() == target &&
         !onStart_ && !onUpdate_ && !onStepComplete_ && !onComplete_ && !onKill_;
}

// asMade_ stands for every setting but the target's life (a destroyed target fails it).
inline bool Tween::RestartableAsNew(const Object* target) const {
  if (state_.killed || state_.paused) return false;
  return asMade_ ? target_.Get() == target : SettingsAsNew(target);
}

bool Tween::ReusableAsNew(const Object& target, const Object& link) const {
  return state_.killed && !parent_ && autoKill_ && !relative_ && !unscaled_ && ease_ == kDefaultEase && !curve_ &&
         delay_ == 0 && loops_ == 1 && loopType_ == LoopType::Restart && id_.empty() && linkCount_ == 2 &&
         link_[0] == target.Token() && link_[1] == link.Token();
}

void Tween::RearmAsNew(float duration) {
  Rearm(duration);
  state_ = {};
}

void Tween::Rearm(float duration) {
  duration_ = duration < 0 ? 0 : duration;
  Reshape();
  elapsed_ = 0;
  completedLoops_ = 0;
  state_.started = false;
  state_.completed = false;
}

// The setters keep what Reshape works out up to date, so only a new duration needs it (told apart
// by its bits, as a zero's sign may be).
void Tween::RearmStarted(float duration) {
  const float d = duration < 0 ? 0 : duration;
  if (!SameBits(d, duration_)) {
    duration_ = d;
    Reshape();
  }
  elapsed_ = 0;
  completedLoops_ = 0;
  state_.completed = false;
  state_.started = true;
  startDeferred_ = true;
}

void Tween::Pause() {
  asMade_ = false;
  state_.paused = true;
}
void Tween::Play() { state_.paused = false; }

void Tween::Restart() {
  UndeferStart();
  if (state_.killed) return;
  if (!LinksAlive()) return Drop();
  elapsed_ = 0;
  completedLoops_ = 0;
  state_.completed = false;
  state_.paused = false;
  if (state_.started && delay_ <= 0) Apply(Position(0, 0));
  if (state_.started && delay_ > 0) state_.started = false;  // the start value is read again after the delay
}

// ---- sequence ----

bool Sequence::Adopt(const TweenPtr& t) {
  if (!t || t.get() == this || t->parent_ || t->state_.killed) {
    Log::Warning("[Tween] a sequence can take only a live tween that is in no other sequence");
    return false;
  }
  t->parent_ = this;
  t->asMade_ = false;
  t->state_.nested = true;
  t->LeaveList();
  if (t->loops_ < 0) t->loops_ = 1;
  t->Reshape();
  return true;
}

void Sequence::AddItem(Item item) {
  auto at = std::upper_bound(items_.begin(), items_.end(), item.at,
                             [](double a, const Item& x) { return a < x.at; });
  items_.insert(at, std::move(item));
  Recompute();
}

void Sequence::Recompute() {
  double end = 0;
  for (const auto& i : items_) end = std::max(end, i.at + (i.tween ? i.tween->FullDuration() : 0.0));
  duration_ = static_cast<float>(end);
}

Sequence& Sequence::Append(TweenPtr t) {
  if (!Adopt(t)) return *this;
  lastAt_ = duration_;
  AddItem({lastAt_, std::move(t), nullptr});
  return *this;
}

Sequence& Sequence::Join(TweenPtr t) {
  if (!Adopt(t)) return *this;
  AddItem({lastAt_, std::move(t), nullptr});
  return *this;
}

Sequence& Sequence::Insert(float at, TweenPtr t) {
  if (!Adopt(t)) return *this;
  lastAt_ = std::max(0.0f, at);
  AddItem({lastAt_, std::move(t), nullptr});
  return *this;
}

Sequence& Sequence::Prepend(TweenPtr t) {
  if (!Adopt(t)) return *this;
  const double shift = t->FullDuration();
  for (auto& i : items_) i.at += shift;
  lastAt_ = 0;
  AddItem({0, std::move(t), nullptr});
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  lastAt_ = duration_;
  duration_ += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  const double shift = std::max(0.0f, seconds);
  for (auto& i : items_) i.at += shift;
  duration_ += static_cast<float>(shift);
  lastAt_ = 0;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> f) {
  lastAt_ = duration_;
  const float keep = duration_;
  AddItem({lastAt_, nullptr, std::move(f)});
  duration_ = std::max(duration_, keep);  // an appended interval stays part of the length
  return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> f) {
  const float keep = duration_;
  AddItem({std::max(0.0f, at), nullptr, std::move(f)});
  duration_ = std::max(duration_, std::max(keep, at));
  return *this;
}

Sequence& Sequence::JoinCallback(std::function<void()> f) {
  const float keep = duration_;
  AddItem({lastAt_, nullptr, std::move(f)});
  duration_ = std::max(duration_, keep);
  return *this;
}

void Sequence::Apply(float p) {
  const double now = static_cast<double>(p) * duration_;
  auto token = shared_from_this();
  if (now < played_) {
    // Back: restart loops rewind to the start and play forward again; yoyo loops play back.
    const double back = loopType_ == LoopType::Restart ? 0.0 : now;
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
      if (it->tween && it->tween->state_.started)
        it->tween->GotoTime(std::clamp(back - it->at, 0.0, it->tween->FullDuration()));
    if (loopType_ != LoopType::Restart) {
      played_ = now;
      return;
    }
    played_ = -1;
  }
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // Copy what we need: a callback may append to this sequence.
    const double at = items_[i].at;
    if (at > now + kEps) break;
    if (items_[i].callback) {
      if (at > played_) {
        auto f = items_[i].callback;
        f();
        if (state_.killed) return;
      }
      continue;
    }
    TweenPtr child = items_[i].tween;
    if (!child || child->state_.killed) continue;
    const double local = std::min(now - at, child->FullDuration());
    if (child->state_.started && child->state_.completed && local >= child->FullDuration()) continue;
    child->GotoTime(std::max(0.0, local));
    if (state_.killed) return;
  }
  played_ = now;
}

void Sequence::OnKilled() {
  for (auto& i : items_) {
    if (!i.tween || i.tween->state_.killed) continue;
    i.tween->state_.killed = true;
    i.tween->LeaveList();
    i.tween->OnKilled();
    if (i.tween->LinksAlive() && i.tween->onKill_) {
      auto f = i.tween->onKill_;
      f();
    }
  }
}

// ---- entry points ----

void Tweens::Register(const TweenPtr& t) { EngineLocal<TweenManager>().Add(t); }

std::shared_ptr<ValueTween<double>> Tweens::Counter(double from, double to, float duration,
                                                    std::function<void(double)> onUpdate) {
  auto t = To<double>(nullptr, std::move(onUpdate), to, duration);
  t->From(from);
  return t;
}

std::shared_ptr<ValueTween<int>> Tweens::Counter(int from, int to, float duration, std::function<void(int)> onUpdate) {
  auto t = To<int>(nullptr, std::move(onUpdate), to, duration);
  t->From(from);
  return t;
}

namespace {
class CallbackTween : public Tween {
 public:
  CallbackTween() : Tween(0) {}

 protected:
  void Apply(float) override {}
};
}  // namespace

TweenPtr Tweens::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
  auto t = std::make_shared<CallbackTween>();
  t->SetDelay(delay).SetUpdate(ignoreTimeScale).OnComplete(std::move(callback));
  Register(t);
  return t;
}

SequencePtr Tweens::Sequence() {
  auto s = std::make_shared<engine::Sequence>();
  Register(s);
  return s;
}

namespace {
template <typename Pred, typename Act>
int ForEachLive(Pred&& pred, Act&& act) {
  int n = 0;
  // Each is asked again when its turn comes: an earlier action may have killed or changed it.
  for (const TweenPtr& t : EngineLocal<TweenManager>().LiveWhere(pred))
    if (t->IsActive() && pred(*t)) {
      act(*t);
      ++n;
    }
  return n;
}
}  // namespace

int Tweens::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  return ForEachLive([&](const Tween& t) { return t.target() == target; }, [&](Tween& t) { t.Kill(complete); });
}

int Tweens::Kill(std::string_view id, bool complete) {
  return ForEachLive([&](const Tween& t) { return t.id() == id; }, [&](Tween& t) { t.Kill(complete); });
}

int Tweens::KillAll(bool complete) {
  return ForEachLive([](const Tween&) { return true; }, [&](Tween& t) { t.Kill(complete); });
}

int Tweens::Complete(const Object* target) {
  if (!target) return 0;
  return ForEachLive([&](const Tween& t) { return t.target() == target; }, [](Tween& t) { t.Complete(); });
}

int Tweens::Pause(const Object* target) {
  if (!target) return 0;
  return ForEachLive([&](const Tween& t) { return t.target() == target; }, [](Tween& t) { t.Pause(); });
}

int Tweens::Play(const Object* target) {
  if (!target) return 0;
  return ForEachLive([&](const Tween& t) { return t.target() == target; }, [](Tween& t) { t.Play(); });
}

bool Tweens::IsTweening(const Object* target) {
  if (!target) return false;
  return ForEachLive([&](const Tween& t) { return t.target() == target && t.IsPlaying(); }, [](Tween&) {}) > 0;
}

int Tweens::TotalActiveTweens() {
  return ForEachLive([](const Tween&) { return true; }, [](Tween&) {});
}

// ---- paths ----

Vec3 PointOnPath(const std::vector<Vec3>& points, float p) {
  if (points.empty()) return {};
  if (points.size() == 1 || p <= 0) return points.front();
  if (p >= 1) return points.back();
  double total = 0;
  for (std::size_t i = 1; i < points.size(); ++i) total += Vec3::Distance(points[i - 1], points[i]);
  if (total <= 0) return points.back();
  double want = total * p;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const double seg = Vec3::Distance(points[i - 1], points[i]);
    if (want <= seg && seg > 0) return Vec3::Lerp(points[i - 1], points[i], static_cast<float>(want / seg));
    want -= seg;
  }
  return points.back();
}

namespace {
// The lengths PointOnPath works out on every call, worked out once for a path that stays.
struct PathLengths {
  std::vector<double> segments;  // segments[i - 1]: from points[i - 1] to points[i]
  double total = 0;
};

PathLengths LengthsOf(const std::vector<Vec3>& points) {
  PathLengths out;
  for (std::size_t i = 1; i < points.size(); ++i) {
    out.segments.push_back(Vec3::Distance(points[i - 1], points[i]));
    out.total += out.segments.back();
  }
  return out;
}

// PointOnPath(points, p), with the path's lengths kept: the same sums in the same order.
Vec3 PointOnKeptPath(const std::vector<Vec3>& points, const PathLengths& lengths, float p) {
  if (points.empty()) return {};
  if (points.size() == 1 || p <= 0) return points.front();
  if (p >= 1) return points.back();
  if (lengths.total <= 0) return points.back();
  double want = lengths.total * p;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const double seg = lengths.segments[i - 1];
    if (want <= seg && seg > 0) return Vec3::Lerp(points[i - 1], points[i], static_cast<float>(want / seg));
    want -= seg;
  }
  return points.back();
}
}  // namespace

std::vector<Vec3> CatmullRomPath(const std::vector<Vec3>& pts, int resolution) {
  if (pts.size() < 2) return pts;
  resolution = std::max(1, resolution);
  std::vector<Vec3> out;
  const std::size_t n = pts.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Vec3 p1 = pts[i], p2 = pts[i + 1];
    const Vec3 p0 = i > 0 ? pts[i - 1] : p1 * 2.0f - p2;
    const Vec3 p3 = i + 2 < n ? pts[i + 2] : p2 * 2.0f - p1;
    for (int k = 0; k < resolution; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(resolution);
      const float t2 = t * t, t3 = t2 * t;
      out.push_back((p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
                     (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
                    0.5f);
    }
  }
  out.push_back(pts.back());
  return out;
}

// ---- shortcuts ----

namespace {
// Transform setters run no outside code.
template <typename T, typename Get, typename Set>
TweenPtr On(Transform& tr, Get get, Set set, T to, float duration) {
  TweenPtr t = TweenProperty<T>(std::move(get), std::move(set), to, duration, true);
  t->SetTarget(&tr.gameObject());
  return t;
}

float Wrap180(float a) {
  a = std::fmod(a, 360.0f);
  if (a > 180) a -= 360;
  if (a < -180) a += 360;
  return a;
}

class RotateTween : public Tween {
 public:
  RotateTween(Transform& t, Vec3 to, float duration, RotateMode mode, bool local)
      : Tween(duration), t_(&t), end_(to), mode_(mode), local_(local) {
    plainApply_ = true;
  }

 protected:
  void Startup() override {
    start_ = local_ ? t_->localEulerAngles() : t_->rotation().EulerAngles();
    if (mode_ == RotateMode::Fast)
      end_ = start_ + Vec3{Wrap180(end_.x - start_.x), Wrap180(end_.y - start_.y), Wrap180(end_.z - start_.z)};
    if (relative_ && mode_ != RotateMode::Fast) end_ = start_ + end_;
  }
  void Apply(float p) override {
    const Vec3 e = start_ + (end_ - start_) * p;
    if (local_)
      t_->SetLocalEulerAngles(e);
    else
      t_->SetRotation(Quat::Euler(e));
  }

 private:
  Transform* t_;
  Vec3 start_{}, end_;
  RotateMode mode_;
  bool local_;
};

class PathTween : public Tween {
 public:
  PathTween(Transform& t, std::vector<Vec3> wps, float duration, PathType type, int resolution, bool local)
      : Tween(duration), t_(&t), wps_(std::move(wps)), type_(type), resolution_(resolution), local_(local) {
    plainApply_ = true;
  }

 protected:
  void Startup() override {
    path_.clear();
    path_.push_back(local_ ? t_->localPosition() : t_->position());
    for (const Vec3& w : wps_) path_.push_back(w);
    if (type_ == PathType::CatmullRom) path_ = CatmullRomPath(path_, resolution_);
    lengths_ = LengthsOf(path_);
  }
  void Apply(float p) override {
    const Vec3 at = PointOnKeptPath(path_, lengths_, p);
    if (local_)
      t_->SetLocalPosition(at);
    else
      t_->SetPosition(at);
  }

 private:
  Transform* t_;
  std::vector<Vec3> wps_, path_;
  PathLengths lengths_;  // of path_, worked out with it
  PathType type_;
  int resolution_;
  bool local_;
};
}  // namespace

namespace {
struct PositionGet {
  Transform* t;
  Vec3 operator()() const { return t->position(); }
};
struct PositionSet {
  Transform* t;
  void operator()(Vec3 v) const { t->SetPosition(v); }
};

}  // namespace

TweenPtr DOMove(Transform& t, Vec3 to, float duration) {
  return On<Vec3>(t, PositionGet{&t}, PositionSet{&t}, to, duration);
}

// The kept tween is reused only when a kill by target and a new DOMove would leave nothing else
// to tell them apart: a move DOMoveAgain made for this transform, live, held only by `kept` and the
// list, and the object's one tween. Otherwise it is that kill and a new move. A restarted one is
// stepped as started, which the settings that could tell (see UndeferStart) undo.
namespace {
// DOMoveAgain's kill and new move, kept out of its short way.
[[gnu::noinline]] const TweenPtr& FollowAnew(TweenPtr& kept, Transform& t, Vec3 to, float duration) {
  const Object* target = &t.gameObject();
  Tweens::Kill(target);
  auto move = std::make_shared<FollowTween>(t, to, duration);
  Tweens::Register(move);
  move->SetTarget(target);
  kept = std::move(move);
  return kept;
}
}  // namespace

const TweenPtr& DOMoveAgain(TweenPtr& kept, Transform& t, Vec3 to, float duration) {
  Tween* old = kept.get();
  const Object* target = &t.gameObject();
  // Held by the list too, so its manager is alive.
  if (old && old->followMove_ && kept.use_count() == 2 && static_cast<FollowTween*>(old)->Writes(&t) &&
      old->RestartableAsNew(target) && old->manager_->TakeAsOnlyOn(target, old)) {
    old->asMade_ = true;  // RestartableAsNew held: so do its settings
    static_cast<FollowTween*>(old)->RestartAsNew(to, duration);
    return kept;
  }
  const TweenPtr& made = FollowAnew(kept, t, to, duration);
  made->asMade_ = true;  // as a shortcut made it
  return made;
}

TweenPtr DOMoveX(Transform& t, float to, float duration) {
  Transform* p = &t;
  return On<float>(t, [p] { return p->position().x; },
                   [p](float x) {
                     Vec3 v = p->position();
                     v.x = x;
                     p->SetPosition(v);
                   },
                   to, duration);
}

TweenPtr DOMoveY(Transform& t, float to, float duration) {
  Transform* p = &t;
  return On<float>(t, [p] { return p->position().y; },
                   [p](float y) {
                     Vec3 v = p->position();
                     v.y = y;
                     p->SetPosition(v);
                   },
                   to, duration);
}

TweenPtr DOLocalMove(Transform& t, Vec3 to, float duration) {
  Transform* p = &t;
  return On<Vec3>(t, [p] { return p->localPosition(); }, [p](Vec3 v) { p->SetLocalPosition(v); }, to, duration);
}

namespace {
TweenPtr LocalAxis(Transform& t, int axis, float to, float duration) {
  Transform* p = &t;
  auto get = [p, axis] {
    const Vec3 v = p->localPosition();
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
  };
  auto set = [p, axis](float x) {
    Vec3 v = p->localPosition();
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = x;
    p->SetLocalPosition(v);
  };
  return On<float>(t, get, set, to, duration);
}
}  // namespace

TweenPtr DOLocalMoveX(Transform& t, float to, float duration) { return LocalAxis(t, 0, to, duration); }
TweenPtr DOLocalMoveY(Transform& t, float to, float duration) { return LocalAxis(t, 1, to, duration); }
TweenPtr DOLocalMoveZ(Transform& t, float to, float duration) { return LocalAxis(t, 2, to, duration); }

TweenPtr DOScale(Transform& t, Vec3 to, float duration) {
  Transform* p = &t;
  return On<Vec3>(t, [p] { return p->localScale(); }, [p](Vec3 v) { p->SetLocalScale(v); }, to, duration);
}

TweenPtr DOScale(Transform& t, float to, float duration) { return DOScale(t, Vec3{to, to, to}, duration); }

TweenPtr DORotate(Transform& t, Vec3 euler, float duration, RotateMode mode) {
  auto tw = std::make_shared<RotateTween>(t, euler, duration, mode, false);
  tw->SetTarget(&t.gameObject());
  Tweens::Register(tw);
  return tw;
}

TweenPtr DOLocalRotate(Transform& t, Vec3 euler, float duration, RotateMode mode) {
  auto tw = std::make_shared<RotateTween>(t, euler, duration, mode, true);
  tw->SetTarget(&t.gameObject());
  Tweens::Register(tw);
  return tw;
}

TweenPtr DOPath(Transform& t, std::vector<Vec3> waypoints, float duration, PathType type, int resolution) {
  auto tw = std::make_shared<PathTween>(t, std::move(waypoints), duration, type, resolution, false);
  tw->SetTarget(&t.gameObject());
  Tweens::Register(tw);
  return tw;
}

TweenPtr DOLocalPath(Transform& t, std::vector<Vec3> waypoints, float duration, PathType type, int resolution) {
  auto tw = std::make_shared<PathTween>(t, std::move(waypoints), duration, type, resolution, true);
  tw->SetTarget(&t.gameObject());
  Tweens::Register(tw);
  return tw;
}

TweenPtr DOFade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float to, float duration,
                const Object* target) {
  auto t = Tweens::To<float>(std::move(getAlpha), std::move(setAlpha), to, duration);
  if (target) t->SetTarget(target);
  return t;
}

int DOKill(Transform& t, bool complete) { return Tweens::Kill(&t.gameObject(), complete); }

}  // namespace engine
