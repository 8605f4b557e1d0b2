#include "core/time_sync.h"

#include <array>
#include <cctype>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/format_utils.h"
#include "core/network_utils.h"
#include "engine/engine.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "engine/time.h"

namespace {

struct NetworkTimeSettings {
  std::string url = "https://www.google.com";
  double timeoutSeconds = 3;
  double refreshSeconds = 300;
};

NetworkTimeSettings ReadSettings() {
  auto& engine = engine::Engine::Current();
  NetworkTimeSettings s;
  if (auto text = engine.resources().LoadText(TimeSync::kSettingsAsset)) {
    const auto doc = engine::ParseJson(*text);
    if (doc.is_object()) {
      if (doc.contains("url") && doc["url"].is_string()) s.url = doc["url"].get<std::string>();
      if (doc.contains("timeoutSeconds") && doc["timeoutSeconds"].is_number()) s.timeoutSeconds = doc["timeoutSeconds"].get<double>();
      if (doc.contains("refreshSeconds") && doc["refreshSeconds"].is_number()) s.refreshSeconds = doc["refreshSeconds"].get<double>();
    } else {
      engine::Log::Warning("[TimeSync] The settings asset '{}' is not a JSON object; using defaults", TimeSync::kSettingsAsset);
    }
  }
  auto& store = engine.settings();
  if (store.HasKey(TimeSync::kUrlKey) && !store.GetString(TimeSync::kUrlKey).empty()) s.url = store.GetString(TimeSync::kUrlKey);
  if (store.HasKey(TimeSync::kTimeoutKey)) s.timeoutSeconds = store.GetFloat(TimeSync::kTimeoutKey, static_cast<float>(s.timeoutSeconds));
  if (!(s.timeoutSeconds > 0) || s.timeoutSeconds > 30) s.timeoutSeconds = 3;
  return s;
}

// The clock's state lives on a hidden persistent object, so it ends with its engine.
class NetworkClock : public engine::Component {
 public:
  std::optional<TimeSpan> offset;
  double syncedAt = 0;        // unscaled time of the last answer
  double refreshSeconds = 300;
  bool pending = false;
  double deadline = 0;        // unscaled time after which a pending request counts as failed
  std::uint64_t generation = 0;
  std::vector<TimeSync::Callback> waiting;

  void Finish(std::optional<DateTime> utc) {
    pending = false;
    ++generation;  // a late answer to this request is ignored
    DateTime local = DateTime::MinValue();
    if (utc) {
      offset = *utc - DateTime::UtcNow();
      syncedAt = engine::Time::unscaledTime();
      local = utc->ToLocalTime();
    }
    std::vector<TimeSync::Callback> callbacks;
    callbacks.swap(waiting);
    for (auto& cb : callbacks)
      if (cb) cb(local);
  }

 protected:
  void Update() override {
    // The web client bounds the request itself; this also covers a client that never answers.
    if (pending && engine::Time::unscaledTime() > deadline) {
      engine::Log::Warning("[TimeSync] No answer within the time-out");
      Finish(std::nullopt);
    }
  }
  void OnApplicationPause(bool paused) override {
    if (paused) return;
    TimeSync::Invalidate();
    if (NetworkUtils::HasConnection()) TimeSync::RequestOnlineTime();
  }
};

engine::Ref<NetworkClock> g_clock;

NetworkClock* Clock(bool create) {
  if (NetworkClock* c = g_clock.Get()) return c;
  if (!create || !engine::Engine::CurrentOrNull()) return nullptr;
  auto* go = engine::GameObject::Create("TimeSync");
  engine::DontDestroyOnLoad(go);
  g_clock = engine::Ref<NetworkClock>(go->AddComponent<NetworkClock>());
  return g_clock.Get();
}

int MonthIndex(std::string_view token) {
  static constexpr std::array<const char*, 12> kMonths{"jan", "feb", "mar", "apr", "may", "jun",
                                                        "jul", "aug", "sep", "oct", "nov", "dec"};
  if (token.size() < 3) return 0;
  std::string lower;
  for (char c : token.substr(0, 3)) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  for (std::size_t i = 0; i < kMonths.size(); ++i)
    if (lower == kMonths[i]) return static_cast<int>(i) + 1;
  return 0;
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}
}  // namespace

