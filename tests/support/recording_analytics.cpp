/*
 * Stands in for four services and writes what the game tells them into one shared list, so a test
 * can check the order across services as well as within one. Each fake holds a reference to the
 * RecordingAnalytics that made it and appends to its `calls`; messaging instead hands out the push
 * token. Tests then read the list directly or through the filters at the end.
 */
#include "support/recording_analytics.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;


// Parameter values are kept as the text sdk::ParameterText gives, so tests compare strings
// whatever the parameter's type.
class Analytics : public sdk::AnalyticsService {
 public:
  explicit Analytics(RecordingAnalytics& r) : r_(r) {}
  void LogEvent(const std::string& name, const sdk::AnalyticsParameters& parameters) override {
    Pairs p;
    for (const auto& x : parameters) p.emplace_back(x.name, sdk::ParameterText(x));
    r_.calls.push_back({"analytics", "event", name, std::move(p)});
  }
  void SetUserProperty(const std::string& name, const std::string& value) override {
    r_.calls.push_back({"analytics", "user_property", name, {{"value", value}}});
  }
  void SetUserId(const std::string& id) override { r_.calls.push_back({"analytics", "user_id", id, {}}); }
  void SetCrashUserId(const std::string& id) override { r_.calls.push_back({"analytics", "crash_user_id", id, {}}); }
  void SetCrashCustomKey(const std::string& key, const std::string& value) override {
    r_.calls.push_back({"analytics", "crash_key", key, {{"value", value}}});
  }
  void CrashLog(const std::string& line) override { r_.calls.push_back({"analytics", "crash_log", line, {}}); }

 private:
  RecordingAnalytics& r_;
};

class Appsflyer : public sdk::AppsflyerService {
 public:
  explicit Appsflyer(RecordingAnalytics& r) : r_(r) {}
  // Of the arguments only the app id is kept, and the callback is not called.
  void Initialize(const std::string&, const std::string& appId, std::function<void(int)>) override {
    r_.calls.push_back({"appsflyer", "initialize", appId, {}});
  }
  void SetCustomerUserId(const std::string& id) override { r_.calls.push_back({"appsflyer", "customer_user_id", id, {}}); }
  void Start() override {
    // Thrown before the call is recorded, so a failed start leaves no "start" entry in the list.
    if (r_.appsflyerStartThrows) throw std::runtime_error("no answer");
    r_.calls.push_back({"appsflyer", "start", "", {}});
  }
  void StartAdRevenue() override { r_.calls.push_back({"appsflyer", "start_ad_revenue", "", {}}); }
  void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) override {
    r_.calls.push_back({"appsflyer", "event", name, Pairs(values.begin(), values.end())});
  }
  // The amount itself is not recorded. The extra values come first, in key order, then the two
  // fixed ones; RecordedCall::Text returns the first match, so an extra value named "mediation"
  // would hide the one added here.
  void LogAdRevenue(const std::string& network, int mediationType, double, const std::string& currency,
                    const std::map<std::string, std::string>& extra) override {
    Pairs p(extra.begin(), extra.end());
    p.emplace_back("mediation", std::to_string(mediationType));
    p.emplace_back("currency_code", currency);
    r_.calls.push_back({"appsflyer", "ad_revenue", network, std::move(p)});
  }
  void StartObservingTransactions(int options) override {
    r_.calls.push_back({"appsflyer", "observe", std::to_string(options), {}});
  }
  void StopObservingTransactions() override { r_.calls.push_back({"appsflyer", "stop_observing", "", {}}); }
  void UpdateUninstallToken(const std::string& token) override {
    r_.calls.push_back({"appsflyer", "uninstall_token", token, {}});
  }

 private:
  RecordingAnalytics& r_;
};

class Adjust : public sdk::AdjustService {
 public:
  explicit Adjust(RecordingAnalytics& r) : r_(r) {}
  void Start(const std::string& appToken, sdk::AdjustEnvironment, sdk::AdjustLogLevel) override {
    r_.calls.push_back({"adjust", "start", appToken, {}});
  }
  void TrackEvent(const std::string& token, const sdk::TextPairs& callback, const sdk::TextPairs& partner) override {
    Pairs p = callback;
    // The prefix keeps the two lists apart in one: a callback pair k=1 and a partner pair k=2
    // become "k"=1 and "partner:k"=2.
    for (const auto& [k, v] : partner) p.emplace_back("partner:" + k, v);
    r_.calls.push_back({"adjust", "event", token, std::move(p)});
  }
  void SetDeviceToken(const std::string& token) override { r_.calls.push_back({"adjust", "device_token", token, {}}); }

 private:
  RecordingAnalytics& r_;
};

class Messaging : public sdk::MessagingService {
 public:
  explicit Messaging(RecordingAnalytics& r) : r_(r) {}
  // Answers at once, inside the call: first the caller's callback, then the TokenReceived event,
  // both with the same token. The token is read at each call, so a test can change pushToken
  // beforehand. Nothing is added to `calls`.
  void GetToken(std::function<void(const std::string&)> done) override {
    if (done) done(r_.pushToken);
    TokenReceived.Invoke(r_.pushToken);
  }

 private:
  RecordingAnalytics& r_;
};

}  // namespace

// The fakes refer back to this object, so it must stay alive and in place for as long as the game
// may use one of the shared pointers.
RecordingAnalytics::RecordingAnalytics()
    : analytics(std::make_shared<Analytics>(*this)),
      appsflyer(std::make_shared<Appsflyer>(*this)),
      adjust(std::make_shared<Adjust>(*this)),
      messaging(std::make_shared<Messaging>(*this)) {}

// An empty `call` matches every kind of call of the service. The result is a copy, so calls made
// later do not appear in it.
std::vector<RecordedCall> RecordingAnalytics::Of(const std::string& service, const std::string& call) const {
  std::vector<RecordedCall> out;
  for (const auto& c : calls)
    if (c.service == service && (call.empty() || c.call == call)) out.push_back(c);
  return out;
}

std::vector<std::string> RecordingAnalytics::EventNames() const {
  std::vector<std::string> out;
  // The service is checked too, because the "appsflyer" and "adjust" fakes also record calls named
  // "event".
  for (const auto& c : calls)
    if (c.service == "analytics" && c.call == "event") out.push_back(c.name);
  return out;
}
