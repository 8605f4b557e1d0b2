/*
 * Records attribution calls as JSON lines in a local file. Each method takes the clock once, opens
 * a line with that time and its event kind, appends the kind's value and further fields, closes
 * the brace and passes the line to the file with the same time. The methods share line_ as their
 * buffer, so calls must not overlap.
 */
#include "sdk/adjust_service.h"

#include "sdk/analytics_service.h"

namespace sdk {

namespace {
// Keeps the order of the pairs and writes a repeated key again; no pairs give {}.
void AppendPairsJson(std::string& out, const TextPairs& pairs) {
  out.push_back('{');
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (i) out.push_back(',');
    AppendJsonString(out, pairs[i].first);
    out.push_back(':');
    AppendJsonString(out, pairs[i].second);
  }
  out.push_back('}');
}
}  // namespace

void LocalAdjustService::Start(const std::string& /*appToken*/, AdjustEnvironment environment, AdjustLogLevel logLevel) {
  const std::int64_t now = ServiceClockMicros();
  BeginEventLine(line_, now, "start");
  // The two names are fixed and need no escaping, so the quotes are written by hand. Sandbox with
  // Info adds "sandbox","log_level":3 and the closing brace.
  line_.push_back('"');
  line_.append(environment == AdjustEnvironment::Production ? "production" : "sandbox");
  line_.append("\",\"log_level\":");
  AppendJsonNumber(line_, static_cast<std::int64_t>(logLevel));
  line_.push_back('}');
  file_.Append(line_, now);
}

void LocalAdjustService::TrackEvent(const std::string& token, const TextPairs& callbackParameters,
                                    const TextPairs& partnerParameters) {
  const std::int64_t now = ServiceClockMicros();
  BeginEventLine(line_, now, "event_token");
  AppendJsonString(line_, token);
  line_.append(",\"callback_parameters\":");
  AppendPairsJson(line_, callbackParameters);
  line_.append(",\"partner_parameters\":");
  AppendPairsJson(line_, partnerParameters);
  line_.push_back('}');
  file_.Append(line_, now);
}

void LocalAdjustService::SetDeviceToken(const std::string& token) {
  const std::int64_t now = ServiceClockMicros();
  BeginEventLine(line_, now, "device_token");
  AppendJsonString(line_, token);
  line_.push_back('}');
  file_.Append(line_, now);
}


}  // namespace sdk
