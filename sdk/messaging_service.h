#pragma once
// The analytics service's push messaging: the device's token, fetched once and raised again
// whenever the platform hands a new one.
#include <functional>
#include <memory>
#include <string>

#include "engine/event.h"

namespace sdk {

class MessagingService {
 public:
  virtual ~MessagingService() = default;
  // `done` gets the current token (empty when there is none) in a later frame.
  virtual void GetToken(std::function<void(const std::string&)> done) = 0;
  engine::Event<std::string> TokenReceived;
};

// The stand-in the game uses by default: the token is made from the device's id and handed at
// to the fetch and to the token-received listeners in the next frame. It must be owned by a
// shared pointer.
class LocalMessagingService : public MessagingService, public std::enable_shared_from_this<LocalMessagingService> {
 public:
  explicit LocalMessagingService(std::string deviceId) : token_("local-push-" + std::move(deviceId)) {}
  void GetToken(std::function<void(const std::string&)> done) override;
  const std::string& token() const { return token_; }

 private:
  std::string token_;
};

}  // namespace sdk
