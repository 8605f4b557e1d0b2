/*
 * Hands out the token through the engine's dispatcher, or at once when there is no engine.
 */
#include "sdk/messaging_service.h"

#include "engine/engine.h"

namespace sdk {

void LocalMessagingService::GetToken(std::function<void(const std::string&)> done) {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  if (!e) {
    if (done) done(token_);
    return;
  }
  // The weak pointer does not keep the service alive; if it is gone, done is not called.
  std::weak_ptr<LocalMessagingService> weak = weak_from_this();
  e->dispatcher().Post([weak, done = std::move(done)] {
    auto self = weak.lock();
    if (!self) return;
    if (done) done(self->token_);
    self->TokenReceived.Invoke(self->token_);
  });
}

}  // namespace sdk
