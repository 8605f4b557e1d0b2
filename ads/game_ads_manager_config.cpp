// The ad policy's remote keys: thirteen documents read online, ten values cached for offline starts.
#include <nlohmann/json.hpp>

#include "ads/game_ads_manager.h"
#include "core/remote_config_reader.h"
#include "engine/engine.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "ui/main_menu.h"

namespace {

using Json = nlohmann::json;

// Given to RemoteConfigReader as the owner of the cached values. The stored keys start with it, as
// in "GameAdsManager_IncomeSpeedAddOnPercent", so changing this text would leave values cached by
// earlier runs unread.
constexpr const char* kClass = "GameAdsManager";

// Gives callers an object in every case: a key without text, or one whose JSON is not an object,
// yields an empty object. Looking up a member in that finds nothing, so the fields keep their
// values and no caller needs an error path. Only the second case is logged, since a key without
// text is normal.
Json Document(const std::string& key) {
  const std::string text = RemoteConfigReader::ValueOf(key);
  if (text.empty()) return Json::object();
  Json doc = engine::ParseJson(text);
  if (doc.is_object()) return doc;
  engine::Log::Warning("[GameAdsManager] {} is not a JSON object; its values are kept", key);
  return Json::object();
}

// One member of a document replaces its field when it has the field's type; otherwise the field
// keeps its value and the log says why.
struct Fields {
  // Borrowed, not copied: the Json must outlive this object and any chain of calls on it. That is
  // why each block below holds its document in a named local.
  const Json& doc;
  const char* key;

  // Null means the member is absent, which the readers below treat as "keep the field" without a
  // warning. Only a member that is present with an unusable value is logged.
  const Json* Find(const char* name) const {
    auto it = doc.find(name);
    return it == doc.end() ? nullptr : &*it;
  }
  void Warn(const char* name) const {
    engine::Log::Warning("[GameAdsManager] {}.{} has the wrong type; kept", key, name);
  }
  // Each reader returns the same object, so members can be chained in one expression. The
  // overload, and with it the accepted JSON type, is chosen by the C++ type of the field: changing
  // a field from int to float also changes which remote values it accepts.
  const Fields& operator()(const char* name, bool& field) const {
    if (const Json* v = Find(name)) v->is_boolean() ? void(field = v->get<bool>()) : Warn(name);
    return *this;
  }
  // Takes whole numbers that survive the trip through int. 3000000000 becomes -1294967296 when
  // cast, the comparison fails and the field is kept. 5.0 is refused too, because JSON numbers
  // with a decimal point are not integers here.
  const Fields& operator()(const char* name, int& field) const {
    if (const Json* v = Find(name))
      v->is_number_integer() && v->get<std::int64_t>() == static_cast<int>(v->get<std::int64_t>())
          ? void(field = v->get<int>())
          : Warn(name);
    return *this;
  }
  // Any JSON number will do, so a plain 30 fills a float field as well as 30.5.
  const Fields& operator()(const char* name, float& field) const {
    // Checked before narrowing, so a number beyond float range never becomes infinite.
    if (const Json* v = Find(name))
      v->is_number() && RemoteConfigReader::InRange(v->get<double>(), -RemoteConfigReader::MaxFloat,
                                                    RemoteConfigReader::MaxFloat)
          ? void(field = static_cast<float>(v->get<double>()))
          : Warn(name);
    return *this;
  }
  const Fields& operator()(const char* name, std::string& field) const {
    if (const Json* v = Find(name)) v->is_string() ? void(field = v->get<std::string>()) : Warn(name);
    return *this;
  }
  // A value taken as its JSON text with surrounding quotation marks trimmed.
  const Fields& Text(const char* name, std::string& field) const {
    // No type is refused here: the string "3" and the number 3 both give the text 3, and an object
    // gives its serialised form. Text therefore never warns, unlike the std::string overload,
    // which accepts strings only.
    if (const Json* v = Find(name)) field = v->is_string() ? v->get<std::string>() : v->dump();
    return *this;
  }
  // Descends into a nested section. A missing section, or one that is not an object, acts as an
  // empty one, so its fields are all kept without a warning. The key stays that of the whole
  // document, so warnings from a section name the document and the member but not the section.
  Fields Sub(const char* name) const {
    const Json* v = Find(name);
    // Static because the returned Fields holds a reference to it; an ordinary local would be gone
    // once this function returns.
    static const Json empty = Json::object();
    return Fields{v && v->is_object() ? *v : empty, key};
  }
};

// The ten values kept in the settings store: online each document's field replaces its member and
// the member is cached; offline the cache is read, the current value by default.
void ReadCachedValues(GameAdsManager& a, bool online, const Json& ads, const Json& multipliers, const Json& cat) {
  // Online the reader gets the document as text, offline an empty text. The class and member names
  // are the same in both modes, so an offline start finds what an online one stored.
  auto reader = [online](const Json& doc) { return RemoteConfigReader(kClass, online, online ? doc.dump() : ""); };
  reader(ads).Int("money_time", a._RWRandomOfferFactor);
  reader(multipliers)
      .Int("levelup", a.levelUpDefaultMultiplier)
      .Int("offline_earning", a.offlineEarningDefaultMultiplier)
      .Int("minigame", a.minigameUpDefaultMultiplier)
      .Int("battlepass", a.battlePassDefaultMultiplier)
      .Int("trivia", a.triviaDefaultMultiplier);
  // These four members of "config_cat_offer" are read here only; the offer's switch and rewards
  // come from the plain block in ApplyOnlineConfig and are not cached.
  reader(cat)
      .Int("LevelEnable", a.levelEnableCat)
      .Int("IncomeSpeedAddOnPercent", a.IncomeSpeedAddOnPercent)
      .Float("CatActivitySecond", a.catActivityTimeSecond)
      .Float("CatSleepSecond", a.catSleepTimeSecond);
}

}  // namespace

