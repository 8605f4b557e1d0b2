#pragma once
// Network time, so the daily features do not follow a changed device clock. The time comes from
// the launcher's time server (LaunchOptions::timeServer; the local stand-in by default), asked
// asynchronously with a short time-out; nothing ever waits a frame on it. The last answer is
// kept as an offset from the device clock.
//
// Settings: the settings asset "Settings/NetworkTime" ("timeoutSeconds", "refreshSeconds"), the
// time-out overridden by the settings-store key "TimeSync_timeout". Which server is asked is
// never a stored setting.
#include <functional>
#include <optional>

#include "core/date_time.h"

class TimeSync {
 public:
  using Callback = std::function<void(DateTime)>;

  // Never waits: the device's UTC now moved by the last known network offset, as local time.
  // The minimum date without a connection or while no network time is known (callers then skip
  // their day-change tests, or use the device clock when they know they are offline). Starts a
  // refresh in the background when the offset is old.
  static DateTime GetOnlineTime();
  // The network time when connected and known, else the device's local time: what the daily
  // features count days with, so a failed read never stands for a date.
  static DateTime GetOnlineTimeOrLocal();
  // Asks the server; `done` gets the network time as local time, or the minimum date after a
  // failure or the time-out. Without a connection `done` runs at once with the minimum date.
  // Requests made while one is in flight share its answer.
  static void RequestOnlineTime(Callback done = {});

  static bool HasOnlineTime();
  // Network time minus device time, when known.
  static std::optional<TimeSpan> LastKnownOffset();
  static bool IsRequestPending();
  // Forgets the offset (the device clock may have changed while the application was away).
  static void Invalidate();

  static constexpr const char* kTimeoutKey = "TimeSync_timeout";
  static constexpr const char* kSettingsAsset = "Settings/NetworkTime";
};
