#pragma once
// The analytics service with its crash reporter: events with ordered, typed parameters, user
// properties and the user id.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "sdk/event_log_file.h"
#include "sdk/service_frame_clock.h"

namespace sdk {

struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, std::int64_t, double> value;
};
using AnalyticsParameters = std::vector<AnalyticsParameter>;

// The value as text: the text itself, or the number as the events file writes it.
std::string ParameterText(const AnalyticsParameter& parameter);

// `{"a":"x","b":2}` in the parameters' order (a repeated name is written twice, as it was sent).
void AppendParametersJson(std::string& out, const AnalyticsParameters& parameters);

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void LogEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void SetUserId(const std::string& id) = 0;
  // The crash reporter beside it.
  virtual void SetCrashUserId(const std::string& id) = 0;
  virtual void SetCrashCustomKey(const std::string& key, const std::string& value) = 0;
  virtual void CrashLog(const std::string& line) = 0;
  // Writes what waits in a buffer (pause, quit).
  virtual void Flush() {}
  // Lets a buffer that has waited long enough be written (called every frame).
  virtual void Tick(ServiceFrameClock&) {}
};

// The stand-in the game uses by default: every call becomes one JSON line with a UTC timestamp
// in its events file ("analytics-events.jsonl" in the writable folder).
class LocalAnalyticsService : public AnalyticsService {
 public:
  explicit LocalAnalyticsService(std::string path) : file_(std::move(path)) {}

  void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void SetUserId(const std::string& id) override;
  void SetCrashUserId(const std::string& id) override;
  void SetCrashCustomKey(const std::string& key, const std::string& value) override;
  void CrashLog(const std::string& line) override;
  void Flush() override { file_.Flush(); }
  void Tick(ServiceFrameClock& clock) override { FlushLogIfDue(file_, clock); }

  EventLogFile& file() { return file_; }

 private:
  void Write(const char* kind, const std::string& name, const std::string* value, const AnalyticsParameters* parameters);
  EventLogFile file_;
  std::string line_;
};


}  // namespace sdk
