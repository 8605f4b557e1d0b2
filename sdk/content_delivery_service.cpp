/*
 * Answers content requests from what the engine has registered, so sizes are zero and downloads
 * are complete from the start.
 */
#include "sdk/content_delivery_service.h"

#include "engine/engine.h"

namespace sdk {

void LocalContentDeliveryService::GetDownloadSize(const std::string&, std::function<void(std::int64_t)> done) {
  engine::Engine::Current().dispatcher().Post([done = std::move(done)] { done(0); });
}

std::shared_ptr<const ContentDownload> LocalContentDeliveryService::DownloadDependencies(const std::string&) {
  // Returned already finished and successful, so a caller that polls isDone passes on its first
  // look.
  return std::make_shared<ContentDownload>(ContentDownload{1, true, true});
}

bool LocalContentDeliveryService::HasContent(const std::string& key) const {
  return engine::Engine::Current().resources().HasTemplate(key);
}

engine::GameObject* LocalContentDeliveryService::Instantiate(const std::string& key, engine::GameObject* parent) {
  return engine::Engine::Current().resources().Instantiate(key, parent);
}

void LocalContentDeliveryService::LoadScene(const std::string& key, std::function<void(bool)> done) {
  auto operation = engine::Engine::Current().scenes().LoadSceneAsync(key, engine::LoadSceneMode::Single);
  if (!operation) {
    // A scene load that cannot start reports false before LoadScene returns; a started one reports
    // through `completed`.
    if (done) done(false);
    return;
  }
  operation->completed.Add([done](engine::AsyncOperation&) {
    if (done) done(true);
  });
}

}  // namespace sdk
