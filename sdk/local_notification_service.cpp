/*
 * Keeps scheduled notifications as a JSON array on disk and holds no copy in memory. Scheduling
 * and cancelling each read the whole list, change it and write it back, so the file is the only
 * state to keep consistent. With an empty folder nothing is read or written, and the schedule is
 * empty.
 */
#include "sdk/local_notification_service.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/clock.h"
#include "engine/files.h"
#include "engine/json_fields.h"
#include "engine/json_parse.h"
#include "engine/log.h"

namespace sdk {

std::string LocalNotificationService::Path() const { return engine::files::Join(folder_, kFileName); }

engine::Routine LocalNotificationService::Initialize(std::vector<NotificationChannel> channels) {
  // The coroutine owns channels by value, so the list survives this wait. Initialized stays false
  // until the next frame.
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
  // Such a file is left alone here, but the next Schedule replaces it with a list holding just the
  // new notification.
  if (!doc.is_array()) {
    engine::Log::Warning("[Notifications] \"{}\" is unreadable; the schedule starts empty", Path());
    return list;
  }
  for (std::size_t i = 0; i < doc.size(); ++i) {
    GameNotification n;
    int badge = 0;
    bool hasBadge = false;
    engine::JsonFields f(doc[i]);
    f.Text("title", n.title)
        .Text("body", n.body)
        .Text("group", n.group)
        .Text("smallIcon", n.smallIcon)
        .Text("largeIcon", n.largeIcon)
        .Integer("deliveryUtcMicros", n.deliveryUtcMicros, engine::kMinUtcMicros, engine::kMaxUtcMicros);
    // The badge is optional, so it is read only when present; an entry without one keeps no badge,
    // which differs from a badge of 0.
    if (f.ok() && doc[i].contains("badge")) {
      f.Integer("badge", badge, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
      hasBadge = true;
    }
    if (!f.ok()) {
      // A pause rewrites the schedule, so a broken entry would be gone then anyway.
      engine::Log::Warning("[Notifications] \"{}\": notification {} skipped ({})", Path(), i, f.error());
      continue;
    }
    if (!f.adjusted().empty())
      engine::Log::Warning("[Notifications] \"{}\": notification {} held out of range: {}", Path(), i, f.adjusted());
    if (hasBadge) n.badgeNumber = badge;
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
    // Leaving the key out when there is no badge lets Scheduled restore that absence.
    if (n.badgeNumber) item["badge"] = *n.badgeNumber;
    doc.push_back(std::move(item));
  }
  engine::files::WriteFileAtomic(Path(), doc.dump(1));
}

void LocalNotificationService::Schedule(const GameNotification& notification) {
  auto list = Scheduled();
  list.push_back(notification);
  // Stable, so notifications due at the same moment keep the order they were scheduled in: with
  // 100 and 300 stored, a new 100 lands between them.
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a.deliveryUtcMicros < b.deliveryUtcMicros; });
  Store(list);
}

void LocalNotificationService::CancelGroup(const std::string& group) {
  auto list = Scheduled();
  const auto before = list.size();
  std::erase_if(list, [&](const GameNotification& n) { return n.group == group; });
  // The file is rewritten only when something was removed, so cancelling an unknown group does not
  // touch it.
  if (list.size() != before) Store(list);
}

}  // namespace sdk
