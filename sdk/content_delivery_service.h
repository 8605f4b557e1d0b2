#pragma once
// The engine's content delivery: content addressed by key and by label, possibly hosted
// remotely, with its download size, a download of a label's dependencies with progress, scene
// loads and template instantiation by key.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/game_object.h"

namespace sdk {

struct ContentDownload {
  float percentComplete = 0;
  bool isDone = false;
  bool succeeded = false;
};

class ContentDeliveryService {
 public:
  virtual ~ContentDeliveryService() = default;
  // Bytes still to download for the label's content; 0 when all of it is on the device.
  virtual void GetDownloadSize(const std::string& label, std::function<void(std::int64_t)> done) = 0;
  virtual std::shared_ptr<const ContentDownload> DownloadDependencies(const std::string& label) = 0;
  virtual bool HasContent(const std::string& key) const = 0;
  // A new copy of the template under the parent; nullptr when there is none.
  virtual engine::GameObject* Instantiate(const std::string& key, engine::GameObject* parent) = 0;
  // Loads the scene, replacing the open ones; `done` gets whether it loaded.
  virtual void LoadScene(const std::string& key, std::function<void(bool)> done) = 0;
};

// The stand-in: every piece of content ships with the game (nothing to download); templates are
// the engine's registered templates and scenes its registered scenes.
class LocalContentDeliveryService : public ContentDeliveryService {
 public:
  void GetDownloadSize(const std::string& label, std::function<void(std::int64_t)> done) override;
  std::shared_ptr<const ContentDownload> DownloadDependencies(const std::string& label) override;
  bool HasContent(const std::string& key) const override;
  engine::GameObject* Instantiate(const std::string& key, engine::GameObject* parent) override;
  void LoadScene(const std::string& key, std::function<void(bool)> done) override;
};

}  // namespace sdk
