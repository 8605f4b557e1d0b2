#include "sdk/local_notification_service.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/json_parse.h"
#include "engine/log.h"

namespace sdk {

std::string LocalNotificationService::Path() const { return engine::files::Join(folder_, kFileName); }

engine::Routine LocalNotificationService::Initialize(std::vector<NotificationChannel> channels) {
  co_await engine::NextFrame{};
  channels_ = std::move(channels);
  initialized_ = true;
}

std::optional<GameNotification> LocalNotificationService::CreateNotification() {
  if (!canCreate) return std::nullopt;
  return GameNotification{};
}

std::vector<GameNotification> LocalNotificationService::Scheduled() const {
  std::vector<GameNotification> list;
  if (folder_.empty()) return list;
  const auto text = engine::files::ReadFile(Path());
  if (!text) return list;
  const nlohmann::json doc = engine::ParseJson(*text);
  if (!doc.is_array()) {
    engine::Log::Warning("[Notifications] \"{}\" is unreadable; the schedule starts empty", Path());
    return list;
  }
  for (const auto& item : doc) {
    if (!item.is_object()) continue;
    GameNotification n;
    n.title = item.value("title", "");
    n.body = item.value("body", "");
    n.group = item.value("group", "");
    n.smallIcon = item.value("smallIcon", "");
    n.largeIcon = item.value("largeIcon", "");
    if (item.contains("badge") && item["badge"].is_number_integer()) n.badgeNumber = item["badge"].get<int>();
    n.deliveryUtcMicros = item.value("deliveryUtcMicros", std::int64_t{0});
    list.push_back(std::move(n));
  }
  return list;
}

void LocalNotificationService::Store(const std::vector<GameNotification>& list) const {
  if (folder_.empty()) return;
  nlohmann::json doc = nlohmann::json::array();
  for (const auto& n : list) {
    nlohmann::json item = {{"title", n.title},         {"body", n.body},
                           {"group", n.group},         {"smallIcon", n.smallIcon},
                           {"largeIcon", n.largeIcon}, {"deliveryUtcMicros", n.deliveryUtcMicros}};
    if (n.badgeNumber) item["badge"] = *n.badgeNumber;
    doc.push_back(std::move(item));
  }
  engine::files::WriteFileAtomic(Path(), doc.dump(1));
}

void LocalNotificationService::Schedule(const GameNotification& notification) {
  auto list = Scheduled();
  list.push_back(notification);
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a.deliveryUtcMicros < b.deliveryUtcMicros; });
  Store(list);
}

void LocalNotificationService::CancelGroup(const std::string& group) {
  auto list = Scheduled();
  const auto before = list.size();
  std::erase_if(list, [&](const GameNotification& n) { return n.group == group; });
  if (list.size() != before) Store(list);
}

}  // namespace sdk
