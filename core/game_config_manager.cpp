/*
 * Records the player's first app version, fetches the remote configuration and lets an A/B
 * assignment override single members of it. When the client answers online, RemoteConfigUpdate
 * either draws a test and an option or looks up the stored ones, and SetOverrides copies the
 * option's data into _configValues. GetConfigValue looks in that map before it parses the fetched
 * text. The assignment persists in the settings store as ab_id and ab_name, but the overrides live
 * in memory and have to be applied again in every run.
 */
#include "core/game_config_manager.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/firebase_remote_config.h"
#include "engine/engine.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "engine/math.h"
#include "services/game_analytics_manager.h"

namespace {
engine::SettingsStore& Settings() { return engine::Engine::Current().settings(); }

nlohmann::json Parse(const std::string& text) {
  return engine::ParseJson(text);
}

// Weights and percentages far beyond int stop at its ends.
int IntMember(const nlohmann::json& node, const char* name) {
  // A missing member, a fraction such as 12.5 and a quoted "30" all read as 0, which gives the
  // test or option no slots in Fill.
  auto it = node.find(name);
  if (it == node.end() || !it->is_number_integer()) return 0;
  // The minimum is taken while the value is still unsigned, because one above the signed 64-bit
  // range would turn negative in the cast.
  if (it->is_number_unsigned()) return engine::mathf::SaturateToInt(static_cast<long long>(
      std::min<std::uint64_t>(it->get<std::uint64_t>(), std::numeric_limits<int>::max())));
  return engine::mathf::SaturateToInt(it->get<std::int64_t>());
}

std::string TextMember(const nlohmann::json& node, const char* name) {
  auto it = node.find(name);
  return it != node.end() && it->is_string() ? it->get<std::string>() : "";
}

void SendVariantEvent(const std::string& name) {
  if (auto* analytics = GameAnalyticsManager::Instance()) analytics->LogEventFirebase(name);
}
}  // namespace

struct GameConfigManager::ConfigValueMap : std::map<std::string, nlohmann::json> {};

GameConfigManager::GameConfigManager(std::function<void(bool)> updatedCallback,
                                     std::shared_ptr<sdk::RemoteConfigService> service, double boundSeconds)
    : service_(std::move(service)), boundSeconds_(boundSeconds), _configValues(std::make_unique<ConfigValueMap>()) {
  auto& settings = Settings();
  // Written only when absent, so later app updates leave the first version as it was.
  if (!settings.HasKey(PLAYERPREFS_FIRST_VERSION)) {
    settings.SetString(PLAYERPREFS_FIRST_VERSION, engine::Engine::Current().application().version);
    settings.Save();
  }
  // Has to be set before Init, whose callback can reach SetABVariant, where each test is compared
  // with it.
  _firstVersion = ParseVersion(settings.GetString(PLAYERPREFS_FIRST_VERSION));
  _randomValues.fill(-1);
  Init(std::move(updatedCallback));
}

// Defined here because destroying _configValues needs the complete ConfigValueMap.
GameConfigManager::~GameConfigManager() = default;

const std::map<std::string, nlohmann::json>& GameConfigManager::ConfigValues() const { return *_configValues; }

void GameConfigManager::Init(std::function<void(bool)> updatedCallback) {
  // The client is stored before its own Init runs, so a callback fired from inside that call can
  // already read values through _remoteConfig.
  _remoteConfig = std::make_unique<FirebaseRemoteConfig>(service_, boundSeconds_);
  _remoteConfig->Init(_defaults, [this, updatedCallback = std::move(updatedCallback)](bool isOnline) {
    RemoteConfigUpdate(isOnline);
    if (updatedCallback) updatedCallback(isOnline);
  });
}

std::string GameConfigManager::GetValueString(const std::string& key, const std::string& defaultValue) const {
  return _remoteConfig ? _remoteConfig->GetValueString(key, defaultValue) : defaultValue;
}