// Splits at commas and trims white space around each part, so "6, 9, 12" gives "6", "9" and "12".
// Parts stay text and are not checked as numbers. Empty parts are kept: "6,,9" gives three parts
// with an empty one in the middle, and an empty text gives a single empty part, so the result is
// never an empty list.
std::vector<std::string> GameAdsManager::SplitNoticeLevels(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const auto first = part.find_first_not_of(" \t\r\n");
    const auto last = part.find_last_not_of(" \t\r\n");
    // A part of nothing but white space has no first character to keep and becomes an empty
    // string; passing npos on to substr would throw.
    parts.push_back(first == std::string::npos ? "" : part.substr(first, last - first + 1));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

// Replaces the trigger list as a whole, and only once a usable list has been found. Empty text,
// broken JSON, a missing "triggerPoints" or one of the wrong type all return before the clear, so
// the previous points stay in force.
void GameAdsManager::ReadTriggerPoints(const std::string& documentText) {
  if (documentText.empty()) return;
  // Parsing with exceptions turned off gives a discarded value for broken text, which the object
  // check on the next line rejects.
  const Json doc = Json::parse(documentText, nullptr, false);
  if (!doc.is_object()) return;
  auto it = doc.find("triggerPoints");
  if (it == doc.end()) return;
  if (!it->is_array()) {
    engine::Log::Warning("[GameAdsManager] config_is_ads_new.triggerPoints is not a list; kept");
    return;
  }
  // From here the new list wins even when it is empty: "triggerPoints": [] removes every point.
  TriggerIsAdsRevampPoints.clear();
  for (const Json& e : *it) {
    if (!e.is_object()) continue;
    // A fresh record for each entry, so a member that is missing or of the wrong type falls back
    // to the struct's default (disabled, level 0) and not to the value of an earlier point.
    TriggerISAdsRevamp t;
    Fields{e, "triggerPoints"}("key", t.key)("enable", t.enable)("levelActive", t.levelActive);
    TriggerIsAdsRevampPoints.push_back(std::move(t));
  }
}

// Works through the documents one by one, each in its own scope. Members that are absent leave
// their fields alone, so repeated updates build on the current values and not on the defaults in
// the header. The values that are also cached for offline starts come last, through
// ReadCachedValues.
void GameAdsManager::ApplyOnlineConfig() {
  {
    const Json doc = Document("config_ads");
    Fields{doc, "config_ads"}("show_interval", RWRandomShowIntervalCountDown)("x2OfferTimer", _RWX2OfferTimer)(
        "autoTapOfferTimer", _RWAutoTapOfferTimer)("autoShowTapCountdown", RWAutoTapShowCountDown)(
        "autoTapCountdown", RWAutoTapCountDown)("autoTapDelta", RWAutoTapDelta)("autoTapTarget", RWAutoTapTarget)(
        "EnableAutoTapIncremental", EnableAutoTapIncremental)("AutoTapIncrementalMaximumSecond",
                                                              AutoTapIncrementalMaxSecond)(
        "isEnableFirstISAds", IsEnableFirstIsAds)("IsActiveOfferEconomyAds", IsActiveOfferEconomyAds)(
        "LevelOfferEconomyAds", LevelOfferEconomyAds)("RewardOfferEconomyAds", rewardOfferEconomyAds)(
        "IntervalOfferEconomyAdsSecond", intervalOfferEconomyAdsSecond)(
        "ShowIntervalOfferEconomyAdsSecond", ShowIntervalOfferEconomyAdsSecond)(
        "isEnableOfferRemoveAdProductBottomBanner", IsEnableOfferRemoveAdProductBottomBanner);
  }
  {
    const std::string text = RemoteConfigReader::ValueOf("config_is_ads_new");
    const Json doc = Document("config_is_ads_new");
    // Sets the lengths of the pauses only. The running remainders, such as ISRemaining_New, are
    // not touched here, so a countdown in progress goes on from where it was.
    Fields{doc, "config_is_ads_new"}("isCountdown", _ISCountdown_new)("isRWCountdown", _ISRWCountdown_new)(
        "isIdleCountdown", _ISIdleCountdown_new)("isBattlePassCount", ISBattlePassCount_New);
    // Gets the raw text because ReadTriggerPoints does its own parsing.
    ReadTriggerPoints(text);
  }
  {
    const Json doc = Document("config_ads_remove");
    Fields{doc, "config_ads_remove"}("CoinsReward", removeAdCoinsReward)("InstantMoneyMinuteReward",
                                                                         removeAdInstantMoneyMinute)(
        "AdSkipTicketReward", removeAdAdSkipTicket);
  }
  {
    const Json doc = Document("config_ads_subscription");
    // Cleared first, unlike the other fields: if the document lacks "UseNewDisplayLogic", the new
    // logic is switched off and does not keep its last value.
    useNewAdsIntroPopupDisplayLogic = false;
    Fields{doc, "config_ads_subscription"}("EnableSubscription", enableSubscription)("EnableLevel",
                                                                                     enableSubscriptionLevel)(
        "EnableSession", enableSubscriptionSession)("ShowSubscriptionBannerNoticeLevel",
                                                    showSubscriptionBannerNoticeLevel)(
        "UseNewDisplayLogic", useNewAdsIntroPopupDisplayLogic)("NumberOfAdsWatchRequiredToShow",
                                                               numberOfAdsWatchRequireToShow)(
        "SecondPlayShow", isSecondPlayShow)("CoinsPlus", subscriptionCoinsReward)("InstantMoneyMinute",
                                                                                  subscriptionInstantMoneyMinute)(
        "AdSkipTicketReward", subscriptionAdSkipTicket)("EnableFreeTrial", enableFreeTrialSubscription)(
        "FreeTrialPeriod_Android", freeTrialPeriod_Android)("FreeTrialPeriod_iOS", freeTrialPeriod_iOS)
        .Text("FreeTrialDescription", freeTrialDescription)
        .Text("MainButtonDescription", mainButtonDescription)
        .Text("PolicyDescription", policyDescription);
  }
  {
    const Json doc = Document("config_starter_pack");
    Fields{doc, "config_starter_pack"}("EnableStarterPack", enableStarterPack)("LevelActiveStarterPack",
                                                                               levelActiveStarterPack)(
        "EnableMainScreenIcon", enableMainScreenIcon)("EnablePopupAfterOfflineEarning",
                                                      enablePopupAfterOfflineEarning)(
        "EnablePopupAfterSpecificLevel", enablePopupAfterSpecificLevel)("LevelShowStarterPackIntro",
                                                                        levelShowStarterPackIntro)(
        "OfferMinuteLimit", starterPackOfferMinuteLimit)("CoinReward", starterPackCoinReward)(
        "InstantMoneyMinute", starterPackInstantMoneyMinute)("ItemRewardID", starterPackItemRewardID)(
        "Priority", starterPackPriority);
  }
  {
    const Json doc = Document("config_progression_pack");
    // The epic and legendary sections share member names such as "MapActive" and "Coin", so each
    // must be read through its own Sub.
    const Fields pack{doc, "config_progression_pack"};
    pack.Sub("EpicPackSetting")("EnableEpicPack", enableEpicPack)("MapActive", mapActiveEpicPack)(
        "LevelActive", levelActiveEpicPack)("RewardItemID", epicPackItemID)("Coin", epicPackCoinReward)(
        "InstantMoneyMinute", epicPackInstantMoneyMinute);
    pack.Sub("LegendaryPackSetting")("EnableLegendaryPack", enableLegendaryPack)("MapActive", mapActiveLegendaryPack)(
        "LevelActive", levelActiveLegendaryPack)("RewardItemID", legendaryPackItemID)("Coin",
                                                                                      legendaryPackCoinReward)(
        "InstantMoneyMinute", legendaryPackInstantMoneyMinute);
    pack.Sub("DiscountSetting")("EnableDiscount", enableProgressionPackDiscount)(
        "DiscountStartTimeAfterHours", discountStartTimeInHours)("DiscountDurationInHours", discountDurationInHours);
  }
  {
    const Json doc = Document("config_bigo_bidding");
    // The app ids are taken as the value's text; a string loses its quotation marks, so the
    // network gets the id itself.
    Fields{doc, "config_bigo_bidding"}("BigoBiddingEnable", bigoBiddingEnable)("BigoBiddingEnable_Banner",
                                                                               bigoBiddingBannerEnable)(
        "BigoBiddingEnable_IS", bigoBiddingInterstitialEnable)("BigoBiddingEnable_RW", bigoBiddingRewardedVideoEnable)
        .Text("App_ID_Android", bigoAppKey_Android)
        .Text("App_ID_IOS", bigoAppKey_Ios)("Banner_ID_Android", bigoAndroidBannerUnitId)(
            "IS_ID_Android", bigoAndroidInterstitialUnitId)("RW_ID_Android", bigoAndroidRewardedUnitId)(
            "Banner_ID_IOS", bigoIosBannerUnitId)("IS_ID_IOS", bigoIosInterstitialUnitId)("RW_ID_IOS",
                                                                                          bigoIosRewardedUnitId);
    // Comes after the switches, app ids and unit ids above, so that the adapter is set up from the
    // new values and not the previous ones.
    CreateBigoIfNeeded();
  }
  {
    const Json doc = Document("config_admob_revenue");
    Fields{doc, "config_admob_revenue"}("IgnoreRevenueTracking", admobIgnoreRevenueTracking);
  }
  {
    const Json doc = Document("config_ad_free_ticket");
    Fields{doc, "config_ad_free_ticket"}("Active", activeAdFreeTicket);
  }
  {
    const Json doc = Document("config_cat_offer");
    Fields{doc, "config_cat_offer"}("EnableCatOffer", enableCatOffer)("MaxOfflineMinuteReward",
                                                                      catOfferRewardMaxOfflineEarningMinute)(
        "CoinReward", catOfferRewardCoin);
  }
  {
    const Json doc = Document("config_cat_ads");
    Fields{doc, "config_cat_ads"}("EnableCatRW", enableCatRWAds)("LevelEnableCatRW", levelEnableCatRWAds)(
        "IntervalTimeOfferAdsSecond", intervalShowTimeCatRWAdsIcon)("DurationTimeOfferAdsSecond",
                                                                    durationTimeToShowCatRWAdsIcon)(
        "MaximumQuantityRWReceivedPerDay", catRWAdsLimitQuantityReceivePerDay)("TrialTimeSecond",
                                                                               catRWAdsTrialCatOfferSecond);
  }
  {
    const Json doc = Document("config_gold_membership_subscription");
    // The notice levels arrive as one comma-separated string. The list made from it is rebuilt
    // later, in RemoteConfigUpdate.
    Fields{doc, "config_gold_membership_subscription"}("Enable", enableGoldMembershipIAP)(
        "EnableLevel", enableLevelGoldMembershipIAP)("LevelShowPopupNotice", levelShowGoldMembershipNoticePopups)(
        "InstantCoinsReward", instantCoinReward)("InstantMoneyRewardMinute", instantMoneyRewardMinute)(
        "DailyCoinsReward", dailyCoinReward)("DailyMoneyRewardMinute", dailyMoneyRewardMinute)(
        "AdsRemovalReplaceCoin", adRemovalReplaceCoin)("CatOfferReplaceCoin", catOfferReplaceCoin)(
        "DoubleIncomeReplaceCoin", doubleIncomeReplaceCoin)("PolicyDescription", goldMembershipPolicy);
  }
  // Reads "config_ads" and "config_cat_offer" a second time for members the blocks above leave
  // out, such as "money_time". "config_default_multiplier" is read only here.
  ReadCachedValues(*this, true, Document("config_ads"), Document("config_default_multiplier"),
                   Document("config_cat_offer"));
}

void GameAdsManager::ApplyCachedValues(bool isOnline) {
  // Offline: the ten cached values, each defaulting to its current value.
  if (!isOnline) ReadCachedValues(*this, false, Json::object(), Json::object(), Json::object());
}

// Entry point for both modes. Online it applies the documents and then saves the settings, offline
// it restores the cached values; after that it refreshes what depends on them and reports back.
void GameAdsManager::RemoteConfigUpdate(bool isOnline, std::function<void()> finish) {
  if (isOnline) {
    ApplyOnlineConfig();
    // Must follow ApplyOnlineConfig, which puts the new cached values into the settings store;
    // saving earlier would miss them.
    engine::Engine::Current().settings().Save();
  } else {
    ApplyCachedValues(false);
  }
  // Done in both modes, so the list matches its source string even when no document arrived and
  // the string still holds its default.
  LevelShowGoldMembershipNoticePopups = SplitNoticeLevels(levelShowGoldMembershipNoticePopups);
  if (isOnline)
    if (MainMenu* screen = MainMenu::Instance()) screen->SetOfferAdsRW();
  // Called last, so the callback sees the new values and the rebuilt notice levels. It may be left
  // empty.
  if (finish) finish();
}
