#pragma once
// A button's "something new behind it" dot of one NotificationType. Whether the dot is pending is
// saved with the player state; four types recompute it from the game every half second while the
// button is on screen. A click clears it (the money tab's excepted).
#include "core/notification_type.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"

class NotificationButton : public engine::Component {
 public:
  static constexpr float kPollSeconds = 0.5f;

  // Set with the template.
  engine::Ref<engine::GameObject> notiDot;
  NotificationType notiType = NotificationType::None;

  void SetNotificationByType();
  void TriggerAutoCheckNotification();
  void BtnOnClick();
  // The polled types' value now; none for a type that is not polled.
  static bool IsPolledType(NotificationType type);
  static bool PolledValue(NotificationType type);

 protected:
  void OnEnable() override;

 private:
  engine::Routine C_Poll();
  void ShowDot(bool on);
  engine::RoutineId _checkNoti;
};
