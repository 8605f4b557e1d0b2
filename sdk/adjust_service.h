#pragma once
// The second attribution service: events by a six-character token, with callback and partner
// parameters, and the device's push token.
#include <string>
#include <utility>
#include <vector>

#include "sdk/event_log_file.h"
#include "sdk/service_frame_clock.h"

namespace sdk {

enum class AdjustEnvironment { Sandbox = 0, Production = 1 };
enum class AdjustLogLevel { Verbose = 1, Debug = 2, Info = 3, Warn = 4, Error = 5, Assert = 6, Suppress = 7 };

using TextPairs = std::vector<std::pair<std::string, std::string>>;

class AdjustService {
 public:
  virtual ~AdjustService() = default;
  virtual void Start(const std::string& appToken, AdjustEnvironment environment, AdjustLogLevel logLevel) = 0;
  virtual void TrackEvent(const std::string& token, const TextPairs& callbackParameters,
                          const TextPairs& partnerParameters) = 0;
  virtual void SetDeviceToken(const std::string& token) = 0;
  virtual void Flush() {}
  virtual void Tick(ServiceFrameClock&) {}
};

// The stand-in the game uses by default: each call is a JSON line in "adjust-events.jsonl".
class LocalAdjustService : public AdjustService {
 public:
  explicit LocalAdjustService(std::string path) : file_(std::move(path)) {}

  void Start(const std::string& appToken, AdjustEnvironment environment, AdjustLogLevel logLevel) override;
  void TrackEvent(const std::string& token, const TextPairs& callbackParameters,
                  const TextPairs& partnerParameters) override;
  void SetDeviceToken(const std::string& token) override;
  void Flush() override { file_.Flush(); }
  void Tick(ServiceFrameClock& clock) override { FlushLogIfDue(file_, clock); }

 private:
  EventLogFile file_;
  std::string line_;
};

}  // namespace sdk
