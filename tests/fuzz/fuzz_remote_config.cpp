// The remote configuration document: the local service's reading of the whole document, a
// manager's typed members, the A/B assignment and the offline-earnings keys never crash, and a
// number that is kept is finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/game_config_manager.h"
#include "core/remote_config_reader.h"
#include "engine/engine.h"
#include "fuzz_support.h"
#include "sdk/remote_config_service.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::SharedEngine();
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::map<std::string, std::string> values;
  sdk::LocalRemoteConfigService::ParseDocument(text, values);

  // The same text as one manager's key document.
  bool b = false;
  int i = 0;
  float f = 0;
  double d = 0;
  std::string s;
  nlohmann::json j;
  RemoteConfigReader reader("Fuzz", /*isOnline=*/true, text);
  reader.Bool("b", b).Int("i", i).Float("f", f).Double("d", d).String("s", s).Json("j", j);
  fuzz::Check(std::isfinite(f) && std::isfinite(d), "configured numbers stay finite");
  RemoteConfigReader offline("Fuzz", /*isOnline=*/false, "");
  offline.Float("f", f).Double("d", d);
  fuzz::Check(std::isfinite(f) && std::isfinite(d), "cached numbers stay finite");
  for (const char* key : {"iap_timeout", "autoContinue", "maxEarningMinute", "earningFactor"}) {
    if (auto v = RemoteConfigReader::NumberAsFloat(reader.document(), key, 0, RemoteConfigReader::MaxDurationMinutes,
                                                   "Fuzz"))
      fuzz::Check(std::isfinite(*v) && *v >= 0 && *v <= RemoteConfigReader::MaxDurationMinutes, "bounded number");
  }

  // The same text as the A/B test list, for a first assignment and for a returning player.
  engine::Engine::Current().settings().DeleteAll();
  static GameConfigManager* config =
      new GameConfigManager(nullptr, std::make_shared<sdk::LocalRemoteConfigService>("", /*offline=*/true));
  config->SetABVariant(text);
  config->ReallocateABVariant(text, "a", "b");
  return 0;
}
