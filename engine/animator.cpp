#include "engine/animator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

namespace {
constexpr double kEps = 1e-7;

const char* TypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}
}  // namespace

// ---- controller ----

AnimatorController& AnimatorController::AddParameter(std::string name, AnimatorParameterType type) {
  AnimatorParameter p;
  p.name = std::move(name);
  p.type = type;
  parameters_.push_back(std::move(p));
  return *this;
}

AnimatorController& AnimatorController::AddFloat(std::string name, float value) {
  AddParameter(std::move(name), AnimatorParameterType::Float);
  parameters_.back().defaultFloat = value;
  return *this;
}

AnimatorController& AnimatorController::AddInt(std::string name, int value) {
  AddParameter(std::move(name), AnimatorParameterType::Int);
  parameters_.back().defaultInt = value;
  return *this;
}

AnimatorController& AnimatorController::AddBool(std::string name, bool value) {
  AddParameter(std::move(name), AnimatorParameterType::Bool);
  parameters_.back().defaultBool = value;
  return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
  return AddParameter(std::move(name), AnimatorParameterType::Trigger);
}

AnimatorController& AnimatorController::AddState(AnimatorStateDef state) {
  if (defaultState_.empty()) defaultState_ = state.name;
  states_.push_back(std::move(state));
  return *this;
}

AnimatorController& AnimatorController::AddState(std::string name, AnimationClipPtr clip, float speed) {
  AnimatorStateDef s;
  s.name = std::move(name);
  s.clip = std::move(clip);
  s.speed = speed;
  return AddState(std::move(s));
}

AnimatorController& AnimatorController::SetDefaultState(std::string name) {
  defaultState_ = std::move(name);
  return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition t) {
  transitions_.push_back(std::move(t));
  return *this;
}

AnimatorController& AnimatorController::AddTransition(std::string from, std::string to,
                                                      std::vector<AnimatorCondition> conditions) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.conditions = std::move(conditions);
  return AddTransition(std::move(t));
}

AnimatorController& AnimatorController::AddExitTransition(std::string from, std::string to,
                                                          std::vector<AnimatorCondition> conditions) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.conditions = std::move(conditions);
  t.hasExitTime = true;
  t.exitTime = 1;
  return AddTransition(std::move(t));
}

AnimatorController& AnimatorController::AddAnyStateTransition(std::string to, std::vector<AnimatorCondition> conditions) {
  return AddTransition({}, std::move(to), std::move(conditions));
}

AnimatorController& AnimatorController::AddLayer(std::string name, float defaultWeight) {
  layers_.emplace_back(std::move(name), defaultWeight);
  return *this;
}

