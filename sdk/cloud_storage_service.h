#pragma once
// Cloud storage behind an anonymous sign-in: a readiness check, the sign-in, and the download
// of one stored object into memory with progress notices. Answers arrive on the main thread in
// a later frame, as the real clients' results do once handed to the main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sdk/remote_config_service.h"

namespace sdk {

class CloudStorageService {
 public:
  virtual ~CloudStorageService() = default;
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
  virtual void SignInAnonymously(std::function<void(bool signedIn)> done) = 0;
  // The whole object at `storagePath` ("/configs/v2.bundle"); fails when it is missing or larger
  // than `maxBytes`. `progress` gets (bytes transferred, total bytes).
  virtual void Download(const std::string& storagePath, std::int64_t maxBytes,
                        std::function<void(double, double)> progress,
                        std::function<void(bool ok, std::string bytes)> done) = 0;
};

// How the stand-in answers its next sign-ins and transfers (the driver's `bundles`).
enum class CloudAnswer { Ok, Fail, Never };
const char* ToString(CloudAnswer answer);

// The stand-in the game uses by default: stored objects are the files under a local folder
// (the driver's --bundles DIR); with no folder every object is missing. Without a network
// connection the sign-in fails.
class LocalCloudStorageService : public CloudStorageService {
 public:
  explicit LocalCloudStorageService(std::string folder) : folder_(std::move(folder)) {}

  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
  void SignInAnonymously(std::function<void(bool)> done) override;
  void Download(const std::string& storagePath, std::int64_t maxBytes, std::function<void(double, double)> progress,
                std::function<void(bool, std::string)> done) override;

  void SetAnswer(CloudAnswer answer) { answer_ = answer; }
  CloudAnswer answer() const { return answer_; }
  const std::string& folder() const { return folder_; }
  // What was asked, in order: "sign-in ok", "download /configs/v2.bundle ok" ...
  const std::vector<std::string>& log() const { return log_; }

 private:
  std::string folder_;
  CloudAnswer answer_ = CloudAnswer::Ok;
  std::vector<std::string> log_;
};

}  // namespace sdk
