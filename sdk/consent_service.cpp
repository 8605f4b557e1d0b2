/*
 * Keeps the consent choice as text in the engine's settings and plays the consent form from a
 * preset answer. The choice is read back from the settings on each query, so StoredChoice,
 * CanRequestAds and AdsPersonalised agree without a cached copy. Without a running engine nothing
 * is stored, the choice reads as None and callbacks run at once.
 */
#include "sdk/consent_service.h"

#include "engine/engine.h"
#include "sdk/tracking_service.h"

namespace sdk {

namespace {
// Runs `action` in the next frame, as the platform answers; at once without a running engine.
void Later(std::function<void()> action) {
  if (engine::Engine* e = engine::Engine::CurrentOrNull()) {
    e->dispatcher().Post(std::move(action));
    return;
  }
  action();
}

void Store(ConsentChoice choice) {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  if (!e) return;
  // None is kept as a missing key, so a reset looks the same as a device that was never asked.
  if (choice == ConsentChoice::None) e->settings().DeleteKey(LocalConsentService::kChoiceKey);
  else e->settings().SetString(LocalConsentService::kChoiceKey, ToString(choice));
  e->settings().Save();
}
}  // namespace

const char* ToString(ConsentChoice choice) {
  switch (choice) {
    case ConsentChoice::None: return "none";
    case ConsentChoice::Granted: return "granted";
    case ConsentChoice::Declined: return "declined";
  }
  return "?";
}

const char* ToString(LocalConsentService::Answer answer) {
  switch (answer) {
    case LocalConsentService::Answer::Accept: return "accept";
    case LocalConsentService::Answer::Decline: return "decline";
    case LocalConsentService::Answer::Error: return "error";
    case LocalConsentService::Answer::Never: return "never";
  }
  return "?";
}

bool TryParseConsentAnswer(const std::string& text, LocalConsentService::Answer& answer) {
  using A = LocalConsentService::Answer;
  // Matching against ToString keeps parsing and printing in step. A new Answer must be added to
  // this list to be parsed; on failure `answer` keeps its value.
  for (A a : {A::Accept, A::Decline, A::Error, A::Never})
    if (text == ToString(a)) {
      answer = a;
      return true;
    }
  return false;
}

ConsentChoice StoredConsentChoice() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  if (!e) return ConsentChoice::None;
  const std::string stored = e->settings().GetString(LocalConsentService::kChoiceKey);
  if (stored == ToString(ConsentChoice::Granted)) return ConsentChoice::Granted;
  if (stored == ToString(ConsentChoice::Declined)) return ConsentChoice::Declined;
  // Missing or unknown text counts as no choice, so the form is shown again.
  return ConsentChoice::None;
}

bool AdsPersonalised() {
  const int tracking = StoredTrackingStatus();
  // Consent alone is not enough: a tracking status of 1 or 2 turns personalisation off.
  return StoredConsentChoice() == ConsentChoice::Granted && tracking != 1 && tracking != 2;
}

ConsentChoice LocalConsentService::StoredChoice() const { return StoredConsentChoice(); }

void LocalConsentService::RequestConsentInfoUpdate(const ConsentRequest&, std::function<void(const std::string&)> done) {
  ++updates;
  // Read now, so changing `answer` before the callback runs has no effect. Never still reports
  // success here.
  const bool fails = answer == Answer::Error;
  Later([done = std::move(done), fails] {
    if (done) done(fails ? "consent information could not be updated" : "");
  });
}

void LocalConsentService::LoadAndShowConsentFormIfRequired(std::function<void(const std::string&)> dismissed) {
  if (StoredChoice() != ConsentChoice::None) {
    Later([dismissed = std::move(dismissed)] {
      if (dismissed) dismissed("");
    });
    return;
  }
  ++formsShown;
  switch (answer) {
    case Answer::Never: return;  // the form stays on screen
    case Answer::Error:
      Later([dismissed = std::move(dismissed)] {
        if (dismissed) dismissed("the consent form could not be shown");
      });
      return;
    case Answer::Accept:
    case Answer::Decline: {
      const ConsentChoice choice = answer == Answer::Accept ? ConsentChoice::Granted : ConsentChoice::Declined;
      Later([dismissed = std::move(dismissed), choice] {
        // Stored before the callback, so CanRequestAds already sees the choice inside it, for
        // Declined as well as Granted.
        Store(choice);
        if (dismissed) dismissed("");
      });
      return;
    }
  }
}

void LocalConsentService::Reset() { Store(ConsentChoice::None); }

}  // namespace sdk
