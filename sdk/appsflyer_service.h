#pragma once
// The first attribution service: in-app events by name with text values, the revenue of each ad
// impression, the purchase connector and the uninstall-tracking token.
#include <functional>
#include <map>
#include <string>

#include "sdk/event_log_file.h"
#include "sdk/service_frame_clock.h"

namespace sdk {

class AppsflyerService {
 public:
  virtual ~AppsflyerService() = default;
  // `onResponse` gets the status code of each answer of the service.
  virtual void Initialize(const std::string& devKey, const std::string& appId, std::function<void(int)> onResponse) = 0;
  virtual void SetCustomerUserId(const std::string& id) = 0;
  virtual void Start() = 0;
  virtual void StartAdRevenue() = 0;
  virtual void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) = 0;
  virtual void LogAdRevenue(const std::string& network, int mediationType, double revenue, const std::string& currency,
                            const std::map<std::string, std::string>& extra) = 0;
  // The purchase connector: options as the service numbers them (1 subscriptions, 2 in-app purchases).
  virtual void StartObservingTransactions(int autoLogOptions) = 0;
  virtual void StopObservingTransactions() = 0;
  virtual void UpdateUninstallToken(const std::string& token) = 0;
  virtual void Flush() {}
  virtual void Tick(ServiceFrameClock&) {}
};

// The stand-in the game uses by default: each call is a JSON line in "appsflyer-events.jsonl".
class LocalAppsflyerService : public AppsflyerService {
 public:
  explicit LocalAppsflyerService(std::string path) : file_(std::move(path)) {}

  void Initialize(const std::string& devKey, const std::string& appId, std::function<void(int)> onResponse) override;
  void SetCustomerUserId(const std::string& id) override;
  void Start() override;
  void StartAdRevenue() override;
  void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) override;
  void LogAdRevenue(const std::string& network, int mediationType, double revenue, const std::string& currency,
                    const std::map<std::string, std::string>& extra) override;
  void StartObservingTransactions(int autoLogOptions) override;
  void StopObservingTransactions() override;
  void UpdateUninstallToken(const std::string& token) override;
  void Flush() override { file_.Flush(); }
  void Tick(ServiceFrameClock& clock) override { FlushLogIfDue(file_, clock); }

 private:
  void Write(const char* kind, const std::string& name, const std::map<std::string, std::string>* values = nullptr);
  EventLogFile file_;
  std::function<void(int)> onResponse_;
  std::string line_;
};

// `{"a":"x"}` of a text map.
void AppendTextMapJson(std::string& out, const std::map<std::string, std::string>& values);

}  // namespace sdk
