#pragma once
// The platform's tracking authorisation: 0 not determined, 1 restricted, 2 denied, 3 authorised.
#include <functional>

namespace sdk {

class TrackingService {
 public:
  virtual ~TrackingService() = default;
  virtual int Status() const = 0;
  // The system prompt; `done` gets the new status in a later frame.
  virtual void RequestAuthorization(std::function<void(int)> done) = 0;
};

// The stand-in: the status lives in the settings store ("ATT_status"), as the phone keeps it;
// the driver's `tracking allow|deny` sets what the phone says (and what a prompt would answer).
class LocalTrackingService : public TrackingService {
 public:
  static constexpr const char* kStatusKey = "ATT_status";
  int Status() const override;
  void RequestAuthorization(std::function<void(int)> done) override;
  // What the phone says from now on (3 allow, 2 deny); kept in the settings store at the next read
  // with a running engine, so it can be scripted before the game starts.
  void Script(int status) { pending_ = status; }

  int prompts = 0;

 private:
  void ApplyPending() const;
  mutable int pending_ = -1;
};

// The status the phone keeps for the running engine (0 without one).
int StoredTrackingStatus();

}  // namespace sdk
