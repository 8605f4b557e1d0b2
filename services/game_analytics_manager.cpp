/*
 * Sends game events, user properties, ad revenue and crash details to the analytics, AppsFlyer and
 * Adjust services, and keeps a bounded journal of them in memory that can be queried by name.
 * Awake settles which services are used, and InitFirebaseEvent later registers the plugins and
 * subscribes to property changes of the current game state. Event definitions go through Emit,
 * which arranges the parameters, and then through LogEventFirebase, which adds the device id.
 * Update gives the services time only when they have asked for it or new lines were appended.
 * OnDestroy takes the listeners off and flushes last.
 */
#include "services/game_analytics_manager.h"

#include <charconv>

#include "ads/game_ads_manager.h"
#include "core/equipment_database.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/launch_options.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"

// Only slots that are still null get a local service, so a service set beforehand is kept and a
// second call changes nothing.
void AnalyticsServices::FillWithLocal(const std::string& dataDir, const std::string& deviceId) {
  // An empty data directory gives an empty path, not a bare file name that would land in the
  // working directory.
  auto file = [&](const char* name) { return dataDir.empty() ? std::string() : engine::files::Join(dataDir, name); };
  if (!analytics) analytics = std::make_shared<sdk::LocalAnalyticsService>(file("analytics-events.jsonl"));
  if (!appsflyer) appsflyer = std::make_shared<sdk::LocalAppsflyerService>(file("appsflyer-events.jsonl"));
  if (!adjust) adjust = std::make_shared<sdk::LocalAdjustService>(file("adjust-events.jsonl"));
  if (!messaging) messaging = std::make_shared<sdk::LocalMessagingService>(deviceId);
}

GameState* GameAnalyticsManager::State() { return GameManager::CurrentState(); }

void GameAnalyticsManager::Awake() {
  Singleton::Awake();
  // A duplicate instance stops here, before it takes services or replaces the unlock reporter.
  if (Instance() != this) return;
  const LaunchOptions& options = LaunchOptions::Current();
  services_ = {options.analyticsService, options.appsflyerService, options.adjustService, options.messagingService};
  engine::Engine& e = engine::Engine::Current();
  services_.FillWithLocal(e.application().persistentDataPath, e.platform().device.deviceUniqueIdentifier);
  // The equipment table's unlocks are reported as events from now on (the running manager's).
  EquipmentDatabase::SetUnlockReporter([](const std::string& position, int id, const std::string& name,
                                          const std::string& rarity, bool isEquipmentTab) {
    // The instance is looked up on each unlock and not captured, so the reporter may outlive this
    // manager; with no manager the unlock goes unreported.
    if (GameAnalyticsManager* analytics = Instance())
      analytics->EventEquipmentUnlock(position, id, name, rarity, isEquipmentTab);
  });
}

void GameAnalyticsManager::Update() {
  // The services told when their ticks next have work; only a line appended since can bring it
  // sooner. The clock is read when lines wait, as the ticks themselves would.
  if (!tickEveryFrame_ && sdk::EventLogFile::Appends() == appendsSeen_) {
    // No service expects further work, and the check above has already ruled out new lines, so the
    // clock need not be read at all.
    if (nextTickAt_ == sdk::ServiceFrameClock::kNever) return;
    const std::int64_t now = sdk::ServiceClockMicros();
    if (now < nextTickAt_) return;
    // The ticks get the same reading that was compared with the due time, so both agree on what
    // "now" is.
    TickServices(sdk::ServiceFrameClock(now));
    return;
  }
  TickServices(sdk::ServiceFrameClock());
}

void GameAnalyticsManager::TickServices(sdk::ServiceFrameClock clock) {
  // Taken before the ticks: a line appended while they run makes the counts differ at the next
  // Update, which then ticks again. Read afterwards, such a line would go unnoticed.
  appendsSeen_ = sdk::EventLogFile::Appends();
  bool everyFrame = false;
  const auto tick = [&](auto& service) {
    if (!service) return;
    clock.BeginTick();
    service->Tick(clock);
    // One service that did not say when it is next due is enough to tick all of them every frame.
    // If the first tells, the second does not and the third does, the flag goes false, true, true.
    everyFrame = everyFrame || !clock.Told();
  };
  tick(services_.analytics);
  tick(services_.appsflyer);
  tick(services_.adjust);
  tickEveryFrame_ = everyFrame;
  nextTickAt_ = clock.NextTick();
}