const AnimatorStateDef* AnimatorController::FindState(std::string_view name) const {
  for (const auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
  for (const auto& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

// ---- animator: parameters ----

int Animator::StringToHash(std::string_view name) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  ResetToDefaults();
}

void Animator::ResetToDefaults() {
  params_.clear();
  paramOrder_.clear();
  layerWeights_.assign(1, 1.0f);
  state_.clear();
  played_ = 0;
  fresh_ = false;
  ++serial_;
  if (!controller_) return;
  for (const auto& p : controller_->parameters()) {
    Value v;
    v.type = p.type;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
    if (params_.emplace(p.name, v).second) paramOrder_.push_back(p.name);
  }
  layerWeights_.clear();
  for (const auto& l : controller_->layers()) layerWeights_.push_back(l.second);
  if (!layerWeights_.empty()) layerWeights_[0] = 1.0f;
  if (!controller_->defaultState().empty()) EnterState(controller_->defaultState(), 0);
}

Animator::Value* Animator::Param(std::string_view name, AnimatorParameterType type, bool create) {
  auto it = params_.find(name);
  if (it != params_.end()) {
    Value& v = it->second;
    const bool boolish = (v.type == AnimatorParameterType::Bool || v.type == AnimatorParameterType::Trigger) &&
                         (type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger);
    if (v.type != type && !boolish) {
      Log::Warning("[Animator] {}: parameter '{}' is a {}, not a {}", gameObject().name(), name, TypeName(v.type),
                   TypeName(type));
      return nullptr;
    }
    return &v;
  }
  if (!create) return nullptr;
  // Unknown to the machine: kept anyway so the state stays readable, with one warning.
  if (controller_ && !controller_->FindParameter(name) && warned_.insert(std::string(name)).second)
    Log::Warning("[Animator] {}: parameter '{}' does not exist", gameObject().name(), name);
  Value v;
  v.type = type;
  auto [at, _] = params_.emplace(std::string(name), v);
  paramOrder_.push_back(at->first);
  return &at->second;
}

const Animator::Value* Animator::Param(std::string_view name) const {
  auto it = params_.find(name);
  return it == params_.end() ? nullptr : &it->second;
}

void Animator::SetFloat(std::string_view name, float v) {
  if (Value* p = Param(name, AnimatorParameterType::Float, true)) p->f = v;
}
void Animator::SetInteger(std::string_view name, int v) {
  if (Value* p = Param(name, AnimatorParameterType::Int, true)) p->i = v;
}
void Animator::SetBool(std::string_view name, bool v) {
  if (Value* p = Param(name, AnimatorParameterType::Bool, true)) p->b = v;
}
void Animator::SetTrigger(std::string_view name) {
  if (Value* p = Param(name, AnimatorParameterType::Trigger, true)) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Value* p = Param(name, AnimatorParameterType::Trigger, false)) p->b = false;
}
float Animator::GetFloat(std::string_view name) const {
  const Value* p = Param(name);
  return p && p->type == AnimatorParameterType::Float ? p->f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
  const Value* p = Param(name);
  return p && p->type == AnimatorParameterType::Int ? p->i : 0;
}
bool Animator::GetBool(std::string_view name) const {
  const Value* p = Param(name);
  return p && (p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger) && p->b;
}
bool Animator::IsTriggerSet(std::string_view name) const {
  const Value* p = Param(name);
  return p && p->type == AnimatorParameterType::Trigger && p->b;
}
bool Animator::HasParameter(std::string_view name) const {
  return Param(name) != nullptr || (controller_ && controller_->FindParameter(name));
}

const std::string* Animator::NameOf(int id) const {
  for (const auto& n : paramOrder_)
    if (StringToHash(n) == id) return &n;
  if (controller_)
    for (const auto& p : controller_->parameters())
      if (StringToHash(p.name) == id) return &p.name;
  Log::Warning("[Animator] {}: no parameter with id {}", gameObject().name(), id);
  return nullptr;
}

void Animator::SetFloat(int id, float v) {
  if (auto* n = NameOf(id)) SetFloat(std::string_view(*n), v);
}
void Animator::SetInteger(int id, int v) {
  if (auto* n = NameOf(id)) SetInteger(std::string_view(*n), v);
}
void Animator::SetBool(int id, bool v) {
  if (auto* n = NameOf(id)) SetBool(std::string_view(*n), v);
}
void Animator::SetTrigger(int id) {
  if (auto* n = NameOf(id)) SetTrigger(std::string_view(*n));
}
void Animator::ResetTrigger(int id) {
  if (auto* n = NameOf(id)) ResetTrigger(std::string_view(*n));
}
float Animator::GetFloat(int id) const {
  auto* n = NameOf(id);
  return n ? GetFloat(std::string_view(*n)) : 0.0f;
}
int Animator::GetInteger(int id) const {
  auto* n = NameOf(id);
  return n ? GetInteger(std::string_view(*n)) : 0;
}
bool Animator::GetBool(int id) const {
  auto* n = NameOf(id);
  return n ? GetBool(std::string_view(*n)) : false;
}

std::vector<std::string> Animator::DescribeParameters() const {
  std::vector<std::string> out;
  for (const auto& name : paramOrder_) {
    const Value& v = params_.find(name)->second;
    switch (v.type) {
      case AnimatorParameterType::Float: out.push_back(fmt::format("{}={}", name, v.f)); break;
      case AnimatorParameterType::Int: out.push_back(fmt::format("{}={}", name, v.i)); break;
      case AnimatorParameterType::Bool:
      case AnimatorParameterType::Trigger: out.push_back(fmt::format("{}={}", name, v.b ? "true" : "false")); break;
    }
  }
  return out;
}

// ---- animator: layers ----

int Animator::GetLayerIndex(std::string_view layerName) const {
  if (!controller_) return layerName == "Base Layer" ? 0 : -1;
  const auto& layers = controller_->layers();
  for (std::size_t i = 0; i < layers.size(); ++i)
    if (layers[i].first == layerName) return static_cast<int>(i);
  return -1;
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0;
  return layerWeights_[static_cast<std::size_t>(layer)];
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer <= 0 || layer >= layerCount()) return;  // the base layer always weighs 1
  layerWeights_[static_cast<std::size_t>(layer)] = std::clamp(weight, 0.0f, 1.0f);
}