// A string comes back without the quotes that dump would add; the number 5 gives "5" and an object
// gives its JSON text.
std::string GameConfigManager::TextOf(const nlohmann::json& node) {
  if (node.is_string()) return node.get<std::string>();
  if (node.is_null()) return "";
  return node.dump();
}

// An empty key returns the whole config text and bypasses the overrides. Otherwise the sources are
// tried in order: the override or cached member, the member inside the config's JSON object, a
// remote value named by the key alone, and the given default. A member keeps its JSON type, while
// a value from the last two sources is a JSON string.
nlohmann::json GameConfigManager::GetConfigValue(const std::string& config, const std::string& key,
                                                 const nlohmann::json& value, bool cacheConfig) {
  const std::string fallback = TextOf(value);
  if (key.empty()) return nlohmann::json(GetValueString(config, fallback));
  const std::string name = config + "." + key;
  if (auto it = _configValues->find(name); it != _configValues->end()) return it->second;
  const nlohmann::json doc = Parse(GetValueString(config, fallback));
  if (doc.is_object()) {
    if (auto it = doc.find(key); it != doc.end()) {
      // Cached members share the map with the overrides, so this one answers later reads until
      // SetOverrides writes the same name.
      if (cacheConfig) (*_configValues)[name] = *it;
      return *it;
    }
  }
  return nlohmann::json(GetValueString(key, fallback));
}

std::string GameConfigManager::GetConfigValueString(const std::string& config, const std::string& key,
                                                    const std::string& value, bool cacheConfig) {
  return TextOf(GetConfigValue(config, key, nlohmann::json(value), cacheConfig));
}

// "1.2" gives {1, 2, -1, -1} and "1.2.0" gives {1, 2, 0, -1}, so plain vector comparison ranks the
// first lower. "1", "1..2", "1.2b" and five parts give nullopt.
std::optional<GameConfigManager::Version> GameConfigManager::ParseVersion(const std::string& text) {
  Version parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    const std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    int n = 0;
    auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
    if (part.empty() || ec != std::errc() || ptr != part.data() + part.size() || n < 0) return std::nullopt;
    parts.push_back(n);
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
  while (parts.size() < 4) parts.push_back(-1);
  return parts;
}

void GameConfigManager::Fill(int start, int length, int value) {
  // Added as long long so that a huge length cannot overflow; the loop then clips to the table,
  // and Fill(90, 20, 1) sets slots 90 to 99.
  const long long end = static_cast<long long>(start) + length;
  for (int i = std::max(start, 0); i < end && i < 100; ++i) _randomValues[i] = value;
}

// The names in data must have the "config.key" form, since that is what GetConfigValue looks up.
// Entries under other names stay in the map.
void GameConfigManager::SetOverrides(const nlohmann::json& option) {
  auto data = option.find("data");
  if (data == option.end() || !data->is_object()) return;
  for (auto it = data->begin(); it != data->end(); ++it) (*_configValues)[it.key()] = *it;
}

void GameConfigManager::RemoteConfigUpdate(bool isOnline) {
  if (!isOnline) return;
  auto& settings = Settings();
  const std::string ab = GetValueString("config_ab", "");
  // The presence of ab_id, not its content, marks that a draw was already made.
  if (!settings.HasKey("ab_id"))
    SetABVariant(ab);
  else
    ReallocateABVariant(ab, settings.GetString("ab_id"), settings.GetString("ab_name"));
}

