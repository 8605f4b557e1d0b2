#pragma once
// The user-messaging platform: it keeps the player's consent choice on the device, asks for it
// with a form when none is stored, and the ad networks read that stored choice themselves for
// every request (sdk::AdsPersonalised). Answers come on the main thread in a later frame.
#include <functional>
#include <string>
#include <vector>

namespace sdk {

// The choice the device keeps.
enum class ConsentChoice { None, Granted, Declined };
const char* ToString(ConsentChoice choice);

struct ConsentRequest {
  std::string debugGeography;                 // empty: the real geography
  std::vector<std::string> testDeviceHashedIds;
  bool tagForUnderAgeOfConsent = false;
};

class ConsentService {
 public:
  virtual ~ConsentService() = default;
  // Refreshes what the platform knows; `done` gets an error text, empty on success.
  virtual void RequestConsentInfoUpdate(const ConsentRequest& request, std::function<void(const std::string&)> done) = 0;
  // Ads may be requested: a choice is stored.
  virtual bool CanRequestAds() const = 0;
  // Shows the form when no choice is stored; `dismissed` gets the form's error text, empty if none.
  virtual void LoadAndShowConsentFormIfRequired(std::function<void(const std::string&)> dismissed) = 0;
  // Whether the platform has a form to offer (the settings popup's privacy button).
  virtual bool IsConsentFormAvailable() const = 0;
  // Erases the stored choice, so the next request asks again.
  virtual void Reset() = 0;
  virtual ConsentChoice StoredChoice() const = 0;
};

// The stand-in: the choice lives in the settings store of the running engine ("UMP_consent"), as a
// device keeps it across launches; the form answers as the driver's `consent` scripts.
class LocalConsentService : public ConsentService {
 public:
  // accept / decline store the choice; error fails the info update; never leaves the form unanswered.
  enum class Answer { Accept, Decline, Error, Never };
  static constexpr const char* kChoiceKey = "UMP_consent";

  void RequestConsentInfoUpdate(const ConsentRequest& request, std::function<void(const std::string&)> done) override;
  bool CanRequestAds() const override { return StoredChoice() != ConsentChoice::None; }
  void LoadAndShowConsentFormIfRequired(std::function<void(const std::string&)> dismissed) override;
  bool IsConsentFormAvailable() const override { return true; }
  void Reset() override;
  ConsentChoice StoredChoice() const override;

  Answer answer = Answer::Accept;
  int updates = 0;
  int formsShown = 0;
};

const char* ToString(LocalConsentService::Answer answer);
bool TryParseConsentAnswer(const std::string& text, LocalConsentService::Answer& answer);

// The choice the device keeps, as the running engine's settings store holds it.
ConsentChoice StoredConsentChoice();
// What an ad network reads for each request: personalised only with consent granted and
// tracking not refused (sdk::StoredTrackingStatus).
bool AdsPersonalised();

}  // namespace sdk