// ---- animator: states ----

const AnimatorStateDef* Animator::Current() const {
  return controller_ ? controller_->FindState(state_) : nullptr;
}

bool Animator::HasState(std::string_view stateName) const {
  return controller_ && controller_->FindState(stateName);
}

void Animator::EnterState(const std::string& name, double playedSeconds) {
  state_ = name;
  played_ = playedSeconds < 0 ? 0 : playedSeconds;
  fresh_ = true;
  ++serial_;
}

void Animator::Play(std::string_view stateName, int /*layer*/, float normalizedTime) {
  const bool keep = normalizedTime <= kKeepTime / 2;
  if (!controller_) {
    // No machine: remember the state so the driver can show it.
    if (keep && state_ == stateName) return;
    EnterState(std::string(stateName), 0);
    return;
  }
  const AnimatorStateDef* s = controller_->FindState(stateName);
  if (!s) {
    Log::Warning("[Animator] {}: state '{}' could not be found", gameObject().name(), stateName);
    return;
  }
  if (keep && state_ == stateName) return;
  const double len = s->clip ? s->clip->length : 0;
  EnterState(s->name, keep ? 0 : normalizedTime * len);
}

void Animator::Rebind() { ResetToDefaults(); }

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int /*layer*/) const {
  AnimatorStateInfo info;
  info.name = state_;
  if (const AnimatorStateDef* s = Current(); s && s->clip) {
    info.length = s->clip->length;
    info.loop = s->clip->isLooping();
    info.normalizedTime = info.length > 0 ? static_cast<float>(played_ / info.length) : 1.0f;
  }
  return info;
}

double Animator::StateSpeed() const {
  const AnimatorStateDef* s = Current();
  if (!s) return 0;
  double sp = s->speed;
  if (!s->speedParameter.empty()) sp *= GetFloat(std::string_view(s->speedParameter));
  return sp;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const auto& c : t.conditions) {
    const Value* v = Param(c.parameter);
    if (!v) return false;
    const double x = v->type == AnimatorParameterType::Int ? v->i : v->f;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = v->b; break;
      case AnimatorConditionMode::IfNot: ok = !v->b; break;
      case AnimatorConditionMode::Greater: ok = x > c.threshold; break;
      case AnimatorConditionMode::Less: ok = x < c.threshold; break;
      case AnimatorConditionMode::Equals: ok = x == c.threshold; break;
      case AnimatorConditionMode::NotEqual: ok = x != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& t) {
  for (const auto& c : t.conditions) {
    auto it = params_.find(c.parameter);
    if (it != params_.end() && it->second.type == AnimatorParameterType::Trigger) it->second.b = false;
  }
}

const AnimatorTransition* Animator::ReadyTransition() const {
  if (!controller_) return nullptr;
  const AnimatorStateDef* s = Current();
  const double len = s && s->clip ? s->clip->length : 0;
  const double passes = len > 0 ? played_ / len : (s && s->clip ? 1.0 : 0.0);
  auto ready = [&](const AnimatorTransition& t) {
    if (!t.hasExitTime && t.conditions.empty()) return false;  // would fire forever: ignored
    if (t.hasExitTime && passes + kEps < t.exitTime) return false;
    return ConditionsHold(t);
  };
  for (const auto& t : controller_->transitions())
    if (t.from.empty() && (t.canTransitionToSelf || t.to != state_) && ready(t)) return &t;
  for (const auto& t : controller_->transitions())
    if (!t.from.empty() && t.from == state_ && ready(t)) return &t;
  return nullptr;
}