void GameAnalyticsManager::Flush() {
  if (services_.analytics) services_.analytics->Flush();
  if (services_.appsflyer) services_.appsflyer->Flush();
  if (services_.adjust) services_.adjust->Flush();
}

void GameAnalyticsManager::OnApplicationPause(bool paused) {
  // A mobile system may end a paused app without a quit call, so waiting events are written out
  // now. Resuming needs nothing.
  if (paused) Flush();
}

void GameAnalyticsManager::OnApplicationQuit() { Flush(); }

void GameAnalyticsManager::OnDestroy() {
  // The same conditions under which InitAnalyticsPlugin started the observing, so a stop is sent
  // only after a start.
  if (pluginInitialised_ && appsflyerEnable && services_.appsflyer) services_.appsflyer->StopObservingTransactions();
  // The state is touched only while it is still the current one; a state that has since been
  // replaced is left alone.
  if (wiredState_ && propertiesListener_ && wiredState_ == State()) wiredState_->UserPropertiesUpdate.Remove(propertiesListener_);
  if (services_.messaging && tokenListener_) services_.messaging->TokenReceived.Remove(tokenListener_);
  Flush();
  Singleton::OnDestroy();
}

// ---- Journal ---------------------------------------------------------------------------------

void GameAnalyticsManager::Journal(const char* service, const std::string& name, Parameters parameters) {
  // The oldest entry makes room before the new one is added, so the journal stays within
  // kJournalSize.
  if (journal_.size() >= kJournalSize) journal_.pop_front();
  journal_.push_back({service, name, std::move(parameters)});
}


// The first parameter of that name wins. A missing one gives an empty string, just as an empty
// value can; Has tells the two apart.
std::string GameAnalyticsManager::SentEvent::Text(const std::string& parameterName) const {
  for (const auto& p : parameters)
    if (p.name == parameterName) return sdk::ParameterText(p);
  return {};
}

bool GameAnalyticsManager::SentEvent::Has(const std::string& parameterName) const {
  for (const auto& p : parameters)
    if (p.name == parameterName) return true;
  return false;
}

std::string GameAnalyticsManager::SentEvent::Line() const {
  std::string out = service + " " + name + " ";
  sdk::AppendParametersJson(out, parameters);
  return out;
}

// Each comparison adds 0 or 1. Entries already pushed out of the journal are no longer counted, so
// this is not a total for the session.
int GameAnalyticsManager::CountOf(const std::string& name, const std::string& service) const {
  int n = 0;
  for (const auto& e : journal_) n += e.name == name && e.service == service;
  return n;
}

// Searches from the newest entry back and returns null if none matches. The pointer leads into the
// journal, so do not keep it: later entries can push that one out.
const GameAnalyticsManager::SentEvent* GameAnalyticsManager::Last(const std::string& name,
                                                                  const std::string& service) const {
  for (auto it = journal_.rbegin(); it != journal_.rend(); ++it)
    if (it->name == name && it->service == service) return &*it;
  return nullptr;
}

// ---- Sinks -----------------------------------------------------------------------------------

void GameAnalyticsManager::LogEventFirebase(const std::string& name, Parameters parameters) {
  GameState* state = State();
  // The device id comes last in every event sent this way. Without a game state it is empty, but
  // the event still goes out.
  parameters.push_back({"user_device_id", state ? state->UserDeviceId : std::string()});
  // The service must be called before the next line moves the parameters into the journal.
  if (services_.analytics) services_.analytics->LogEvent(name, parameters);
  Journal("firebase", name, std::move(parameters));
}

void GameAnalyticsManager::LogEventFirebase(const std::string& name) { LogEventFirebase(name, Parameters{}); }

void GameAnalyticsManager::LogEventFirebase(const std::string& name, const std::string& parameterName,
                                            const std::string& parameterValue) {
  LogEventFirebase(name, Parameters{{parameterName, parameterValue}});
}

