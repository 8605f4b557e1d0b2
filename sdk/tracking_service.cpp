/*
 * Keeps the tracking status in the engine's settings, holding a scripted status back until an
 * engine runs and a read or prompt stores it.
 */
#include "sdk/tracking_service.h"

#include "engine/engine.h"

namespace sdk {

int StoredTrackingStatus() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return e ? e->settings().GetInt(LocalTrackingService::kStatusKey, 0) : 0;
}

void LocalTrackingService::ApplyPending() const {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  if (pending_ < 0 || !e) return;
  e->settings().SetInt(kStatusKey, pending_);
  e->settings().Save();
  pending_ = -1;
}

int LocalTrackingService::Status() const {
  ApplyPending();
  return StoredTrackingStatus();
}

void LocalTrackingService::RequestAuthorization(std::function<void(int)> done) {
  ++prompts;
  // The scripted status goes in before the check for 0: with 3 scripted the prompt keeps 3, with
  // nothing scripted an undecided 0 becomes 2.
  ApplyPending();
  engine::Engine* e = engine::Engine::CurrentOrNull();
  // An undecided phone answers the prompt with a refusal unless the driver said otherwise.
  if (e && StoredTrackingStatus() == 0) {
    e->settings().SetInt(kStatusKey, 2);
    e->settings().Save();
  }
  // Without an engine there is no dispatcher, so done runs inside this call.
  if (!e) {
    if (done) done(0);
    return;
  }
  e->dispatcher().Post([done = std::move(done)] {
    if (done) done(StoredTrackingStatus());
  });
}

}  // namespace sdk
