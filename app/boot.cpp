#include "app/boot.h"

#include "ads/app_open_ad_manager.h"
#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_sound_manager.h"
#include "game/game_scenes.h"
#include "core/launch_options.h"
#include "core/save_file_format.h"
#include "shop/iap_manager.h"
#include "ui/menu_manager.h"
#include "services/game_analytics_manager.h"

namespace cavolta {

void BootGame(engine::Engine& engine, const DriverOptions& options, DriverHooks& hooks) {
  // The service stand-ins outlive a restart, so what the driver scripted for them still holds.
  LaunchOptions& current = LaunchOptions::Current();
  // The cloud storage carries over only while the bundles folder is unchanged; a different folder
  // starts without it.
  auto cloudStorage = current.bundlesDir == options.bundlesDir ? current.cloudStorageService : nullptr;
  // The ad script is tied to the data folder: the same folder keeps the scripted answers, another
  // one gets a fresh script.
  auto adScript = current.adScriptDataDir == options.dataDir && current.adScript ? current.adScript
                                                                                  : std::make_shared<sdk::LocalAdScript>();
  auto review = current.inAppReviewService;
  const bool samePrivacy = current.privacyDataDir == options.dataDir;
  auto consent = samePrivacy ? current.consentService : nullptr;
  auto tracking = samePrivacy ? current.trackingService : nullptr;
  // This assignment resets every option not named here, which is why the values to keep were
  // copied out above and are put back below.
  current = LaunchOptions{.offline = options.offline, .remoteConfigFile = options.remoteConfigFile};
  current.bundlesDir = options.bundlesDir;
  current.cloudStorageService = std::move(cloudStorage);
  current.inAppReviewService = std::move(review);
  current.consentService = std::move(consent);
  current.trackingService = std::move(tracking);
  // The folders are recorded so that the next boot can compare them with its own options.
  current.privacyDataDir = options.dataDir;
  current.timeServer = options.timeServer;
  current.adScript = adScript;
  current.adScriptDataDir = options.dataDir;
  sdk::LocalAdScript::Use(adScript);
  hooks.adsState = []() -> std::optional<std::string> {
    GameAdsManager* ads = GameAdsManager::Instance();
    if (!ads) return std::nullopt;
    std::string text = ads->DescribeState();
    if (const AppOpenAdManager* appOpen = AppOpenAdManager::Instance()) text += appOpen->DescribeState();
    return text;
  };
  // `state` shows the state as the save file would hold it.
  hooks.playerStateJson = []() -> std::optional<std::string> {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->GameState) return std::nullopt;
    return SaveFileFormat::Write(*gm->GameState);
  };
  // The store keeps its receipts in the data folder, apart from the save, across restarts.
  hooks.store = std::make_shared<sdk::LocalStoreService>(options.dataDir);
  // The driver's hook and the game share one store object, so what either does to it is seen by
  // the other.
  LaunchOptions::Current().storeService = hooks.store;
  hooks.buyProduct = [](const std::string& packId) -> std::string {
    const IAPItem item = IAPManager::GetIapType(packId);
    MenuManager* hub = MenuManager::Instance();
    if (!hub) return "the game has no popup hub yet";
    // An empty text means the purchase was handed on, not that it succeeded; lastPurchase tells
    // the outcome.
    if (!hub->BuyProduct(item)) return "no product " + packId + " is sold";
    return {};
  };
  hooks.restorePurchases = []() -> std::string {
    MenuManager* hub = MenuManager::Instance();
    if (!hub) return "the game has no popup hub yet";
    hub->RestoreClicked();
    return {};
  };
  hooks.lastPurchase = []() -> std::string {
    const IAPManager* iap = IAPManager::Instance();
    if (!iap) return "no store layer";
    return std::string(iap->IsInitialized() ? "store layer ready" : "store layer not started") +
           (iap->lastPurchaseOutcome.empty() ? "" : "; last purchase: " + iap->lastPurchaseOutcome);
  };
  hooks.recentEvents = [](std::size_t count, const std::string& name) {
    std::vector<std::string> lines;
    GameAnalyticsManager* analytics = GameAnalyticsManager::Instance();
    if (!analytics) return lines;
    const auto& sent = analytics->SentEvents();
    // The walk goes from the newest event back and counts only matching names, then the result is
    // reversed. For events A, B, C, D and a count of 2 it collects D, C and returns C, D.
    for (auto it = sent.rbegin(); it != sent.rend() && lines.size() < count; ++it)
      if (name.empty() || it->name == name) lines.push_back(it->Line());
    return std::vector<std::string>(lines.rbegin(), lines.rend());
  };
  hooks.takeSoundsPlayed = []() -> std::vector<std::string> {
    GameSoundManager* sound = GameSoundManager::Instance();
    return sound ? sound->sounds().TakePlayed() : std::vector<std::string>{};
  };
  RegisterGameScenes(engine);
  // Loading comes last because components read LaunchOptions when they start, as the consent
  // manager does for its wait time.
  engine.scenes().LoadScene(0);
}

}  // namespace cavolta