// Adds six parameters at the end of the list, or none at all without a game state. A change in
// their number also affects the space reserved in Emit.
void GameAnalyticsManager::AppendDefaults(Parameters& p) const {
  GameState* s = State();
  if (!s) return;
  p.push_back({"level_main", std::int64_t{s->Progress}});
  p.push_back({"level_submain", std::int64_t{s->Submain.Level}});
  p.push_back({"income", s->TotalMoneyPerSecond()});
  p.push_back({"money", s->GetMoney()});
  p.push_back({"play_time", s->TotalPlayedTime});
  p.push_back({"current_map", std::int64_t{s->Map}});
}

void GameAnalyticsManager::Emit(const EventDefinition& event, Parameters own) {
  // Such an event is dropped whole when there is no game state: it is neither sent nor journalled.
  if (event.needsState && !State()) return;
  switch (event.shape) {
    case EventShape::DefaultFirst: {
      Parameters p;
      // Six defaults and one device id make the 7; an event with two parameters of its own
      // reserves 9.
      p.reserve(own.size() + 7);  // the defaults, the own ones, the device
      AppendDefaults(p);
      for (auto& o : own) p.push_back(std::move(o));
      LogEventFirebase(event.name, std::move(p));
      return;
    }
    case EventShape::DefaultLast:
      // The own parameters stay in front and the defaults follow; from there the path is the same
      // as for OwnOnly.
      AppendDefaults(own);
      [[fallthrough]];
    case EventShape::OwnOnly:
      own.reserve(own.size() + 1);  // the device parameter
      LogEventFirebase(event.name, std::move(own));
      return;
    case EventShape::NameOnly:
      // Parameters passed by the caller are ignored for this shape, though the device id is still
      // added.
      LogEventFirebase(event.name);
      return;
    case EventShape::OnePair:
      // Exactly one own parameter remains: of three the last two are cut, and an empty list gains
      // one default-constructed entry. The device id then follows as the second.
      own.resize(1);
      LogEventFirebase(event.name, std::move(own));
      return;
  }
}

// ---- Attribution -----------------------------------------------------------------------------

void GameAnalyticsManager::LogEventAdjust(const std::string& token) {
  // When Adjust is switched off the event leaves no journal entry either, whereas a missing
  // service still leaves one.
  if (!adjustEnable) return;
  if (services_.adjust) services_.adjust->TrackEvent(token, {}, {});
  Journal("adjust", token, {});
}

void GameAnalyticsManager::LogEventAdjustWithParam(const std::string& token, const std::string& key,
                                                   const std::string& value) {
  if (!adjustEnable) return;
  // The pair fills both parameter maps of the call, but is journalled once.
  if (services_.adjust) services_.adjust->TrackEvent(token, {{key, value}}, {{key, value}});
  Journal("adjust", token, {{key, value}});
}

void GameAnalyticsManager::LogEventAppsflyer(const std::string& eventName,
                                             const std::map<std::string, std::string>& eventValues) {
  if (services_.appsflyer) services_.appsflyer->SendEvent(eventName, eventValues);
  Parameters p;
  // The map is sorted by key, so the journal lists the values alphabetically and not in the
  // caller's order.
  for (const auto& [k, v] : eventValues) p.push_back({k, v});
  Journal("appsflyer", eventName, std::move(p));
}

void GameAnalyticsManager::SendAttribution(const char* appsflyerName, const std::string& adjustToken, bool checkToken) {
  LogEventFirebase(appsflyerName);
  // With checkToken set, an empty token skips Adjust alone; the other two still get the event.
  // Without it the token is passed on even when empty.
  if (!checkToken || !adjustToken.empty()) LogEventAdjust(adjustToken);
  LogEventAppsflyer(appsflyerName);
}

// ---- Services, user properties, game start ----------------------------------------------------

