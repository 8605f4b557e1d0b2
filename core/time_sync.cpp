/*
 * Keeps network time as an offset added to the device's UTC clock, so reading it needs no wait for
 * the server. The state sits in one NetworkClock component, created by the first read or request
 * that has a connection. A request ends in Finish, reached either from the server's answer or from
 * the deadline in Update, and Finish runs the waiting callbacks. Failure is passed to them as the
 * minimum date.
 */
#include "core/time_sync.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/launch_options.h"
#include "core/network_utils.h"
#include "engine/engine.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "engine/time.h"

namespace {

struct NetworkTimeSettings {
  double timeoutSeconds = 3;
  double refreshSeconds = 300;
};

// Runs for each new request, so changed settings apply from the next one. The asset overrides the
// defaults and the stored key overrides the asset's time-out.
NetworkTimeSettings ReadSettings() {
  auto& engine = engine::Engine::Current();
  NetworkTimeSettings s;
  if (auto text = engine.resources().LoadText(TimeSync::kSettingsAsset)) {
    const auto doc = engine::ParseJson(*text);
    if (doc.is_object()) {
      if (doc.contains("timeoutSeconds") && doc["timeoutSeconds"].is_number()) s.timeoutSeconds = doc["timeoutSeconds"].get<double>();
      if (doc.contains("refreshSeconds") && doc["refreshSeconds"].is_number()) s.refreshSeconds = doc["refreshSeconds"].get<double>();
    } else {
      engine::Log::Warning("[TimeSync] The settings asset '{}' is not a JSON object; using defaults", TimeSync::kSettingsAsset);
    }
  }
  auto& store = engine.settings();
  if (store.HasKey(TimeSync::kTimeoutKey)) s.timeoutSeconds = store.GetFloat(TimeSync::kTimeoutKey, static_cast<float>(s.timeoutSeconds));
  // Checked last so that it covers both sources. The negated comparison also catches NaN; 0 or 31
  // becomes 3, while 30 stays.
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
  // Raised when a request starts and again when it ends, so an answer is accepted only while its
  // own request is the current one.
  std::uint64_t generation = 0;
  std::vector<TimeSync::Callback> waiting;
  std::shared_ptr<sdk::TimeServer> server;

  // Without a value the old offset and `syncedAt` stay as they are: a failed refresh does not lose
  // a known time, which remains stale and is asked for again by the next read.
  void Finish(std::optional<DateTime> utc) {
    pending = false;
    ++generation;  // a late answer to this request is ignored
    DateTime local = DateTime::MinValue();
    if (utc) {
      // A server at 12:00:10 against a device at 12:00:00 gives an offset of +10 seconds.
      offset = *utc - DateTime::UtcNow();
      syncedAt = engine::Time::unscaledTime();
      local = utc->ToLocalTime();
    }
    std::vector<TimeSync::Callback> callbacks;
    // The list is emptied before the calls because a callback may request the time again, which
    // appends to `waiting`; `pending` is already false, so that starts a new request.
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
    // Until the new answer arrives, GetOnlineTime gives the minimum date. A request already in
    // flight is shared, not repeated.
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
  g_clock->server = LaunchOptions::Current().timeServer;
  if (!g_clock->server) g_clock->server = std::make_shared<sdk::LocalTimeServer>();
  return g_clock.Get();
}

}  // namespace

void TimeSync::RequestOnlineTime(Callback done) {
  if (!engine::Engine::CurrentOrNull()) return;
  if (!NetworkUtils::HasConnection()) {
    if (done) done(DateTime::MinValue());
    return;
  }
  NetworkClock* clock = Clock(true);
  // Queued before the pending test, so a caller that arrives during a request still gets its
  // answer.
  if (done) clock->waiting.push_back(std::move(done));
  if (clock->pending) return;

  const NetworkTimeSettings settings = ReadSettings();
  // The request's state is complete before Ask, so an answer given inside that call is accepted
  // too.
  clock->pending = true;
  clock->refreshSeconds = settings.refreshSeconds;
  // The extra second lets the server's own time-out report first: with 3 seconds, Update steps in
  // after 4.
  clock->deadline = engine::Time::unscaledTime() + settings.timeoutSeconds + 1;
  const std::uint64_t generation = ++clock->generation;

  // The handler holds a Ref and not the raw pointer, so an answer that outlives the clock is
  // dropped.
  engine::Ref<NetworkClock> ref(clock);
  clock->server->Ask(settings.timeoutSeconds, [ref, generation](std::optional<std::int64_t> utcMicros) {
    NetworkClock* c = ref.Get();
    if (!c || !c->pending || c->generation != generation) return;
    std::optional<DateTime> utc;
    if (utcMicros) utc = DateTime::FromUnixMicros(*utcMicros, DateTimeKind::Utc);
    c->Finish(utc);
  });
}

DateTime TimeSync::GetOnlineTime() {
  if (!engine::Engine::CurrentOrNull() || !NetworkUtils::HasConnection()) return DateTime::MinValue();
  NetworkClock* clock = Clock(true);
  const bool stale = !clock->offset || engine::Time::unscaledTime() - clock->syncedAt > clock->refreshSeconds;
  // A stale offset still serves this call while the refresh runs. It is read after the request, so
  // a server that answers at once is used immediately.
  if (stale && !clock->pending) RequestOnlineTime();
  if (!clock->offset) return DateTime::MinValue();
  return (DateTime::UtcNow() + *clock->offset).ToLocalTime();
}

DateTime TimeSync::GetOnlineTimeOrLocal() {
  const DateTime online = GetOnlineTime();
  return online.Ticks() > 0 ? online : DateTime::Now();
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
