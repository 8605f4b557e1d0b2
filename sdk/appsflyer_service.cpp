/*
 * Writes attribution calls as JSON lines to a local file and answers the start call itself. Nearly
 * everything goes through Write, which builds the line in the shared buffer line_, so calls must
 * not overlap. Initialize stores the response callback that Start uses, so it has to come first if
 * the caller wants an answer.
 */
#include "sdk/appsflyer_service.h"

#include "sdk/analytics_service.h"

namespace sdk {

// A std::map iterates in key order, so the output is sorted by key and has no repeated names.
void AppendTextMapJson(std::string& out, const std::map<std::string, std::string>& values) {
  out.push_back('{');
  bool first = true;
  for (const auto& [k, v] : values) {
    if (!first) out.push_back(',');
    first = false;
    AppendJsonString(out, k);
    out.push_back(':');
    AppendJsonString(out, v);
  }
  out.push_back('}');
}

// Null values leave the "values" key out, while an empty map still writes {}.
void LocalAppsflyerService::Write(const char* kind, const std::string& name,
                                  const std::map<std::string, std::string>* values) {
  const std::int64_t now = ServiceClockMicros();
  BeginEventLine(line_, now, kind);
  AppendJsonString(line_, name);
  if (values) {
    line_.append(",\"values\":");
    AppendTextMapJson(line_, *values);
  }
  line_.push_back('}');
  file_.Append(line_, now);
}

void LocalAppsflyerService::Initialize(const std::string& /*devKey*/, const std::string& appId,
                                       std::function<void(int)> onResponse) {
  onResponse_ = std::move(onResponse);
  // The key is a secret of the account: it is not written down.
  Write("initialize", appId);
}
void LocalAppsflyerService::SetCustomerUserId(const std::string& id) { Write("customer_user_id", id); }
void LocalAppsflyerService::Start() {
  Write("start", "");
  // The answer comes synchronously, before Start returns, and is repeated at each Start. Without a
  // stored callback only the line is written.
  if (onResponse_) onResponse_(200);
}
void LocalAppsflyerService::StartAdRevenue() { Write("start_ad_revenue", ""); }
void LocalAppsflyerService::SendEvent(const std::string& name, const std::map<std::string, std::string>& values) {
  Write("event", name, &values);
}
void LocalAppsflyerService::LogAdRevenue(const std::string& network, int mediationType, double revenue,
                                         const std::string& currency, const std::map<std::string, std::string>& extra) {
  // Works on a copy so that the caller's map stays unchanged. The fixed keys are assigned
  // afterwards and win over equal names in extra: a "currency" given there is replaced by the
  // argument.
  std::map<std::string, std::string> values = extra;
  values["monetization_network"] = network;
  values["mediation_network"] = std::to_string(mediationType);
  std::string r;
  // The map holds text, so the revenue is formatted as a number first and then appears in the file
  // as a quoted string.
  AppendJsonNumber(r, revenue);
  values["revenue"] = r;
  values["currency"] = currency;
  Write("ad_revenue", network, &values);
}
void LocalAppsflyerService::StartObservingTransactions(int autoLogOptions) {
  // The options are logged as text in the name position, so 3 is written as "3".
  Write("observe_transactions", std::to_string(autoLogOptions));
}
void LocalAppsflyerService::StopObservingTransactions() { Write("stop_observing_transactions", ""); }
void LocalAppsflyerService::UpdateUninstallToken(const std::string& token) { Write("uninstall_token", token); }

}  // namespace sdk