void GameAnalyticsManager::InitAnalyticsPlugin() {
  if (pluginInitialised_) return;
  // Set before the work starts, so later calls return at once and a service that failed to start
  // is not tried again here.
  pluginInitialised_ = true;
  GameState* state = State();
  // The id held by the game state takes precedence; the device's own id serves only when there is
  // no state yet.
  const std::string deviceId =
      state ? state->UserDeviceId : engine::Engine::Current().platform().device.deviceUniqueIdentifier;
  gameAnalytics.push_back(std::make_unique<FirebaseAnalytics>(services_.analytics));
  if (appsflyerEnable)
    gameAnalytics.push_back(std::make_unique<AppsflyerAnalytics>(services_.appsflyer, appsflyerDevKey, "", deviceId));
  if (adjustEnable)
    gameAnalytics.push_back(
        std::make_unique<AdjustAnalytics>(services_.adjust, appTokenIOS, appTokenAndroid, environment, logLevel));
  // One service that fails to start does not keep the others from starting.
  for (auto& service : gameAnalytics) {
    try {
      service->Init();
    } catch (const std::exception& ex) {
      // The failed service stays in the list, so user properties are still passed to it.
      engine::Log::Error("[Analytics] {} did not start: {}", service->Name(), ex.what());
    }
  }
  if (appsflyerEnable && services_.appsflyer) services_.appsflyer->StartObservingTransactions(1 | 2);
  FetchPushToken();
  // Properties set before the services were registered reached none of them: they follow now.
  for (const auto& [name, value] : properties_)
    for (auto& service : gameAnalytics) service->SetUserProperty(name, value);
}

void GameAnalyticsManager::SetProperties(const std::string& name, const std::string& value) {
  for (auto& service : gameAnalytics) service->SetUserProperty(name, value);
  // Each name is kept once with its latest value, so the replay in InitAnalyticsPlugin sends one
  // value per name however often it was set.
  auto known = std::find_if(properties_.begin(), properties_.end(), [&](const auto& p) { return p.first == name; });
  if (known != properties_.end())
    known->second = value;
  else
    properties_.emplace_back(name, value);
  Journal("property", name, {{"value", value}});
}

void GameAnalyticsManager::InitFirebaseEvent() {
  GameState* state = State();
  // Without a game state nothing happens, not even the registration of the plugins, so this has to
  // be called again once a state exists.
  if (!state) return;
  // The services are registered first, so the properties reach them also without an ad network.
  InitAnalyticsPlugin();
  // Calling this again for the same state must not add a second listener, or each change would be
  // reported twice.
  if (wiredState_ != state || !propertiesListener_) {
    // The callback holds a Ref and not a bare pointer, because the state may raise the event after
    // this manager is gone.
    engine::Ref<GameAnalyticsManager> self(this);
    propertiesListener_ = state->UserPropertiesUpdate.Add([self](std::string name, std::string value) {
      if (GameAnalyticsManager* me = self.Get()) me->SetProperties(name, value);
    });
    wiredState_ = state;
  }
  const UserProperties& u = state->userProperties;
  // The listener hears only of updates made after it was added, so the present values are sent
  // here once.
  SetProperties("full_ads_shown", std::to_string(u.FullAdsShown));
  SetProperties("rw_instant_income_shown", std::to_string(u.RWInstantIncomeShown));
  SetProperties("rw_double_money_shown", std::to_string(u.RWDoubleMoneyShown));
  SetProperties("att_approved", std::to_string(u.AttApproved));
  SetProperties("pre_att_shown", std::to_string(u.PreAttShown));
  SetProperties("customer_completed", std::to_string(u.CustomerComplete));
  std::string playTime;
  // std::to_string would round to six decimals and follow the locale, so the number is formatted
  // the JSON way.
  sdk::AppendJsonNumber(playTime, state->TotalPlayedTime);
  SetProperties("property_play_time", playTime);
}

void GameAnalyticsManager::GameStart(int att, int launchOption) {
  Parameters p{{"att", std::int64_t{att}}, {"launch_option", std::int64_t{launchOption}}};
  // The order is the two launch values, the defaults, then the device id. Without a game state the
  // event goes out without the defaults.
  AppendDefaults(p);
  LogEventFirebase("game_start", std::move(p));
}

