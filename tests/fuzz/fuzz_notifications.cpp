// The notification stand-in's "notifications.json": any file reads (a broken entry skipped, a
// delivery time held to the calendar), scheduling one more keeps every entry that read, and what
// the stand-in writes it reads back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/files.h"
#include "sdk/local_notification_service.h"
#include "fuzz_support.h"

namespace {
// Compares the fields by value, since a notification that went through the file can only be
// recognised by its content.
bool Same(const sdk::GameNotification& a, const sdk::GameNotification& b) {
  return a.title == b.title && a.body == b.body && a.group == b.group && a.smallIcon == b.smallIcon &&
         a.largeIcon == b.largeIcon && a.badgeNumber == b.badgeNumber && a.deliveryUtcMicros == b.deliveryUtcMicros;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::SharedEngine();
  const std::string dir = fuzz::ScratchFolder("notifications");
  const std::string path = engine::files::Join(dir, sdk::LocalNotificationService::kFileName);
  // The file has to be in place before the service is built on the folder, so that the input is
  // what it finds there.
  engine::files::WriteFileAtomic(path, std::string(reinterpret_cast<const char*>(data), size));

  sdk::LocalNotificationService layer(dir);
  const auto read = layer.Scheduled();
  for (const auto& n : read)
    fuzz::Check(n.deliveryUtcMicros >= engine::kMinUtcMicros && n.deliveryUtcMicros <= engine::kMaxUtcMicros,
                "delivery times are held to the calendar");

  sdk::GameNotification added{"fuzz", "body", "fuzz-group", "", "", 2, 1'700'000'000'000'000};
  layer.Schedule(added);
  const auto after = layer.Scheduled();
  // The count catches a lost duplicate, which the search below cannot: two equal entries would
  // both match a single survivor.
  fuzz::Check(after.size() == read.size() + 1, "scheduling keeps every entry that read");
  for (const auto& n : read)
    fuzz::Check(std::any_of(after.begin(), after.end(), [&](const auto& m) { return Same(n, m); }), "each entry is kept");
  fuzz::Check(std::is_sorted(after.begin(), after.end(),
                             [](const auto& a, const auto& b) { return a.deliveryUtcMicros < b.deliveryUtcMicros; }),
              "the schedule is in delivery order");

  // Kept before CancelGroup, which changes the schedule; the last check puts this text back.
  const std::string written = *engine::files::ReadFile(path);
  layer.CancelGroup("fuzz-group");
  const auto cancelled = layer.Scheduled();
  // At most, not equal, because the input may hold entries of "fuzz-group" itself. With 3 read and
  // one of them in the group, 4 are scheduled and 2 remain.
  fuzz::Check(cancelled.size() <= read.size(), "a withdrawn group leaves");
  fuzz::Check(std::none_of(cancelled.begin(), cancelled.end(), [](const auto& n) { return n.group == "fuzz-group"; }),
              "nothing of the group stays");
  engine::files::WriteFileAtomic(path, written);
  // This passes only if Scheduled takes its list from the file: the service has just cancelled the
  // group, so a list held in memory would be shorter than the one before the cancel. Entries are
  // compared position by position, so their order must survive too.
  const auto again = layer.Scheduled();
  fuzz::Check(again.size() == after.size() &&
                  std::equal(again.begin(), again.end(), after.begin(), [](const auto& a, const auto& b) { return Same(a, b); }),
              "what the stand-in writes it reads back the same");
  return 0;
}