// Draws twice over the same 100 slots, first for a test and then for one of its options. Tests of
// 30 and 20 percent take slots 0 to 29 and 30 to 49; the remaining slots hold -1 and mean no test.
void GameConfigManager::SetABVariant(const std::string& abValue) {
  const nlohmann::json tests = Parse(abValue);
  if (!tests.is_array() || tests.empty()) return;
  auto& settings = Settings();
  auto& random = engine::Engine::Current().random();

  _randomValues.fill(-1);
  int start = 0;
  bool anyEligible = false;
  for (std::size_t i = 0; i < tests.size(); ++i) {
    const auto version = ParseVersion(TextMember(tests[i], "first_version"));
    if (!version || !_firstVersion) {
      engine::Log::Warning("[AB test] Test {} has no valid first_version; no assignment this start", i);
      return;
    }
    // Only players whose first version is at least the test's take part, and a skipped test uses
    // up no slots.
    if (*version > *_firstVersion) continue;
    const int percent = IntMember(tests[i], "percentUser");
    Fill(start, percent, static_cast<int>(i));
    // Saturates so that oversized percentages cannot wrap start round to a negative slot.
    start = engine::mathf::SaturatingAdd(start, percent);
    anyEligible = true;
  }
  // ab_id is still unset here, as after the warning above, so a later online answer tries again.
  if (!anyEligible) return;

  const int testIndex = _randomValues[random.Range(0, 100)];
  if (testIndex < 0) {
    // Storing the key even without a test sends later updates to ReallocateABVariant, so the
    // player is not drawn again.
    settings.SetString("ab_id", "");
    settings.SetString("ab_name", "");
    settings.Save();
    return;
  }
  const nlohmann::json& test = tests[testIndex];
  settings.SetString("ab_id", TextMember(test, "id"));

  _randomValues.fill(-1);
  const auto options = test.find("options");
  const bool hasOptions = options != test.end() && options->is_array();
  start = 0;
  if (hasOptions)
    for (std::size_t j = 0; j < options->size(); ++j) {
      const int weight = IntMember((*options)[j], "weight");
      Fill(start, weight, static_cast<int>(j));
      start = engine::mathf::SaturatingAdd(start, weight);
    }
  // Weights adding up to less than 100 leave slots at -1; a draw there keeps the test's id but
  // stores no option name and sends no event.
  const int optionIndex = _randomValues[random.Range(0, 100)];
  if (optionIndex < 0 || !hasOptions) {
    settings.SetString("ab_name", "");
    settings.Save();
    return;
  }
  const nlohmann::json& option = (*options)[optionIndex];
  SetOverrides(option);
  const std::string name = TextMember(option, "name");
  settings.SetString("ab_name", name);
  settings.Save();
  SendVariantEvent(name);
}

// Keeps an earlier assignment and draws nothing at random. If the stored test or option is no
// longer in the configuration, it returns without applying overrides.
void GameConfigManager::ReallocateABVariant(const std::string& abValue, const std::string& abID,
                                            const std::string& abName) {
  const nlohmann::json tests = Parse(abValue);
  if (!tests.is_array() || tests.empty()) return;
  const auto test = std::find_if(tests.begin(), tests.end(), [&](const nlohmann::json& t) {
    return t.is_object() && TextMember(t, "id") == abID;
  });
  if (test == tests.end()) return;
  const auto options = test->find("options");
  if (options == test->end() || !options->is_array()) return;
  const auto mine = std::find_if(options->begin(), options->end(), [&](const nlohmann::json& o) {
    return o.is_object() && TextMember(o, "name") == abName;
  });
  if (mine == options->end()) return;

  // Unlike IntMember, a missing member does not count as 0 here, and 100.0 matches 100.
  auto isNumber = [](const nlohmann::json& node, const char* name, int n) {
    auto it = node.find(name);
    return it != node.end() && it->is_number() && it->get<double>() == n;
  };
  // A test at 0 percent whose stored option has weight 0 is settled: with A at 0 and B at 100, a
  // player on A moves to B for good, while a player already on B stays there.
  if (isNumber(*test, "percentUser", 0) && isNumber(*mine, "weight", 0)) {
    const auto winner = std::find_if(options->begin(), options->end(),
                                     [&](const nlohmann::json& o) { return o.is_object() && isNumber(o, "weight", 100); });
    if (winner != options->end()) {
      const std::string name = TextMember(*winner, "name");
      auto& settings = Settings();
      settings.SetString("ab_name", name);
      settings.Save();
      SendVariantEvent(name);
      SetOverrides(*winner);
      return;
    }
  }
  SetOverrides(*mine);
}
