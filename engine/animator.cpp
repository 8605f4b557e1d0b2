#include "engine/animator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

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
  ++revision_;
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
  ++revision_;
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
  ++revision_;
  return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition t) {
  transitions_.push_back(std::move(t));
  ++revision_;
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
  ++revision_;
  return *this;
}

const AnimatorStateDef* AnimatorController::FindState(std::string_view name) const {
  for (const auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

int AnimatorController::StateIndex(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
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
  resolved_ = false;
  Touched();
  params_.clear();
  paramOrder_.clear();
  layerWeights_.assign(1, 1.0f);
  state_.clear();
  played_ = 0;
  fresh_ = false;
  ++serial_;  // Touched() above dropped the coast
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

namespace {
// Each text has two slots, picked by its address mixed (so that nearby literals spread): two names
// a caller asks in turn that share their first slot keep apart in their second ones.
std::pair<std::size_t, std::size_t> NameSlots(const char* data) {
  const std::uint64_t mixed = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(data)) * 0x9E3779B97F4A7C15ull;
  return {mixed >> 61, (mixed >> 58) & 7};
}

std::uint64_t Load8(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

std::uint32_t Load4(const char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

}  // namespace

Animator::Value* Animator::Find(std::string_view name) const {
  // A name of up to 16 bytes asked again from the same text is compared in two overlapping loads
  // (or its first, middle and last bytes). A longer one goes the whole way, which also looks at the
  // names asked lately.
  const std::size_t n = name.size();
  if (n <= 16 && IsResolved()) {
    const char* data = name.data();
    const auto [first, second] = NameSlots(data);
    const NameHit* hit = &nameHits_[first];
    if (hit->data != data || hit->size != n) hit = &nameHits_[second];
    if (hit->data == data && hit->size == n && hit->entry) {
      const char* held = hit->entry->name->data();
      bool same;
      if (n >= 8)
        same = Load8(held) == Load8(data) && Load8(held + n - 8) == Load8(data + n - 8);
      else if (n >= 4)
        same = Load4(held) == Load4(data) && Load4(held + n - 4) == Load4(data + n - 4);
      else
        same = n == 0 || (held[0] == data[0] && held[n / 2] == data[n / 2] && held[n - 1] == data[n - 1]);
      if (same) return hit->entry->value;
    }
  }
  return FindSlow(name);
}

Animator::Value* Animator::FindSlow(std::string_view name) const {
  if (!IsResolved()) {
    const auto it = params_.find(name);
    return it == params_.end() ? nullptr : const_cast<Value*>(&it->second);
  }
  const auto [first, second] = NameSlots(name.data());
  const auto holds = [&](const NameHit& hit) {
    return hit.data == name.data() && hit.size == name.size() && hit.entry && *hit.entry->name == name;
  };
  if (holds(nameHits_[first])) return nameHits_[first].entry->value;
  if (holds(nameHits_[second])) return nameHits_[second].entry->value;
  // Every parameter held is among the handles, under its name's hash.
  const int id = StringToHash(name);
  for (auto it = FirstWithId(id); it != byId_.end() && ids_[*it].id == id; ++it) {
    const IdEntry& entry = ids_[*it];
    if (entry.value && *entry.name == name) {
      // The name takes its first slot; the one there moves to its own second slot.
      NameHit& hit = nameHits_[first];
      if (hit.data)
        if (const std::size_t other = NameSlots(hit.data).second; other != first) nameHits_[other] = hit;
      hit = {name.data(), name.size(), &entry};
      return entry.value;
    }
  }
  return nullptr;
}

std::vector<std::uint32_t>::const_iterator Animator::FirstWithId(int id) const {
  return std::lower_bound(byId_.begin(), byId_.end(), id, [this](std::uint32_t at, int v) { return ids_[at].id < v; });
}

Animator::Value* Animator::Param(std::string_view name, AnimatorParameterType type, bool create) {
  if (Value* found = Find(name)) {
    Value& v = *found;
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
  resolved_ = false;
  Touched();  // a condition on it may hold even at its first value
  return &at->second;
}

const Animator::Value* Animator::Param(std::string_view name) const { return Find(name); }

void Animator::SetFloat(std::string_view name, float v) {
  if (Value* p = Param(name, AnimatorParameterType::Float, true)) Assign(p->f, v);
}
void Animator::SetInteger(std::string_view name, int v) {
  if (Value* p = Param(name, AnimatorParameterType::Int, true)) Assign(p->i, v);
}
void Animator::SetBool(std::string_view name, bool v) {
  if (Value* p = Param(name, AnimatorParameterType::Bool, true)) Assign(p->b, v);
}
void Animator::SetTrigger(std::string_view name) {
  if (Value* p = Param(name, AnimatorParameterType::Trigger, true)) Assign(p->b, true);
}
void Animator::ResetTrigger(std::string_view name) {
  if (Value* p = Param(name, AnimatorParameterType::Trigger, false)) Assign(p->b, false);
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

bool Animator::HasParameter(int id) const {
  Resolve();
  return std::any_of(ids_.begin(), ids_.end(), [id](const IdEntry& entry) { return entry.id == id; });
}

const Animator::IdEntry* Animator::EntryOf(int id) const {
  Resolve();
  // The first handle with the id, in the handles' order.
  if (const auto it = FirstWithId(id); it != byId_.end() && ids_[*it].id == id) return &ids_[*it];
  Log::Warning("[Animator] {}: no parameter with id {}", gameObject().name(), id);
  return nullptr;
}

Animator::Value* Animator::ParamById(int id, AnimatorParameterType type) {
  const IdEntry* entry = EntryOf(id);
  if (!entry) return nullptr;
  Value* v = entry->value;
  if (!v) return Param(*entry->name, type, true);
  const bool boolish = (v->type == AnimatorParameterType::Bool || v->type == AnimatorParameterType::Trigger) &&
                       (type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger);
  if (v->type != type && !boolish) {
    Log::Warning("[Animator] {}: parameter '{}' is a {}, not a {}", gameObject().name(), *entry->name,
                 TypeName(v->type), TypeName(type));
    return nullptr;
  }
  return v;
}

void Animator::SetFloat(int id, float v) {
  if (Value* p = ParamById(id, AnimatorParameterType::Float)) Assign(p->f, v);
}
void Animator::SetInteger(int id, int v) {
  if (Value* p = ParamById(id, AnimatorParameterType::Int)) Assign(p->i, v);
}
void Animator::SetBool(int id, bool v) {
  if (Value* p = ParamById(id, AnimatorParameterType::Bool)) Assign(p->b, v);
}
void Animator::SetTrigger(int id) {
  if (Value* p = ParamById(id, AnimatorParameterType::Trigger)) Assign(p->b, true);
}
void Animator::ResetTrigger(int id) {
  const IdEntry* entry = EntryOf(id);
  if (entry && entry->value && entry->value->type == AnimatorParameterType::Trigger) Assign(entry->value->b, false);
}
float Animator::GetFloat(int id) const {
  const IdEntry* entry = EntryOf(id);
  const Value* p = entry ? entry->value : nullptr;
  return p && p->type == AnimatorParameterType::Float ? p->f : 0.0f;
}
int Animator::GetInteger(int id) const {
  const IdEntry* entry = EntryOf(id);
  const Value* p = entry ? entry->value : nullptr;
  return p && p->type == AnimatorParameterType::Int ? p->i : 0;
}
bool Animator::GetBool(int id) const {
  const IdEntry* entry = EntryOf(id);
  const Value* p = entry ? entry->value : nullptr;
  return p && (p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger) && p->b;
}

void Animator::ResolveNow() const {
  Touched();  // the handles below are new
  const AnimatorController* c = controller_.get();
  auto& params = const_cast<std::map<std::string, Value, std::less<>>&>(params_);
  const auto lookup = [&](const std::string& name) -> Value* {
    const auto it = params.find(name);
    return it == params.end() ? nullptr : &it->second;
  };
  ids_.clear();
  for (const auto& name : paramOrder_) {
    const auto it = params.find(name);
    if (it != params.end()) ids_.push_back({StringToHash(it->first), &it->first, &it->second});
  }
  anyState_.clear();
  fromState_.clear();
  unknownFrom_.clear();
  speedParams_.clear();
  firstExit_.clear();
  stateIndex_ = -1;
  if (c) {
    for (const auto& p : c->parameters())
      if (!params.count(p.name)) ids_.push_back({StringToHash(p.name), &p.name, nullptr});
    const auto& states = c->states();
    stateIndex_ = c->StateIndex(state_);
    fromState_.resize(states.size());
    for (const auto& st : states) speedParams_.push_back(st.speedParameter.empty() ? nullptr : lookup(st.speedParameter));
    for (const auto& t : c->transitions()) {
      Resolved r;
      r.def = &t;
      r.to = c->StateIndex(t.to);
      for (const auto& cond : t.conditions) r.params.push_back(lookup(cond.parameter));
      if (t.from.empty()) {
        anyState_.push_back(std::move(r));
      } else if (const int from = c->StateIndex(t.from); from >= 0) {
        fromState_[static_cast<std::size_t>(from)].push_back(std::move(r));
      } else {
        unknownFrom_.push_back(std::move(r));
      }
    }
    double anyExit = INFINITY;
    for (const auto& r : anyState_)
      if (r.def->hasExitTime) anyExit = std::min<double>(anyExit, r.def->exitTime);
    firstExit_.assign(states.size(), anyExit);
    for (std::size_t i = 0; i < states.size(); ++i)
      for (const auto& r : fromState_[i])
        if (r.def->hasExitTime) firstExit_[i] = std::min<double>(firstExit_[i], r.def->exitTime);
    resolvedRevision_ = c->revision();
  }
  for (NameHit& hit : nameHits_) hit = {};
  byId_.resize(ids_.size());
  for (std::size_t i = 0; i < ids_.size(); ++i) byId_[i] = static_cast<std::uint32_t>(i);
  std::stable_sort(byId_.begin(), byId_.end(), [this](std::uint32_t a, std::uint32_t b) { return ids_[a].id < ids_[b].id; });
  resolvedFor_ = c;
  resolved_ = true;
}

const std::vector<Animator::Resolved>& Animator::FromCurrent() const {
  Resolve();
  return stateIndex_ >= 0 ? fromState_[static_cast<std::size_t>(stateIndex_)] : unknownFrom_;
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
  if (!controller_) return nullptr;
  Resolve();
  return stateIndex_ >= 0 ? &controller_->states()[static_cast<std::size_t>(stateIndex_)] : nullptr;
}

bool Animator::HasState(std::string_view stateName) const {
  return controller_ && controller_->FindState(stateName);
}

void Animator::EnterState(const std::string& name, double playedSeconds) {
  state_ = name;
  stateIndex_ = controller_ ? controller_->StateIndex(state_) : -1;
  played_ = playedSeconds < 0 ? 0 : playedSeconds;
  fresh_ = true;
  ++serial_;
  coastKept_ = false;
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

double Animator::StateSpeed(const AnimatorStateDef* s) const {
  if (!s) return 0;
  double sp = s->speed;
  if (!s->speedParameter.empty()) {
    const Value* v = speedParams_[static_cast<std::size_t>(stateIndex_)];
    sp *= v && v->type == AnimatorParameterType::Float ? v->f : 0.0f;
  }
  return sp;
}

bool Animator::ConditionsHold(const Resolved& t) const {
  const auto& conditions = t.def->conditions;
  for (std::size_t k = 0; k < conditions.size(); ++k) {
    const AnimatorCondition& c = conditions[k];
    const Value* v = t.params[k];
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

void Animator::ConsumeTriggers(const Resolved& t) {
  Touched();
  for (Value* v : t.params)
    if (v && v->type == AnimatorParameterType::Trigger) v->b = false;
}

double Animator::Passes(const AnimatorStateDef* s) const {
  const double len = s && s->clip ? s->clip->length : 0;
  return len > 0 ? played_ / len : (s && s->clip ? 1.0 : 0.0);
}

bool Animator::ExitMayBeDue(const AnimatorStateDef* s) const {
  if (!s) return true;
  const double first = firstExit_[static_cast<std::size_t>(stateIndex_)];
  return first != INFINITY && Passes(s) + kEps >= first;
}

const Animator::Resolved* Animator::ReadyTransition() const {
  if (!controller_) return nullptr;
  const AnimatorStateDef* s = Current();
  const double passes = Passes(s);
  auto ready = [&](const Resolved& r) {
    const AnimatorTransition& t = *r.def;
    if (!t.hasExitTime && t.conditions.empty()) return false;  // would fire forever: ignored
    if (t.hasExitTime && passes + kEps < t.exitTime) return false;
    return ConditionsHold(r);
  };
  for (const auto& r : anyState_) {
    const bool toOther = r.to >= 0 ? r.to != stateIndex_ : r.def->to != state_;
    if ((r.def->canTransitionToSelf || toOther) && ready(r)) return &r;
  }
  const bool known = stateIndex_ >= 0;  // a known state's list holds only its own transitions
  for (const auto& r : FromCurrent())
    if ((known || r.def->from == state_) && ready(r)) return &r;
  return nullptr;
}

double Animator::SecondsToExit(const AnimatorStateDef* s) const {
  // A state with no exit time, its own or any state's, has nothing to stop at.
  if (!s || !s->clip || firstExit_[static_cast<std::size_t>(stateIndex_)] == INFINITY) return -1;
  if (!exitsKnown_ || exitsSerial_ != serial_ || exitsParams_ != paramsChanged_) {
    const double len = s->clip->length;
    exits_.clear();
    for (const auto& r : FromCurrent())
      if (r.def->hasExitTime && ConditionsHold(r)) exits_.push_back(r.def->exitTime * len);
    std::sort(exits_.begin(), exits_.end());
    exitsKnown_ = true;
    exitsSerial_ = serial_;
    exitsParams_ = paramsChanged_;
  }
  // State time only grows within one entry: the first exit still ahead is the nearest.
  for (const double at : exits_)
    if (at - played_ > 0) return at - played_;
  return -1;
}

bool Animator::KnownQuiet(const AnimatorStateDef* s) const {
  return quiet_ && quietSerial_ == serial_ && quietParams_ == paramsChanged_ && !ExitMayBeDue(s);
}

bool Animator::EventsMayLieBetween(const AnimationClip& clip, double from, double to) {
  EventsBound& b = eventsBound_;
  if (!b.Fits(clip) || !(from >= b.from))
    b = {&clip, clip.eventsRevision(), clip.length, clip.wrapMode, from, clip.EventsAfterBound(from)};
  return !(to + AnimationClip::kTimeSlack < b.bound);
}

Animator::Raise Animator::RaiseBetween(const AnimatorStateDef* s, double from, double to) {
  // Most frames reach no event: that is known without walking the clip.
  if (!s || !s->clip || s->clip->events().empty() || !EventsMayLieBetween(*s->clip, from, to)) return Raise::Continue;
  return RaiseEvents(s->clip, from, to);
}

Animator::Raise Animator::RaiseEvents(const AnimationClipPtr& owner, double from, double to) {
  eventsBound_.clip = nullptr;  // worked out again from the next step's start
  // Handlers may replace the controller or destroy us. Either ends the walk at once (a new
  // controller moves the state serial); the clip is held meanwhile, since the event being sent
  // lives in it.
  const AnimationClipPtr clip = owner;
  auto token = Token();
  const std::uint64_t serial = serial_;
  Raise result = Raise::Continue;
  clip->ForEachEventBetween(from, to, [&](const AnimationEvent& e) {
    ++raised_;
    listeners_.Send(gameObject(), e);
    if (!token->alive || !isActiveAndEnabled()) {
      result = token->alive ? Raise::Gone : Raise::Destroyed;
      return false;
    }
    if (!animationEvent.Empty()) {
      animationEvent.Invoke(e);
      if (!token->alive || !isActiveAndEnabled()) {
        result = token->alive ? Raise::Gone : Raise::Destroyed;
        return false;
      }
    }
    if (serial != serial_) {
      result = Raise::StateChanged;
      return false;
    }
    return true;
  });
  return result;
}

void Animator::KeepCoast() {
  coastKept_ = false;
  if (fresh_ || !quiet_ || quietSerial_ != serial_ || quietParams_ != paramsChanged_ || !IsResolved() || stateIndex_ < 0 ||
      firstExit_[static_cast<std::size_t>(stateIndex_)] != INFINITY)
    return;
  const AnimatorStateDef* s = &controller_->states()[static_cast<std::size_t>(stateIndex_)];
  Coast& c = coast_;
  if (const AnimationClip* clip = s->clip.get()) {
    c.speed = StateSpeed(s);
    CoastToNextEvent(*clip);
  } else {
    // Nothing reads the time of a state without a clip (no events, no exit time, no state info
    // length), so its coast leaves the time as it is.
    c.speed = 0;
    c.events = {};  // never read: a coast of no speed returns first
  }
  c.revision = controller_->revision();
  c.controller = controller_.get();
  coastKept_ = true;
}

void Animator::CoastToNextEvent(const AnimationClip& clip) {
  // State time only grows within one entry, so a bound from here holds for every later step; the
  // next walk of the events starts from here too.
  Coast& c = coast_;
  c.events = {&clip, clip.eventsRevision(), clip.length, clip.wrapMode, played_, clip.EventsAfterBound(played_)};
  if (!clip.events().empty()) eventsBound_ = c.events;
}

// Most frames coast (Tick): the state is known to have no ready transition at these values, it has
// no exit time, and no event of its clip falls in the step, so only its time moves, as the loop
// below would move it.
void Animator::Step(double seconds) {
  if (ticking_ || state_.empty() || !controller_) return;
  ticking_ = true;
  coastKept_ = false;  // no coast while a step runs; the step's end keeps a new one
  RunSteps(seconds, 0);
}

void Animator::RunSteps(double remaining, int pass) {
  for (int guard = pass; guard < 64; ++guard) {
    if (fresh_) {
      fresh_ = false;
      const Raise r = RaiseBetween(Current(), played_ - AnimationClip::kStartLookBack, played_);
      if (r == Raise::Destroyed) return;  // touch nothing
      if (r == Raise::Gone) {
        ticking_ = false;
        return;
      }
      if (r == Raise::StateChanged) continue;
    }
    const AnimatorStateDef* s = Current();  // the same until a transition or a handler runs
    if (KnownQuiet(s)) {
      // Nothing could be ready: the search is left out.
    } else if (const Resolved* t = ReadyTransition()) {
      ConsumeTriggers(*t);
      if (t->to < 0) {
        Log::Warning("[Animator] {}: transition to unknown state '{}'", gameObject().name(), t->def->to);
        break;
      }
      EnterState(controller_->states()[static_cast<std::size_t>(t->to)].name, 0);
      continue;
    } else {
      quiet_ = true;
      quietSerial_ = serial_;
      quietParams_ = paramsChanged_;
    }
    if (remaining <= 0) break;
    const double sp = StateSpeed(s);
    if (sp <= 0) break;
    const double stateStep = remaining * sp;
    const double toExit = SecondsToExit(s);
    const bool stopAtExit = toExit >= 0 && toExit < stateStep;
    const double step = stopAtExit ? toExit : stateStep;
    const double from = played_;
    played_ += step;
    remaining = stopAtExit ? remaining - step / sp : 0;
    const std::uint64_t raisedBefore = raised_;
    const Raise r = RaiseBetween(s, from, played_);
    if (r == Raise::Destroyed) return;
    if (r == Raise::Gone) {
      ticking_ = false;
      return;
    }
    if (r == Raise::StateChanged) break;
    // No transition was ready before the step; with no handler run (so no parameter set) only an
    // exit time can have come due since.
    if (remaining <= 0 && raised_ == raisedBefore && !ExitMayBeDue(s)) break;
  }
  ticking_ = false;
  KeepCoast();
}

// Step's first pass from a coast, as it goes when the coast holds: the quiet state is known, its
// speed is the coast's (so the time reached is the same sum), and no exit time can stop the step.
void Animator::StepToEvents(double to) {
  ticking_ = true;
  coastKept_ = false;
  // Held: a handler may replace the controller that owns it.
  const AnimationClipPtr clip = controller_->states()[static_cast<std::size_t>(stateIndex_)].clip;
  const double from = played_;
  played_ = to;
  const std::uint64_t raisedBefore = raised_, serial = serial_, params = paramsChanged_;
  // The walk itself finds whether any event lies in the step (the bound says one may).
  const Raise r = clip && !clip->events().empty() ? RaiseEvents(clip, from, to) : Raise::Continue;
  if (r == Raise::Destroyed) return;
  if (r == Raise::Gone) {
    ticking_ = false;
    return;
  }
  ticking_ = false;
  if (r == Raise::Continue && clip && serial == serial_ && params == paramsChanged_ && IsResolved()) {
    // As the coast stood, with a new time: the next pass would find the state quiet with nothing
    // left to play, and keep the same coast but for the bound on the next event.
    CoastToNextEvent(*clip);
    coastKept_ = true;
    return;
  }
  // A handler set a parameter or changed the machine: the next pass is the full loop's.
  if (r == Raise::Continue && raised_ != raisedBefore) {
    ticking_ = true;
    RunSteps(0, 1);
    return;
  }
  KeepCoast();
}

void Animator::Advance(float seconds) {
  if (seconds > 0) Tick(static_cast<double>(seconds) * speed);
}

// ---- animator: lifecycle ----

void Animator::Awake() {
  if (controller_ && state_.empty()) ResetToDefaults();
}

void Animator::FrameHook(void* self) {
  Animator& a = *static_cast<Animator*>(self);
  const TimeState& t = *a.hookTime_;
  const double dt = a.updateMode == AnimatorUpdateMode::UnscaledTime ? t.unscaledDeltaTime : t.deltaTime;
  if (dt > 0) a.Tick(dt * a.speed);
}

void Animator::OnEnable() {
  Engine& engine = Engine::Current();
  hookTime_ = &engine.time();
  hook_ = engine.AddFrameHook(FramePhase::AfterUpdate, &Animator::FrameHook, this);
}

void Animator::OnDisable() {
  Engine::Current().RemoveFrameHook(hook_);
  hook_ = 0;
  if (!keepAnimatorStateOnDisable) ResetToDefaults();
}

}  // namespace engine
