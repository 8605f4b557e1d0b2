/*
 * Simulates one ad as a state machine driven by time. Load sets a due time, Tick then turns the
 * slot to Ready or Empty, Show puts the ad on screen, and a later Tick closes a full-screen ad and
 * raises its events. Times, fill and the next outcome come from one LocalAdScript held per engine.
 * Starting or clearing anything timed also lowers the due time shared with the owner, so that the
 * slot gets ticked.
 */
#include "sdk/local_ad_slot.h"

#include "engine/engine.h"
#include "engine/engine_local.h"
#include "sdk/consent_service.h"

namespace sdk {

const char* ToString(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
  }
  return "?";
}

const char* ToString(AdShowOutcome outcome) {
  switch (outcome) {
    case AdShowOutcome::Complete: return "complete";
    case AdShowOutcome::Skip: return "skip";
    case AdShowOutcome::Fail: return "fail";
    case AdShowOutcome::Never: return "never";
  }
  return "?";
}

bool TryParseAdShowOutcome(const std::string& text, AdShowOutcome& outcome) {
  // Matching through ToString keeps both directions in step, but a new outcome must be added to
  // this list to be parsed. On no match outcome is left as it was.
  for (AdShowOutcome o : {AdShowOutcome::Complete, AdShowOutcome::Skip, AdShowOutcome::Fail, AdShowOutcome::Never})
    if (text == ToString(o)) {
      outcome = o;
      return true;
    }
  return false;
}

namespace {
struct ScriptHolder {
  std::shared_ptr<LocalAdScript> script;
};

// The times are settings of the data folder.
void ReadTimes(LocalAdScript& s) {
  engine::SettingsStore& settings = engine::Engine::Current().settings();
  s.loadSeconds = settings.GetFloat("LocalAds_loadSeconds", static_cast<float>(s.loadSeconds));
  s.showSeconds = settings.GetFloat("LocalAds_showSeconds", static_cast<float>(s.showSeconds));
  s.expireSeconds = settings.GetFloat("LocalAds_expireSeconds", static_cast<float>(s.expireSeconds));
}
}  // namespace

LocalAdScript& LocalAdScript::Current() {
  ScriptHolder& holder = engine::EngineLocal<ScriptHolder>();
  if (!holder.script) {
    holder.script = std::make_shared<LocalAdScript>();
    ReadTimes(*holder.script);
  }
  return *holder.script;
}

void LocalAdScript::Use(std::shared_ptr<LocalAdScript> script) {
  if (!script) return;
  // The handed-over script goes through the same settings as a fresh one, with its own times
  // passed as the defaults.
  ReadTimes(*script);
  engine::EngineLocal<ScriptHolder>().script = std::move(script);
}

AdShowOutcome LocalAdScript::TakeNext() {
  // An outcome is good for one show: after Skip is taken, the following show gets Complete.
  const AdShowOutcome o = next.value_or(AdShowOutcome::Complete);
  next.reset();
  return o;
}

void LocalAdSlot::Load() {
  LocalAdScript& script = LocalAdScript::Current();
  ++script.loadsStarted;
  script.lastLoadPersonalised = AdsPersonalised();
  ++(script.lastLoadPersonalised ? script.personalisedLoads : script.nonPersonalisedLoads);
  // Overwriting the state and due time is what drops a running load or show; no event is raised
  // for it.
  state_ = State::Loading;
  failPending_ = false;
  due_ = LocalAdNow() + LocalAdScript::Current().loadSeconds;
  Wake(due_);
}

bool LocalAdSlot::Show() {
  if (state_ != State::Ready) return false;
  state_ = State::Showing;
  // A banner takes no scripted outcome and sets no due time, so it cannot use up the result meant
  // for a full-screen ad.
  if (format_ == AdFormat::Banner) {
    if (events.displayed) events.displayed();
    return true;
  }
  LocalAdScript& script = LocalAdScript::Current();
  ++script.showsStarted;
  outcome_ = script.TakeNext();
  if (outcome_ == AdShowOutcome::Fail) {
    // The failure is reported in the next frame, as a platform would.
    failPending_ = true;
    due_ = LocalAdNow();
    Wake(due_);
    return true;
  }
  due_ = LocalAdNow() + script.showSeconds;
  Wake(due_);
  if (events.displayed) events.displayed();
  return true;
}

void LocalAdSlot::Hide() {
  if (format_ == AdFormat::Banner && state_ == State::Showing) state_ = State::Ready;
}

// The network's next tick looks again, so it lets go of what it drops at once.
void LocalAdSlot::Clear() {
  state_ = State::Empty;
  failPending_ = false;
  // Minus infinity is below every due time, so the owner's next frame tick cannot return early.
  Wake(-std::numeric_limits<double>::infinity());
}

void LocalAdSlot::Tick(double now) {
  if (now < due_) return;
  if (state_ == State::Loading) {
    if (LocalAdScript::Current().fill) {
      // The state changes before the event, so a loaded handler can call Show at once.
      state_ = State::Ready;
      loadedAt_ = now;
      if (events.loaded) events.loaded();
    } else {
      state_ = State::Empty;
      if (events.loadFailed) events.loadFailed(204);
    }
    return;
  }
  if (state_ != State::Showing || format_ == AdFormat::Banner) return;
  if (failPending_) {
    failPending_ = false;
    state_ = State::Closed;
    if (events.displayFailed) events.displayFailed(-23);
    return;
  }
  // The ad stays in Showing, with no closing event, until Load or Clear.
  if (outcome_ == AdShowOutcome::Never) return;
  state_ = State::Closed;
  // The reward comes before hidden, and only for a rewarded ad watched to the end; Skip raises
  // hidden alone.
  if (outcome_ == AdShowOutcome::Complete && format_ == AdFormat::Rewarded && events.rewarded) events.rewarded();
  if (events.hidden) events.hidden();
}

}  // namespace sdk
