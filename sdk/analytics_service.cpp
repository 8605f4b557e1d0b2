/*
 * Turns analytics and crash reporter calls into JSON lines in one local file. The public methods
 * differ only in the kind and the optional parts they pass to Write, which builds the line in the
 * shared buffer line_ and appends it. Because of that buffer, calls must not overlap.
 */
#include "sdk/analytics_service.h"


namespace sdk {

// Text comes back unquoted and unescaped, unlike in AppendParametersJson; numbers use the same
// formatter there and here.
std::string ParameterText(const AnalyticsParameter& p) {
  if (const auto* s = std::get_if<std::string>(&p.value)) return *s;
  std::string out;
  if (const auto* i = std::get_if<std::int64_t>(&p.value))
    AppendJsonNumber(out, *i);
  else
    AppendJsonNumber(out, std::get<double>(p.value));
  return out;
}

void AppendParametersJson(std::string& out, const AnalyticsParameters& parameters) {
  out.push_back('{');
  bool first = true;
  for (const AnalyticsParameter& p : parameters) {
    if (!first) out.push_back(',');
    first = false;
    AppendJsonString(out, p.name);
    out.push_back(':');
    // The variant has three alternatives, so what is neither text nor integer must be a double and
    // the last get finds it.
    if (const auto* s = std::get_if<std::string>(&p.value))
      AppendJsonString(out, *s);
    else if (const auto* i = std::get_if<std::int64_t>(&p.value))
      AppendJsonNumber(out, *i);
    else
      AppendJsonNumber(out, std::get<double>(p.value));
  }
  out.push_back('}');
}

// A null value or parameters leaves its key out. An empty parameter list is not null and still
// writes "parameters":{}. SetUserProperty("a", "b") appends "a","value":"b" and the closing brace.
void LocalAnalyticsService::Write(const char* kind, const std::string& name, const std::string* value,
                                  const AnalyticsParameters* parameters) {
  const std::int64_t now = ServiceClockMicros();
  BeginEventLine(line_, now, kind);
  AppendJsonString(line_, name);
  if (value) {
    line_.append(",\"value\":");
    AppendJsonString(line_, *value);
  }
  if (parameters) {
    line_.append(",\"parameters\":");
    AppendParametersJson(line_, *parameters);
  }
  line_.push_back('}');
  file_.Append(line_, now);
}

void LocalAnalyticsService::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
  Write("event", name, nullptr, &parameters);
}
void LocalAnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
  Write("user_property", name, &value, nullptr);
}
void LocalAnalyticsService::SetUserId(const std::string& id) { Write("user_id", id, nullptr, nullptr); }
void LocalAnalyticsService::SetCrashUserId(const std::string& id) { Write("crash_user_id", id, nullptr, nullptr); }
void LocalAnalyticsService::SetCrashCustomKey(const std::string& key, const std::string& value) {
  Write("crash_key", key, &value, nullptr);
}
void LocalAnalyticsService::CrashLog(const std::string& line) { Write("crash_log", line, nullptr, nullptr); }

}  // namespace sdk
