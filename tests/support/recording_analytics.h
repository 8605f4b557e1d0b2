#pragma once
// A recording fake of the analytics service, the two attribution services and push messaging:
// every call is kept in order as (service, call, name, parameters as text). A service can be
// told to fail its start.
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "sdk/adjust_service.h"
#include "sdk/analytics_service.h"
#include "sdk/appsflyer_service.h"
#include "sdk/messaging_service.h"

struct RecordedCall {
  std::string service;  // "analytics", "appsflyer", "adjust"
  std::string call;     // "event", "user_property", "start", ...
  std::string name;
  std::vector<std::pair<std::string, std::string>> parameters;
  std::string Text(const std::string& parameter) const {
    for (const auto& [k, v] : parameters)
      if (k == parameter) return v;
    return {};
  }
};

class RecordingAnalytics {
 public:
  RecordingAnalytics();
  std::vector<RecordedCall> calls;
  bool appsflyerStartThrows = false;
  std::string pushToken = "push-token-1";

  std::shared_ptr<sdk::AnalyticsService> analytics;
  std::shared_ptr<sdk::AppsflyerService> appsflyer;
  std::shared_ptr<sdk::AdjustService> adjust;
  std::shared_ptr<sdk::MessagingService> messaging;

  // The calls of one service (and one kind of call, when given), in order.
  std::vector<RecordedCall> Of(const std::string& service, const std::string& call = "") const;
  // Names of the analytics service's events, in order.
  std::vector<std::string> EventNames() const;
};