double Animator::SecondsToExit() const {
  const AnimatorStateDef* s = Current();
  if (!s || !s->clip) return -1;
  const double len = s->clip->length;
  double best = -1;
  for (const auto& t : controller_->transitions()) {
    if (t.from != state_ || !t.hasExitTime || !ConditionsHold(t)) continue;
    const double at = t.exitTime * len - played_;
    if (at > 0 && (best < 0 || at < best)) best = at;
  }
  return best;
}

Animator::Raise Animator::RaiseBetween(double from, double to) {
  const AnimatorStateDef* s = Current();
  if (!s || !s->clip) return Raise::Continue;
  // Handlers may replace the controller or destroy us: hold what we walk.
  auto controller = controller_;
  AnimationClipPtr clip = s->clip;
  auto token = Token();
  const std::uint64_t serial = serial_;
  Raise result = Raise::Continue;
  clip->ForEachEventBetween(from, to, [&](const AnimationEvent& e) {
    SendAnimationEvent(gameObject(), e);
    if (!token->alive || !isActiveAndEnabled()) {
      result = Raise::Gone;
      return false;
    }
    animationEvent.Invoke(e);
    if (!token->alive || !isActiveAndEnabled()) {
      result = Raise::Gone;
      return false;
    }
    if (serial != serial_) {
      result = Raise::StateChanged;
      return false;
    }
    return true;
  });
  return result;
}

void Animator::Tick(double seconds) {
  if (ticking_ || state_.empty() || !controller_) return;
  ticking_ = true;
  auto token = Token();
  double remaining = seconds;
  for (int guard = 0; guard < 64; ++guard) {
    if (fresh_) {
      fresh_ = false;
      const Raise r = RaiseBetween(played_ - AnimationClip::kStartLookBack, played_);
      if (r == Raise::Gone) {
        if (token->alive) ticking_ = false;  // destroyed: touch nothing
        return;
      }
      if (r == Raise::StateChanged) continue;
    }
    if (const AnimatorTransition* t = ReadyTransition()) {
      ConsumeTriggers(*t);
      const std::string to = t->to;
      if (!controller_->FindState(to)) {
        Log::Warning("[Animator] {}: transition to unknown state '{}'", gameObject().name(), to);
        break;
      }
      EnterState(to, 0);
      continue;
    }
    if (remaining <= 0) break;
    const double sp = StateSpeed();
    if (sp <= 0) break;
    const double stateStep = remaining * sp;
    const double toExit = SecondsToExit();
    const bool stopAtExit = toExit >= 0 && toExit < stateStep;
    const double step = stopAtExit ? toExit : stateStep;
    const double from = played_;
    played_ += step;
    remaining = stopAtExit ? remaining - step / sp : 0;
    const Raise r = RaiseBetween(from, played_);
    if (r == Raise::Gone) {
      if (token->alive) ticking_ = false;
      return;
    }
    if (r == Raise::StateChanged) break;
  }
  ticking_ = false;
}

void Animator::Advance(float seconds) {
  if (seconds > 0) Tick(static_cast<double>(seconds) * speed);
}

// ---- animator: lifecycle ----

void Animator::Awake() {
  if (controller_ && state_.empty()) ResetToDefaults();
}

void Animator::OnEnable() {
  hook_ = Engine::Current().AddFrameHook(FramePhase::AfterUpdate, [this] {
    const TimeState& t = Engine::Current().time();
    const double dt = updateMode == AnimatorUpdateMode::UnscaledTime ? t.unscaledDeltaTime : t.deltaTime;
    if (dt > 0) Tick(dt * speed);
  });
}

void Animator::OnDisable() {
  Engine::Current().RemoveFrameHook(hook_);
  hook_ = 0;
  if (!keepAnimatorStateOnDisable) ResetToDefaults();
}

}  // namespace engine
