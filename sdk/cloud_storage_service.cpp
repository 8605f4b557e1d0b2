/*
 * Answers sign-ins and downloads from local files, as the preset answer says. A request settles
 * and logs its outcome at once, then posts the callback to the engine's dispatcher, so changing
 * the answer in between does not alter it. With Never, a sign-in or download is logged and its
 * callback dropped.
 */
#include "sdk/cloud_storage_service.h"

#include <algorithm>
#include <optional>

#include "engine/engine.h"
#include "engine/files.h"

namespace sdk {

namespace {
void Later(std::function<void()> action) { engine::Engine::Current().dispatcher().Post(std::move(action)); }

// The stand-in serves only files inside its folder.
bool InsideFolder(const std::string& storagePath) {
  // Refuses a path of nothing but slashes, and backslashes, which Windows treats as separators but
  // the split below does not.
  if (storagePath.find_first_not_of('/') == std::string::npos || storagePath.find('\\') != std::string::npos) return false;
  std::size_t start = 0;
  // Compares whole segments: "/a/../b" splits into "", "a", ".." and is refused, while "a..b"
  // passes. The clamp to size() makes a missing slash the end of the last segment.
  while (start <= storagePath.size()) {
    const std::size_t end = std::min(storagePath.find('/', start), storagePath.size());
    if (storagePath.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}
}  // namespace

const char* ToString(CloudAnswer answer) {
  switch (answer) {
    case CloudAnswer::Ok: return "ok";
    case CloudAnswer::Fail: return "fail";
    case CloudAnswer::Never: return "never";
  }
  return "ok";
}

void LocalCloudStorageService::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  Later([done = std::move(done)] { done(DependencyStatus::Available); });
}

void LocalCloudStorageService::SignInAnonymously(std::function<void(bool)> done) {
  const bool online = engine::Engine::Current().network().reachable();
  if (answer_ == CloudAnswer::Never) {
    log_.push_back("sign-in unanswered");
    return;
  }
  const bool ok = answer_ == CloudAnswer::Ok && online;
  log_.push_back(std::string("sign-in ") + (ok ? "ok" : "failed"));
  Later([done = std::move(done), ok] { done(ok); });
}

void LocalCloudStorageService::Download(const std::string& storagePath, std::int64_t maxBytes,
                                        std::function<void(double, double)> progress,
                                        std::function<void(bool, std::string)> done) {
  if (answer_ == CloudAnswer::Never) {
    log_.push_back("download " + storagePath + " unanswered");
    return;
  }
  std::optional<std::string> bytes;
  const char* outcome = "failed";
  if (answer_ == CloudAnswer::Ok && engine::Engine::Current().network().reachable() && !folder_.empty() &&
      InsideFolder(storagePath)) {
    // A storage path starts with "/"; under the folder it is relative.
    bytes = engine::files::ReadFile(engine::files::Join(folder_, storagePath.substr(storagePath.find_first_not_of('/'))));
    if (!bytes) outcome = "missing";
    else if (static_cast<std::int64_t>(bytes->size()) > maxBytes) {
      // Dropping the bytes sends the result down the failure path below; a file of exactly
      // maxBytes is still accepted.
      bytes.reset();
      outcome = "too large";
    } else {
      outcome = "ok";
    }
  }
  log_.push_back("download " + storagePath + " " + outcome);
  if (!bytes) {
    Later([done = std::move(done)] { done(false, ""); });
    return;
  }
  // Taken before the bytes are moved into the action, which reports progress once, as complete,
  // ahead of done.
  const double total = static_cast<double>(bytes->size());
  Later([progress = std::move(progress), done = std::move(done), bytes = std::move(*bytes), total]() mutable {
    if (progress) progress(total, total);
    done(true, std::move(bytes));
  });
}

}  // namespace sdk