std::optional<DateTime> TimeSync::ParseHttpDate(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const bool sep = i == text.size() || text[i] == ' ' || text[i] == ',' || text[i] == '-' || text[i] == '\t';
    if (!sep) continue;
    if (i > start) tokens.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  int year = -1, month = 0, day = -1, hour = -1, minute = -1, second = -1;
  bool zone = false;
  for (std::string_view t : tokens) {
    if (t.find(':') != std::string_view::npos) {
      if (t.size() != 8 || t[2] != ':' || t[5] != ':' || !AllDigits(t.substr(0, 2)) || !AllDigits(t.substr(3, 2)) ||
          !AllDigits(t.substr(6, 2)))
        return std::nullopt;
      FormatUtils::TryParseInt(t.substr(0, 2), hour);
      FormatUtils::TryParseInt(t.substr(3, 2), minute);
      FormatUtils::TryParseInt(t.substr(6, 2), second);
    } else if (AllDigits(t)) {
      int n = 0;
      FormatUtils::TryParseInt(t, n);
      if (t.size() == 4) {
        year = n;
      } else if (day < 0 && t.size() <= 2) {
        day = n;
      } else if (t.size() == 2) {
        year = n < 70 ? 2000 + n : 1900 + n;  // RFC 850's two-digit year
      } else {
        return std::nullopt;
      }
    } else if (t == "GMT" || t == "UTC" || t == "UT") {
      zone = true;
    } else if (int m = MonthIndex(t); m && t.size() == 3) {
      month = m;
    }  // day names are ignored
  }
  const bool asctime = !zone && tokens.size() == 5;  // "Sun Nov  6 08:49:37 1994" carries no zone
  if ((!zone && !asctime) || year < 1 || month == 0 || day < 1 || hour < 0) return std::nullopt;
  if (hour > 23 || minute > 59 || second > 60 || day > DateTime::DaysInMonth(year, month)) return std::nullopt;
  return DateTime(year, month, day, hour, minute, second == 60 ? 59 : second, DateTimeKind::Utc);
}

void TimeSync::RequestOnlineTime(Callback done) {
  if (!engine::Engine::CurrentOrNull()) return;
  if (!NetworkUtils::HasConnection()) {
    if (done) done(DateTime::MinValue());
    return;
  }
  NetworkClock* clock = Clock(true);
  if (done) clock->waiting.push_back(std::move(done));
  if (clock->pending) return;

  const NetworkTimeSettings settings = ReadSettings();
  clock->pending = true;
  clock->refreshSeconds = settings.refreshSeconds;
  clock->deadline = engine::Time::unscaledTime() + settings.timeoutSeconds + 1;
  const std::uint64_t generation = ++clock->generation;

  engine::WebRequest request;
  request.method = engine::WebRequest::Method::Head;
  request.url = settings.url;
  request.timeoutSeconds = settings.timeoutSeconds;
  request.connectTimeoutSeconds = settings.timeoutSeconds;
  engine::Ref<NetworkClock> ref(clock);
  engine::Engine::Current().web().Send(std::move(request), [ref, generation](const engine::WebResponse& response) {
    NetworkClock* c = ref.Get();
    if (!c || !c->pending || c->generation != generation) return;
    std::optional<DateTime> utc;
    if (response.status == 200) {
      const auto it = response.headers.find("date");
      if (it != response.headers.end()) utc = ParseHttpDate(it->second);
      if (!utc) engine::Log::Warning("[TimeSync] The answer has no readable date header");
    } else {
      engine::Log::Warning("[TimeSync] Network time failed: status {} {}", response.status, response.error);
    }
    c->Finish(utc);
  });
}

DateTime TimeSync::GetOnlineTime() {
  if (!engine::Engine::CurrentOrNull() || !NetworkUtils::HasConnection()) return DateTime::MinValue();
  NetworkClock* clock = Clock(true);
  const bool stale = !clock->offset || engine::Time::unscaledTime() - clock->syncedAt > clock->refreshSeconds;
  if (stale && !clock->pending) RequestOnlineTime();
  if (!clock->offset) return DateTime::MinValue();
  return (DateTime::UtcNow() + *clock->offset).ToLocalTime();
}

bool TimeSync::HasOnlineTime() {
  const NetworkClock* clock = Clock(false);
  return clock && clock->offset.has_value();
}

std::optional<TimeSpan> TimeSync::LastKnownOffset() {
  const NetworkClock* clock = Clock(false);
  return clock ? clock->offset : std::nullopt;
}

bool TimeSync::IsRequestPending() {
  const NetworkClock* clock = Clock(false);
  return clock && clock->pending;
}

void TimeSync::Invalidate() {
  if (NetworkClock* clock = Clock(false)) clock->offset.reset();
}