void GameAnalyticsManager::AdRevenuePaid(const AdInfo& ad) {
  // With the ignore flag set, AdMob revenue reaches neither Firebase nor AppsFlyer, nor the
  // journal. If there is no ads manager to ask, it is reported.
  if (ad.networkName == "Google AdMob")
    if (GameAdsManager* ads = GameAdsManager::Instance(); ads && ads->admobIgnoreRevenueTracking) return;
  LogEventFirebase("ad_impression", Parameters{{"ad_platform", std::string("AppLovin")},
                                               {"ad_source", ad.networkName},
                                               {"ad_unit_name", ad.adUnitIdentifier},
                                               {"ad_format", ad.adFormat},
                                               {"value", ad.revenue},
                                               {"currency", std::string("USD")}});
  std::string value;
  sdk::AppendJsonNumber(value, ad.revenue);  // invariant: always a point, never a locale's comma
  const std::map<std::string, std::string> extra{{"ad_platform", "AppLovin"}, {"ad_source", ad.networkName},
                                                 {"ad_unit_name", ad.adUnitIdentifier}, {"ad_format", ad.adFormat},
                                                 {"value", value}, {"currency", "USD"}};
  if (services_.appsflyer) services_.appsflyer->LogAdRevenue(ad.networkName, 3, ad.revenue, "USD", extra);
  Parameters journal;
  // Journalled in key order: ad_format, ad_platform, ad_source, ad_unit_name, currency, value.
  for (const auto& [k, v] : extra) journal.push_back({k, v});
  Journal("appsflyer", "ad_revenue", std::move(journal));
}

void GameAnalyticsManager::DailyAdRevenue(double revenue) {
  LogEventFirebase("Daily_Ads_Revenue", Parameters{{"revenue", revenue}});
}

void GameAnalyticsManager::FetchPushToken() {
  if (!services_.messaging) return;
  engine::Ref<GameAnalyticsManager> self(this);
  // The listener is added at most once, so fetching the token again does not report each new token
  // twice.
  if (appsflyerEnable && !tokenListener_)
    tokenListener_ = services_.messaging->TokenReceived.Add([self](std::string token) {
      if (GameAnalyticsManager* me = self.Get()) me->OnTokenReceived(token);
    });
  services_.messaging->GetToken([self](const std::string& token) {
    GameAnalyticsManager* me = self.Get();
    // The answer may arrive after this manager is gone, hence the check. An empty token is neither
    // passed on nor journalled.
    if (!me || token.empty()) return;
    if (me->adjustEnable && me->services_.adjust) me->services_.adjust->SetDeviceToken(token);
    me->Journal("adjust", "device_token", {{"token", token}});
  });
}

// Called by the TokenReceived listener, so AppsFlyer gets each token announced there, while Adjust
// gets the one answered to GetToken.
void GameAnalyticsManager::OnTokenReceived(const std::string& token) {
  if (services_.appsflyer) services_.appsflyer->UpdateUninstallToken(token);
  Journal("appsflyer", "uninstall_token", {{"token", token}});
}

void GameAnalyticsManager::didReceivePurchaseRevenueValidationInfo(const std::string& validationInfo) {
  // The result is only written to the debug log; no service or journal entry receives it.
  engine::Log::Debug("didReceivePurchaseRevenueValidationInfo {}", validationInfo);
}

void GameAnalyticsManager::SetUserId(const std::string& id) {
  if (services_.analytics) {
    services_.analytics->SetUserId(id);
    services_.analytics->SetCrashUserId(id);
  }
  // One entry stands for both calls above, and it is written even when there is no analytics
  // service.
  Journal("crashlytics", "user_id", {{"value", id}});
}

void GameAnalyticsManager::SetCrashlyticsCustomKey(const std::string& key, const std::string& value) {
  if (services_.analytics) services_.analytics->SetCrashCustomKey(key, value);
  // The key itself serves as the entry's name, so Last(key, "crashlytics") finds the value set
  // most recently.
  Journal("crashlytics", key, {{"value", value}});
}

void GameAnalyticsManager::CrashlyticsLog(const std::string& line) {
  if (services_.analytics) services_.analytics->CrashLog(line);
  // Log lines share the name "log", so the text has to be read from the "line" parameter.
  Journal("crashlytics", "log", {{"line", line}});
}
