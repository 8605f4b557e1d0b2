#pragma once
// The device's local notifications: channels, a frame-stepped initialisation, notifications
// created, filled and scheduled for a moment, and withdrawn by group.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/routine.h"

namespace sdk {

struct NotificationChannel {
  std::string id, name, description;
};

struct GameNotification {
  std::string title, body, group, smallIcon, largeIcon;
  std::optional<int> badgeNumber;
  std::int64_t deliveryUtcMicros = 0;  // on the device clock
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;
  // Run by a component; the layer is ready once it ends.
  virtual engine::Routine Initialize(std::vector<NotificationChannel> channels) = 0;
  virtual bool Initialized() const = 0;
  // A new notification to fill in, or nothing when the layer cannot make one.
  virtual std::optional<GameNotification> CreateNotification() = 0;
  virtual void Schedule(const GameNotification& notification) = 0;
  // Withdraws every pending notification of the group.
  virtual void CancelGroup(const std::string& group) = 0;
};

// The stand-in the game uses by default: the schedule is kept in "notifications.json" in the
// data folder, so it outlives the run as the phone's would; the driver's `notifications` lists it.
class LocalNotificationService : public NotificationService {
 public:
  static constexpr const char* kFileName = "notifications.json";

  explicit LocalNotificationService(std::string dataFolder) : folder_(std::move(dataFolder)) {}

  engine::Routine Initialize(std::vector<NotificationChannel> channels) override;
  bool Initialized() const override { return initialized_; }
  std::optional<GameNotification> CreateNotification() override;
  void Schedule(const GameNotification& notification) override;
  void CancelGroup(const std::string& group) override;

  // The schedule on disk, in delivery order; an unreadable file reads as empty, a broken entry is
  // skipped with a log line.
  std::vector<GameNotification> Scheduled() const;
  const std::vector<NotificationChannel>& channels() const { return channels_; }
  // Later answers: false makes CreateNotification give nothing.
  bool canCreate = true;

 private:
  void Store(const std::vector<GameNotification>& list) const;
  std::string Path() const;
  std::string folder_;
  std::vector<NotificationChannel> channels_;
  bool initialized_ = false;
};

}  // namespace sdk
