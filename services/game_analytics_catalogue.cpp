// The event catalogue: each event's name and shape in one table, each operation passing only its
// own parameters through the one path (GameAnalyticsManager::Emit).
#include <stdexcept>

#include "ads/game_ads_manager.h"
#include "core/equipment_database.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "shop/game_iap_manager.h"
#include "core/network_utils.h"
#include "engine/engine.h"
#include "fights/minigame_scene.h"
#include "progression/daily_mission_manager.h"
#include "progression/game_tutorial_manager.h"
#include "services/game_analytics_manager.h"
#include "shop/iap_manager.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"

namespace {

using Parameters = sdk::AnalyticsParameters;
using S = EventShape;

// The text is copied into a string of its own, so a view of a temporary, such as the result of
// ProductId, may be passed. The three helpers keep the type of a value visible at each call.
sdk::AnalyticsParameter T(const char* name, std::string_view text) { return {name, std::string(text)}; }
// Widens to 64 bits, so plain int counters and levels can share one integer type with sizes and
// revenue amounts.
sdk::AnalyticsParameter I(const char* name, std::int64_t value) { return {name, value}; }
// Turns the value into a double even when the caller's fallback is a plain 0, so a parameter such
// as "play_time" has the same type with and without a game state.
sdk::AnalyticsParameter D(const char* name, double value) { return {name, value}; }

// clang-format off
namespace ev {
// Ads (the counted ones carry their counter in kCounters' order)
constexpr EventDefinition fullads_request{"fullads_request", S::OwnOnly};
constexpr EventDefinition fullads_request_success{"fullads_request_success", S::OwnOnly};
constexpr EventDefinition fullads_request_failed{"fullads_request_failed", S::OwnOnly};
constexpr EventDefinition fullads_show_called{"fullads_show_called", S::OwnOnly};
constexpr EventDefinition fullads_show_ready{"fullads_show_ready", S::OwnOnly};
constexpr EventDefinition fullads_show_notready{"fullads_show_notready", S::OwnOnly};
constexpr EventDefinition fullads_show_success{"fullads_show_success", S::OwnOnly};
constexpr EventDefinition videoads_loaded{"videoads_loaded", S::OwnOnly};
constexpr EventDefinition videoads_show_ready{"videoads_show_ready", S::OwnOnly};
constexpr EventDefinition videoads_show{"videoads_show", S::OwnOnly};
constexpr EventDefinition videoads_finish{"videoads_finish", S::OwnOnly};
constexpr EventDefinition video_ads_reward_delivered{"video_ads_reward_delivered", S::OwnOnly};
constexpr EventDefinition videoads_rewardreceived{"videoads_rewardreceived", S::OwnOnly};
constexpr EventDefinition videoads_click{"videoads_click", S::OwnOnly};
constexpr EventDefinition videoads_failed_to_load{"videoads_failed_to_load", S::OwnOnly};
constexpr EventDefinition videoads_show_failed{"videoads_show_failed", S::OwnOnly};
constexpr EventDefinition videoads_show_notready{"videoads_show_notready", S::OwnOnly};
constexpr EventDefinition videoads_offer{"videoads_offer", S::OwnOnly};
constexpr EventDefinition videoads_offer_click{"videoads_offer_click", S::OwnOnly};
constexpr EventDefinition banner_show{"banner_show", S::DefaultFirst};
constexpr EventDefinition banner_close_button{"banner_close_button", S::DefaultFirst};
constexpr EventDefinition app_open_called{"app_open_called", S::OwnOnly};
constexpr EventDefinition app_open_show{"app_open_show", S::OwnOnly};
constexpr EventDefinition app_open_revenue{"app_open_revenue", S::OwnOnly};
constexpr EventDefinition bigo_cb_impression{"bigo_cb_impression", S::OwnOnly};
constexpr EventDefinition cb_comparison{"cb_comparison", S::OwnOnly};
constexpr EventDefinition reward_spin_show{"reward_spin_show", S::DefaultFirst};
constexpr EventDefinition reward_spin{"reward_spin", S::DefaultFirst};
// The events of this shape are emitted with no parameters of their own; a new parameter for one of
// them needs another shape as well as a change of its method.
constexpr EventDefinition monetizr_floatingicon_show{"monetizr_floatingicon_show", S::NameOnly};
// The method behind an event of this shape passes exactly one parameter: "position" here,
// "DeviceModel" for the two vital events further down.
constexpr EventDefinition monetizr_staticscreens_show{"monetizr_staticscreens_show", S::OnePair};
constexpr EventDefinition monetizr_engagementscene_show{"monetizr_engagementscene_show", S::NameOnly};
constexpr EventDefinition monetizr_brandcoupon_scene_show{"monetizr_brandcoupon_scene_show", S::NameOnly};
constexpr EventDefinition monetizr_brandcoupon_email{"monetizr_brandcoupon_email", S::NameOnly};
constexpr EventDefinition monetizr_engagementscene_request{"monetizr_engagementscene_request", S::NameOnly};
constexpr EventDefinition monetizr_engagementscene_finish{"monetizr_engagementscene_finish", S::NameOnly};
constexpr EventDefinition monetizr_reward_claim{"monetizr_reward_claim", S::NameOnly};
constexpr EventDefinition monetizr_reward_claim_false{"monetizr_reward_claim_false", S::NameOnly};
constexpr EventDefinition placement{"placement", S::OwnOnly};
constexpr EventDefinition rw_autotap_show{"rw_autotap_show", S::DefaultFirst};
constexpr EventDefinition rw_instantmoney_show{"rw_instantmoney_show", S::DefaultFirst};
// Currencies
constexpr EventDefinition coin_receive{"coin_receive", S::OwnOnly};
constexpr EventDefinition coin_spend{"coin_spend", S::OwnOnly};
constexpr EventDefinition money_receive{"money_receive", S::OwnOnly};
constexpr EventDefinition ad_ticket_receive{"ad_ticket_receive", S::DefaultFirst};
constexpr EventDefinition ad_ticket_spend{"ad_ticket_spend", S::DefaultFirst};
// Progress
constexpr EventDefinition levelup_tap{"levelup_tap", S::DefaultFirst};
constexpr EventDefinition levelup_tap_tutorial{"levelup_tap_tutorial", S::DefaultFirst};
// The one entry of the table with this shape; its neighbours, which also report the level-up flow,
// use DefaultFirst or OwnOnly. Copying a neighbouring line over this one would change the shape of
// the event.
constexpr EventDefinition levelup_reward{"levelup_reward", S::DefaultLast};
constexpr EventDefinition levelup_reward_ads{"levelup_reward_ads", S::DefaultFirst};
constexpr EventDefinition level_up_ready{"level_up_ready", S::OwnOnly};
constexpr EventDefinition levelup_tap_success{"levelup_tap_success", S::OwnOnly};
constexpr EventDefinition level_up_success{"level_up_success", S::OwnOnly};
// A C++ name cannot begin with a digit, so the constant drops the "2d_" that the sent name has.
// The string is what goes out, and the constant is just the handle used in this code.
constexpr EventDefinition cutscene_skip{"2d_cutscene_skip", S::OwnOnly};
constexpr EventDefinition user_ftue_4{"user_ftue_4", S::OwnOnly};
constexpr EventDefinition submain_tap{"submain_tap", S::DefaultFirst};
constexpr EventDefinition submain_maintab_tap{"submain_maintab_tap", S::DefaultFirst};
constexpr EventDefinition submain_itemnode_tap{"submain_itemnode_tap", S::DefaultFirst};
constexpr EventDefinition submain_item_tap{"submain_item_tap", S::DefaultFirst};
constexpr EventDefinition equipment_click{"equipment_click", S::DefaultFirst};
constexpr EventDefinition equipment_new_item_button{"equipment_new_item_button", S::DefaultFirst};
constexpr EventDefinition equipment_unlock{"equipment_unlock", S::DefaultFirst};
constexpr EventDefinition equipment_upgrade{"equipment_upgrade", S::DefaultFirst};
constexpr EventDefinition equiment_equip{"equiment_equip", S::DefaultFirst};
constexpr EventDefinition daily_reward_show{"daily_reward_show", S::OwnOnly};
constexpr EventDefinition daily_reward_claim{"daily_reward_claim", S::OwnOnly};
constexpr EventDefinition daily_mission_progression{"daily_mission_progression", S::DefaultFirst};
// Shop
constexpr EventDefinition shop_navigation{"shop_navigation", S::DefaultFirst};
constexpr EventDefinition money_shop_tap{"money_shop_tap", S::DefaultFirst};
constexpr EventDefinition money_pack_tap{"money_pack_tap", S::DefaultFirst};
constexpr EventDefinition infor_tap{"infor_tap", S::DefaultFirst};
constexpr EventDefinition item_receive{"item_receive", S::DefaultFirst};
constexpr EventDefinition iap_button_show{"iap_button_show", S::DefaultFirst, true};
constexpr EventDefinition iap_button_click{"iap_button_click", S::DefaultFirst};
constexpr EventDefinition iap_moneyshop_popup_show{"iap_moneyshop_popup_show", S::DefaultFirst, true};
constexpr EventDefinition iap_removead_popup_show{"iap_removead_popup_show", S::DefaultFirst, true};
constexpr EventDefinition iap_vipticket_popup_show{"iap_vipticket_popup_show", S::DefaultFirst, true};
// This entry and the next are sent by one method, which picks between them by the state of the
// subscription banner. They take no parameters, so the event name alone tells the two popups
// apart.
constexpr EventDefinition iap_noads_popup_show{"iap_noads_popup_show", S::DefaultFirst};
constexpr EventDefinition iap_noads_intro_popup_show{"iap_noads_intro_popup_show", S::DefaultFirst};
constexpr EventDefinition iap_icon_show{"iap_icon_show", S::DefaultFirst, true};
constexpr EventDefinition iap_icon_click{"iap_icon_click", S::DefaultFirst, true};
constexpr EventDefinition iap_impression_show{"iap_impression_show", S::DefaultFirst, true};
constexpr EventDefinition iap_impression_click{"iap_impression_click", S::DefaultFirst, true};
constexpr EventDefinition ads_remove_tap{"ads_remove_tap", S::DefaultFirst};
constexpr EventDefinition ads_remove_buy{"ads_remove_buy", S::DefaultFirst};
constexpr EventDefinition ads_remove_close{"ads_remove_close", S::DefaultFirst};
constexpr EventDefinition vip_ticket_open{"vip_ticket_open", S::DefaultFirst};
constexpr EventDefinition vip_ticket_buy{"vip_ticket_buy", S::DefaultFirst};
constexpr EventDefinition vip_ticket_close{"vip_ticket_close", S::DefaultFirst};
constexpr EventDefinition iap_popup_clickbuy{"iap_popup_clickbuy", S::DefaultFirst};
constexpr EventDefinition purchase_completed_new{"purchase_completed_new", S::DefaultFirst};
constexpr EventDefinition purchase_failed{"purchase_failed", S::DefaultFirst};
// Fights, minigames, trivia (the fight and machine names are built from the argument)
constexpr EventDefinition minigame_tap{"minigame_tap", S::DefaultFirst};
constexpr EventDefinition minigame_play_tap{"minigame_play_tap", S::DefaultFirst};
// OwnOnly here goes with a method that passes the levels, play time and map itself; the same holds
// for the two boss battle pass events below.
constexpr EventDefinition minigame_cup_tap{"minigame_cup_tap", S::OwnOnly};
// The rank and league events have a fixed name for each machine, unlike the show, tap, close,
// result and claim events, whose prefix EmitMachine adds from the machine opened last.
constexpr EventDefinition punch_new_rank{"punch_new_rank", S::DefaultFirst};
constexpr EventDefinition punch_no_new_rank{"punch_no_new_rank", S::DefaultFirst};
constexpr EventDefinition punch_new_league{"punch_new_league", S::DefaultFirst};
constexpr EventDefinition hammer_new_rank{"hammer_new_rank", S::DefaultFirst};
constexpr EventDefinition hammer_no_new_rank{"hammer_no_new_rank", S::DefaultFirst};
constexpr EventDefinition hammer_new_league{"hammer_new_league", S::DefaultFirst};
constexpr EventDefinition minigame_leaderboard{"minigame_leaderboard", S::DefaultFirst};
constexpr EventDefinition minigame_bossbattlepass_fight{"minigame_bossbattlepass_fight", S::OwnOnly, true};
constexpr EventDefinition minigame_bossbattlepass_entrance{"minigame_bossbattlepass_entrance", S::OwnOnly, true};
constexpr EventDefinition trivia_tap{"trivia_tap", S::DefaultFirst};
constexpr EventDefinition trivia_close{"trivia_close", S::DefaultFirst};
constexpr EventDefinition trivia_claim{"trivia_claim", S::DefaultFirst};
constexpr EventDefinition trivia_claim_ads{"trivia_claim_ads", S::DefaultFirst};
constexpr EventDefinition trivia_answer{"trivia_answer", S::DefaultFirst};
constexpr EventDefinition trivia_correct{"trivia_correct", S::DefaultFirst};
constexpr EventDefinition trivia_incorrect{"trivia_incorrect", S::DefaultFirst};
// Screens, popups, feedback, services
constexpr EventDefinition mainscreen_navigation{"mainscreen_navigation", S::DefaultFirst};
constexpr EventDefinition popup_show{"popup_show", S::DefaultFirst, true};
constexpr EventDefinition popup_click{"popup_click", S::DefaultFirst, true};
constexpr EventDefinition icon_show{"icon_show", S::DefaultFirst, true};
constexpr EventDefinition icon_click{"icon_click", S::DefaultFirst, true};
// The sent name starts with a capital letter while the constant does not; the two vital events
// below also differ from their constants in case. Take the string, not the constant, when looking
// for an event in reports.
constexpr EventDefinition mainprofile_tap{"Mainprofile_tap", S::DefaultFirst, true};
constexpr EventDefinition character_tap{"character_tap", S::DefaultFirst};
constexpr EventDefinition rating_show{"rating_show", S::DefaultFirst};
constexpr EventDefinition rating_close{"rating_close", S::DefaultFirst};
constexpr EventDefinition rating_5_star{"rating_5_star", S::DefaultFirst};
constexpr EventDefinition rating_1_4_star{"rating_1_4_star", S::DefaultFirst};
constexpr EventDefinition feedback_show{"feedback_show", S::DefaultFirst};
constexpr EventDefinition feedback_close{"feedback_close", S::DefaultFirst};
constexpr EventDefinition feedback_send{"feedback_send", S::DefaultFirst};
constexpr EventDefinition feedback_content_short{"feedback_content_short", S::DefaultFirst};
constexpr EventDefinition survey_show{"survey_show", S::NameOnly};
constexpr EventDefinition survey_click{"survey_click", S::OwnOnly};
constexpr EventDefinition survey_answer{"survey_answer", S::OwnOnly};
constexpr EventDefinition rw_offline_show{"rw_offline_show", S::DefaultFirst};
constexpr EventDefinition rw_offline_claim{"rw_offline_claim", S::DefaultFirst};
constexpr EventDefinition vital_active{"Vital_Active", S::OnePair};
constexpr EventDefinition vital_turn_off_ads{"Vital_TurnOffAds", S::OnePair};
constexpr EventDefinition download_dlc_start{"download_dlc_start", S::NameOnly};
constexpr EventDefinition download_dlc_end{"download_dlc_end", S::OwnOnly};
constexpr EventDefinition extract_dlc_start{"extract_dlc_start", S::NameOnly};
constexpr EventDefinition extract_dlc_end{"extract_dlc_end", S::OwnOnly};
}  // namespace ev

// The per-ad counters of GameState::lsEventAdsCounts, by event.
enum Counter {
  // Each value is a position in lsEventAdsCounts, running from 0 for kFullAdsRequest to 23 for
  // kRewardSpinShow. Putting a new one in the middle would make the later events go on counting
  // from another event's number, so add at the end and raise the 24 in RaiseCounter with it.
  kFullAdsRequest = 0, kFullAdsRequestSuccess, kFullAdsRequestFailed, kFullAdsShowCalled, kFullAdsShowReady,
  kFullAdsShowNotReady, kFullAdsShowSuccess, kVideoAdsLoaded, kVideoAdsShowReady, kVideoAdsShow, kVideoAdsFinish,
  kVideoAdsRewardDelivered, kVideoAdsRewardReceived, kVideoAdsClick, kVideoAdsFailedToLoad, kVideoAdsShowFailed,
  kVideoAdsShowNotReady, kVideoAdsOffer, kVideoAdsOfferClick, kBannerShow, kAppOpenShow, kRewardSpin,
  kBannerCloseButton, kRewardSpinShow,
};

// The text of step n stands at index n - 1: step 1 is "Loading start" and step 57, the last, is
// "Tap level up 3rd". Adding or removing a line in the middle shifts the text of each later step,
// while the callers go on passing the same numbers. The texts are sent as they stand, double
// spaces included.
constexpr const char* kFtueSteps[] = {
    "Loading start",
    "Loading end",
    "Boss fight round 1 - Battle start",
    "Boss fight round 1 - Tutorial mechanic Timing - Show",
    "Boss fight round 1 - User tap to fight 1st",
    "Boss fight round 1 - Win screen",
    "Boss fight round 2 - Battle start",
    "Boss fight round 2 - Get reward ads 1st - Damage Booster - tap",
    "Boss fight round 2 - User tap to fight 1st",
    "Boss fight round 2 -  Tutorial for Health booster - Show",
    "Boss fight round 2 -  Tutorial for Health booster - Tap",
    "Boss fight round 2 -  Tutorial for Damage booster - Show",
    "Boss fight round 2 -  Tutorial for Damage booster - Tap",
    "Boss fight round 2 - User tap to fight 2nd",
    "Boss fight round 2 - Get reward ads 2nd - Damage Booster - tap",
    "Boss fight round 2 - Get reward ads 2nd - HP Booster - tap",
    "Boss fight round 2 - User tap to fight 3rd",
    "Boss fight round 2 - Win screen",
    "Boss fight round 3 - Battle start",
    "Boss fight round 3 - Get reward ads 1st - Damage Booster - tap",
    "Boss fight round 3 - User tap to fight 1st",
    "3D Story line start",
    "3D Story line - tap skip",
    "Show tutorial dialog 1",
    "Tap tutorial dialog 1",
    "Tap tutorial dialog 2",
    "Tap tutorial dialog 3",
    "Tap tutorial dialog 4",
    "Upgrade  WEIGHT 05 times to earn more Money and Experience - show",
    "Upgrade  WEIGHT 05 times to earn more Money and Experience - tap",
    "Upgrade  POWER 05 times to earn more Money and Experience - show",
    "Upgrade  POWER 05 times to earn more Money and Experience -  tap",
    "Balance Power & Weight Guide - show",
    "Keep Taping to Speed Up - show",
    "Keep Taping to Speed Up - tap",
    "Tap to claim Auto Tap booster - show",
    "Tap to claim Auto Tap booster - tap",
    "Free Tap - Get reward ads - tap",
    "Level up to transform the character's body - show",
    "Level up to transform the character's body - tap",
    "Pop up level up - show",
    "Tap to close pop up level up (can be closed by tap X or tap watch rewarded)",
    "Tap to claim a ton of cash - show",
    "Tap to claim a ton of cash - tap",
    "Hold to upgrade your dumbbell faster - show",
    "Hold to upgrade your dumbbell faster - tap",
    "Enough money to level up 2nd- Light the btn Level Up",
    "Tap level up 2nd",
    "Access Inventory to manage your Equipment - tap",
    "UNLOCK new Equipment - tap",
    "SELECT Equipment - tap",
    "UPGRADE equipment for better stats - tap",
    "EQUIP any equipment to your liking - tap",
    "You're well equipped now. Let's get back to training! - show",
    "Tap to upgrade randomly",
    "Enough money to level up 3rd- Light the btn Level Up",
    "Tap level up 3rd",
};

// One table serves both directions: ImpressionItemOf goes from product to impression item,
// ProductOf the other way. Both take the first match, so a product or an impression item that
// appeared twice would hide its later pair from one of them.
constexpr std::pair<IAPItem, IAPImpressionItem> kImpressionItems[] = {
    {IAPItem::IAP_COIN_PACK_1, IAPImpressionItem::coin_mini},
    {IAPItem::IAP_COIN_PACK_2, IAPImpressionItem::coin_booster},
    {IAPItem::IAP_COIN_PACK_3, IAPImpressionItem::coin_big},
    {IAPItem::IAP_COIN_PACK_4, IAPImpressionItem::coin_huge},
    {IAPItem::IAP_COIN_PACK_5, IAPImpressionItem::coin_giant},
    {IAPItem::IAP_STARTER_PACK, IAPImpressionItem::starter_pack},
    {IAPItem::IAP_EPIC_PACK, IAPImpressionItem::epic_pack},
    {IAPItem::IAP_LEGENDARY_PACK, IAPImpressionItem::legendary_pack},
    {IAPItem::IAP_EPIC_PACK_SALE, IAPImpressionItem::epic_sale},
    {IAPItem::IAP_LEGENDARY_PACK_SALE, IAPImpressionItem::legend_sale},
    {IAPItem::IAP_AD_FREE_TICKET_PILE, IAPImpressionItem::ticket_pile},
    {IAPItem::IAP_AD_FREE_TICKET_PACK, IAPImpressionItem::ticket_pack},
    {IAPItem::IAP_AD_FREE_TICKET_CASE, IAPImpressionItem::ticket_case},
    {IAPItem::IAP_REMOVE_ADS, IAPImpressionItem::remove_ad},
    {IAPItem::IAP_VIP_TICKET, IAPImpressionItem::vip_ticket},
    {IAPItem::IAP_DOUBLE_INCOME, IAPImpressionItem::double_income},
    {IAPItem::IAP_AUTO_TAP, IAPImpressionItem::auto_tap},
    {IAPItem::IAP_CAT_OFFER, IAPImpressionItem::cat_offer},
    {IAPItem::IAP_SUBSCRIPTION, IAPImpressionItem::noads_sub},
    {IAPItem::IAP_GOLD_MEMBERSHIP, IAPImpressionItem::gold_subscription},
};
// clang-format on

constexpr std::string_view kImpressionSources[] = {"pop_up_direct", "icon_click", "shop",    "banner_close",
                                                  "new_item_button", "panel",     "icon",    "restore",
                                                  "unknown",       "after_preview", "equipment_outfit"};
// The enum value is the index into kImpressionSources, so the order of that array must follow the
// enum: value 2 gives "shop". A value past the last of the eleven texts, or a negative one, which
// becomes huge as an unsigned number, gives an empty text instead of a read outside the array.
std::string_view SourceName(IAPImpressionSource s) {
  const auto i = static_cast<std::size_t>(s);
  return i < std::size(kImpressionSources) ? kImpressionSources[i] : std::string_view();
}
// The position `none` is sent as the word "null", which differs from the empty text returned for a
// value outside the enum. With no default case, a compiler can warn when a new enum value is not
// handled here.
std::string_view PositionName(IAPImpressionPosition p) {
  switch (p) {
    case IAPImpressionPosition::none: return "null";
    case IAPImpressionPosition::start_session: return "start_session";
    case IAPImpressionPosition::level_up: return "level_up";
    case IAPImpressionPosition::custom: return "custom";
  }
  return {};
}
// The sent names differ from the route names: Tournament is reported as "battle_pass", and Home
// and None both as "training". A value outside the enum gives an empty text.
std::string_view TabText(MenuTabRoute route) {
  switch (route) {
    case MenuTabRoute::Shop: return "shop";
    case MenuTabRoute::Equipment: return "equipment";
    case MenuTabRoute::Tournament: return "battle_pass";
    case MenuTabRoute::MiniGames: return "minigame";
    case MenuTabRoute::Home:
    case MenuTabRoute::None: return "training";
  }
  return {};
}
// Any placement other than app_resume is reported as "app_open", so a new placement would be
// counted there until it gets a text of its own.
std::string_view PlacementName(AppOpenAdPlacement p) { return p == AppOpenAdPlacement::app_resume ? "app_resume" : "app_open"; }

// The level that the events report is Progress. Without a game state it is 0, so an event sent
// that early still goes out with its full set of parameters.
std::int64_t Level(GameState* s) { return s ? s->Progress : 0; }
// Like Level, this gives 0 without a game state, so a 0 in a report can mean an empty purse or a
// state that was not there yet.
std::int64_t Coin(GameState* s) { return s ? s->GetCoin() : 0; }
std::string NameWith(const char* pattern, const std::string& name) {
  std::string out = pattern;
  // The search goes on behind the inserted text, so a name that itself contains "NAME" is not
  // replaced again and the loop ends. With "minigame_NAME_win" and "boxing" the match is at 9, the
  // result is "minigame_boxing_win", and the next search starts at 15. An empty name just removes
  // the placeholder.
  for (std::size_t at = out.find("NAME"); at != std::string::npos; at = out.find("NAME", at + name.size()))
    out.replace(at, 4, name);
  return out;
}

}  // namespace

// ---- Ads ---------------------------------------------------------------------------------------

int GameAnalyticsManager::RaiseCounter(int index) {
  // The index must be one of the Counter values, because it is used to address the list without a
  // check of its own.
  GameState* s = State();
  // Without a state nothing is counted, and the caller still sends its event, with 0 as the
  // accumulated number.
  if (!s) return 0;
  // A list that is empty or shorter than the enum grows here with zeros, and the counts it already
  // holds stay. This makes the access below valid for the indices 0 to 23.
  if (s->lsEventAdsCounts.size() < 24) s->lsEventAdsCounts.resize(24, 0);
  // The count is raised before it is returned, so the first event of a kind reports 1, not 0.
  return ++s->lsEventAdsCounts[static_cast<std::size_t>(index)];
}

// The shared body of the full-screen and rewarded video events. `reward` and `source` are optional
// by pointer: nullptr leaves the parameter out, while a pointer to kNull sends it with the text
// "null". The parameters go out in the order accumulated, ads_network, reward, position, level,
// source_type.
void GameAnalyticsManager::SendCountedAdEvent(const EventDefinition& event, int counter, const std::string& network,
                                              const std::string* reward, const std::string& position,
                                              const SourceTypeAds* source) {
  // The counter goes up while the list is built, before Emit is reached, so the count also rises
  // for an event that Emit might not pass on. One call must therefore stand for one real ad event.
  Parameters p{I("accumulated", RaiseCounter(counter)), T("ads_network", network)};
  if (reward) p.push_back(T("reward", *reward));
  p.push_back(T("position", position));
  p.push_back(I("level", Level(State())));
  if (source) p.push_back(T("source_type", ToString(*source)));
  Emit(event, std::move(p));
}

std::pair<std::string, std::string> GameAnalyticsManager::GetRWAdRewardInfo(RewardAdType rewardAdType,
                                                                           RewardAdPosition rewardAdPosition) {
  // Both texts are looked up before a member is touched. When either is missing the exception
  // leaves the earlier pair in place, so the type and the position that are remembered still
  // belong together.
  const std::string_view reward = RewardAdText(rewardAdType);
  const std::string_view position = RewardAdText(rewardAdPosition);
  if (reward.empty() || position.empty())
    throw std::invalid_argument("no analytics text for this rewarded-ad type or position");
  // The pair is remembered in the manager as well as returned, as VideoAdOfferClickEvent does with
  // the texts it is given. The later of the two calls decides what the members hold.
  Watching_RW_Type = std::string(reward);
  Watching_RW_Position = std::string(position);
  // The caller gets copies, so a later offer that overwrites the members does not change a pair
  // already handed out.
  return {*Watching_RW_Type, *Watching_RW_Position};
}

namespace {
// A real string object, because the methods below pass its address as the reward. It lives as long
// as the program, and its text "null" marks a value the event has but the call does not know.
const std::string kNull = "null";
}

// Passing nullptr for the reward and the source leaves both parameters out, so the full-screen
// request events have the four common parameters and no more. The success and failure variants
// differ from this one just in event and counter.
void GameAnalyticsManager::FullAdsRequestEvent(const std::string& n, const std::string& pos) {
  SendCountedAdEvent(ev::fullads_request, kFullAdsRequest, n, nullptr, pos, nullptr);
}
void GameAnalyticsManager::FullAdsRequestSuccessEvent(const std::string& n, const std::string& pos) {
  SendCountedAdEvent(ev::fullads_request_success, kFullAdsRequestSuccess, n, nullptr, pos, nullptr);
}
void GameAnalyticsManager::FullAdsRequestFailedEvent(const std::string& n, const std::string& pos) {
  SendCountedAdEvent(ev::fullads_request_failed, kFullAdsRequestFailed, n, nullptr, pos, nullptr);
}
// This method is not told a network, so the parameter is sent as "null" and not left out. That
// keeps the same columns as in the events that do know their network.
void GameAnalyticsManager::FullAdsShowCalledEvent(const std::string& pos) {
  SendCountedAdEvent(ev::fullads_show_called, kFullAdsShowCalled, kNull, nullptr, pos, nullptr);
}
void GameAnalyticsManager::FullAdsShowReadyEvent(const std::string& pos) {
  SendCountedAdEvent(ev::fullads_show_ready, kFullAdsShowReady, kNull, nullptr, pos, nullptr);
}
// Neither the network nor the position is known to this call, so both are sent as "null". The
// count and the level are the parts that carry information here.
void GameAnalyticsManager::FullAdsShowNotReadyEvent() {
  SendCountedAdEvent(ev::fullads_show_notready, kFullAdsShowNotReady, kNull, nullptr, kNull, nullptr);
}
// The pointer refers to this method's own parameter. That holds because SendCountedAdEvent turns
// it into text before it returns; it must not be stored for later.
void GameAnalyticsManager::FullAdsShowSuccessEvent(const std::string& n, const std::string& pos, SourceTypeAds source) {
  SendCountedAdEvent(ev::fullads_show_success, kFullAdsShowSuccess, n, nullptr, pos, &source);
}
// The method speaks of a request, but the event sent is "videoads_loaded" with its own counter.
// The ad is not tied to an offer at this point, so the reward and the position are the text
// "null".
void GameAnalyticsManager::RWAdsRequestSuccessEvent(const std::string& n, SourceTypeAds source) {
  SendCountedAdEvent(ev::videoads_loaded, kVideoAdsLoaded, n, &kNull, kNull, &source);
}
// The readiness events know the reward and the position but are not told a network, the reverse of
// the show and finish events, which know the network and send "null" for the other two.
void GameAnalyticsManager::VideoAdShowReadyEvent(const std::string& reward, const std::string& pos) {
  SendCountedAdEvent(ev::videoads_show_ready, kVideoAdsShowReady, kNull, &reward, pos, nullptr);
}
void GameAnalyticsManager::VideoAdShowEvent(const std::string& n, SourceTypeAds source) {
  SendCountedAdEvent(ev::videoads_show, kVideoAdsShow, n, &kNull, kNull, &source);
}
void GameAnalyticsManager::VideoAdFinishEvent(const std::string& n) {
  SendCountedAdEvent(ev::videoads_finish, kVideoAdsFinish, n, &kNull, kNull, nullptr);
}
// Reports what was handed out and where, with no network. VideoAdRewardReceivedEvent below has the
// opposite view, the network without the reward, and the two count separately, so one watched ad
// can raise both.
void GameAnalyticsManager::VideoAdRewardDeliveredEvent(const std::string& reward, const std::string& pos) {
  SendCountedAdEvent(ev::video_ads_reward_delivered, kVideoAdsRewardDelivered, kNull, &reward, pos, nullptr);
}
// Just the network name is taken from the ad information; the reward and the position are sent as
// "null" even when an offer click has stored them in the Watching_RW members.
void GameAnalyticsManager::VideoAdRewardReceivedEvent(const AdInfo& ad) {
  SendCountedAdEvent(ev::videoads_rewardreceived, kVideoAdsRewardReceived, ad.networkName, &kNull, kNull, nullptr);
}
void GameAnalyticsManager::VideoAdClickEvent(const AdInfo& ad) {
  SendCountedAdEvent(ev::videoads_click, kVideoAdsClick, ad.networkName, &kNull, kNull, nullptr);
}
// No network and no offer are passed in, so the event has "null" in three places; what it adds is
// the running number of failed loads and the player's level.
void GameAnalyticsManager::VideoAdFailedToLoadEvent() {
  SendCountedAdEvent(ev::videoads_failed_to_load, kVideoAdsFailedToLoad, kNull, &kNull, kNull, nullptr);
}
void GameAnalyticsManager::VideoAdShowFailedEvent(const AdInfo& ad) {
  SendCountedAdEvent(ev::videoads_show_failed, kVideoAdsShowFailed, ad.networkName, &kNull, kNull, nullptr);
}
void GameAnalyticsManager::VideoAdShowNotReadyEvent(const std::string& reward, const std::string& pos) {
  SendCountedAdEvent(ev::videoads_show_notready, kVideoAdsShowNotReady, kNull, &reward, pos, nullptr);
}
void GameAnalyticsManager::VideoAdOfferEvent(const std::string& reward, const std::string& pos) {
  GameAdsManager* ads = GameAdsManager::Instance();
  // An offer is counted only when a rewarded ad could really be shown. Without the ads manager, or
  // while no ad is ready, the call returns before the counter goes up, so the numbers of offers
  // and offer clicks stay comparable.
  if (!ads || !ads->IsRewardedReady()) return;
  SendCountedAdEvent(ev::videoads_offer, kVideoAdsOffer, kNull, &reward, pos, nullptr);
}
// Unlike the offer itself, the click is sent without asking whether an ad is ready. The reward and
// the position are stored first, so the members already describe this offer when the event goes
// out.
void GameAnalyticsManager::VideoAdOfferClickEvent(const std::string& reward, const std::string& pos) {
  Watching_RW_Type = reward;
  Watching_RW_Position = pos;
  SendCountedAdEvent(ev::videoads_offer_click, kVideoAdsOfferClick, kNull, &reward, pos, nullptr);
}

void GameAnalyticsManager::EventBannerShow(SourceTypeAds source) {
  // Remembered for EventBannerRemoveAdClicked, which has no source of its own and reports the one
  // of the banner shown last.
  currentTypeAds = source;
  GameState* s = State();
  // The counter goes up by one for each show, and the device id is an empty text when there is no
  // game state. The banner event builds its own list because it has no network, reward or position
  // to give to SendCountedAdEvent.
  const int n = RaiseCounter(kBannerShow);
  Emit(ev::banner_show, {I("accumulated", n), T("user_device_id", s ? s->UserDeviceId : ""), T("source_type", ToString(source))});
}
// Has its own counter, kBannerCloseButton, so the accumulated number counts the taps and not the
// banners. The source type is the one EventBannerShow stored, so a show has to come first for it
// to describe the right banner.
void GameAnalyticsManager::EventBannerRemoveAdClicked(ScreenTypeOfRemoveAdBottomPlacement screen) {
  GameState* s = State();
  const int n = RaiseCounter(kBannerCloseButton);
  Emit(ev::banner_close_button, {I("accumulated", n), T("user_device_id", s ? s->UserDeviceId : ""),
                                 T("source_type", ToString(currentTypeAds)), T("screen_type", ToString(screen))});
}
// The call for an app open ad is not counted; the accumulated number belongs to the show event
// below.
void GameAnalyticsManager::EventAppOpenAdCalled(AppOpenAdPlacement placement) {
  Emit(ev::app_open_called, {T("placement", PlacementName(placement))});
}
void GameAnalyticsManager::EventAppOpenAdShow(AppOpenAdPlacement placement) {
  GameState* s = State();
  // EventAppOpenAdRevenue reads this same counter later, so the show must be reported before its
  // revenue for both to carry the same number.
  const int n = RaiseCounter(kAppOpenShow);
  Emit(ev::app_open_show, {I("accumulated", n), T("user_device_id", s ? s->UserDeviceId : ""),
                           T("placement", PlacementName(placement))});
}
void GameAnalyticsManager::EventAppOpenAdRevenue(std::int64_t revenueMicros) {
  GameState* s = State();
  // The counter is read and not raised, so the revenue gets the number of the latest show: after
  // the third show it is sent with 3. The size is checked because the list can still be shorter
  // than index 20 when no counter was raised before; the number is then 0.
  const int n = s && s->lsEventAdsCounts.size() > kAppOpenShow ? s->lsEventAdsCounts[kAppOpenShow] : 0;
  Emit(ev::app_open_revenue, {I("accumulated", n), I("revenue", revenueMicros)});
}
// Reports one impression with its revenue as a fractional number, whereas the app open revenue
// above is sent as a whole number of micros. The two values cannot be added without bringing them
// to one unit.
void GameAnalyticsManager::BigoImpression(AdImpressionType adType, const std::string& placementId, double revenue) {
  Emit(ev::bigo_cb_impression, {T("ad_type", ToString(adType)), T("placement_id", placementId), D("revenue", revenue)});
}
// Both amounts are doubles and stand side by side in the call, so swapping them compiles without a
// warning. The first goes out as "max_revenue", the second as "bigo_cb_revenue".
void GameAnalyticsManager::BigoComparison(AdImpressionType adType, double maxRevenue, double bigoRevenue) {
  Emit(ev::cb_comparison, {T("ad_type", ToString(adType)), D("max_revenue", maxRevenue), D("bigo_cb_revenue", bigoRevenue)});
}
void GameAnalyticsManager::LuckySpin2DShow(bool isSpinEnable, MoneyReceivePosition positionReceive) {
  // Showing the wheel and spinning it have separate counters, kRewardSpinShow and kRewardSpin, so
  // a wheel opened ten times and spun four times reports 10 and 4.
  const int n = RaiseCounter(kRewardSpinShow);
  Emit(ev::reward_spin_show,
       {I("accumulated", n), T("spin_status", isSpinEnable ? "on" : "off"), T("reward_offer", ToString(positionReceive))});
}
void GameAnalyticsManager::LuckySpin2DReward(bool isSpinEnable, int slotReward, MoneyReceivePosition positionReceive) {
  const int n = RaiseCounter(kRewardSpin);
  // Kept for the next EventMoneyReceive, which sends it as the multiplier and then clears it. The
  // spin must therefore be reported before its money is, or the money event goes out without the
  // slot.
  SPIN_REWARD_SLOT = slotReward;
  Emit(ev::reward_spin, {I("reward_slot", slotReward), I("accumulated", n), T("spin_status", isSpinEnable ? "on" : "off"),
                         T("reward_offer", ToString(positionReceive))});
}
void GameAnalyticsManager::MonetizrFloatingiconShow() { Emit(ev::monetizr_floatingicon_show); }
void GameAnalyticsManager::MonetizrStaticscreensShow(const std::string& position) {
  Emit(ev::monetizr_staticscreens_show, {T("position", position)});
}
void GameAnalyticsManager::MonetizrEngagementSceneShow() { Emit(ev::monetizr_engagementscene_show); }
void GameAnalyticsManager::MonetizrBrandCouponSceneShow() { Emit(ev::monetizr_brandcoupon_scene_show); }
void GameAnalyticsManager::MonetizrBrandCouponEmail() { Emit(ev::monetizr_brandcoupon_email); }
void GameAnalyticsManager::MonetizrEngagementSceneRequest() { Emit(ev::monetizr_engagementscene_request); }
void GameAnalyticsManager::MonetizrEngagementSceneFinish() { Emit(ev::monetizr_engagementscene_finish); }
void GameAnalyticsManager::MonetizrRewardSceneClaim() { Emit(ev::monetizr_reward_claim); }
void GameAnalyticsManager::MonetizrRewardSceneClaimFail() { Emit(ev::monetizr_reward_claim_false); }
void GameAnalyticsManager::ISAdsBattlePass() {
  GameState* s = State();
  // The value sent is the progress minus one, but at least 1: progress 5 gives 4, and progress 1
  // gives 1. A missing state is treated as progress 1 and so also gives 1.
  const int progress = s ? s->BattlePassProgress : 1;
  Emit(ev::placement, {I("level_main", Level(s)), I("battle_pass_win", std::max(progress - 1, 1))});
}
void GameAnalyticsManager::RWAutoTapShow() { Emit(ev::rw_autotap_show); }
void GameAnalyticsManager::RWInstantMoneyShow() { Emit(ev::rw_instantmoney_show); }

// ---- Currencies ------------------------------------------------------------------------------------

namespace {
// position, value, total, then the four state values "coin_receive" and its sisters carry.
Parameters CurrencyParameters(GameState* s, std::string_view position, sdk::AnalyticsParameter value,
                              sdk::AnalyticsParameter total) {
  Parameters p;
  // Seven parameters are added here and EventMoneyReceive appends two more, so the reserved room
  // is enough for the nine and the list is not moved while it is built.
  p.reserve(10);
  p.push_back(T("position", position));
  p.push_back(std::move(value));
  // The caller builds the value and the total, because coins are whole numbers and money is a
  // double; the rest of the list is the same for both currencies.
  p.push_back(std::move(total));
  p.push_back(I("level_main", Level(s)));
  // Without a state the four values are sent as 0 instead of being left out, so the list keeps its
  // length and order. GeneratorTap below treats the same case differently.
  p.push_back(I("level_submain", s ? s->Submain.Level : 0));
  p.push_back(D("play_time", s ? s->TotalPlayedTime : 0));
  p.push_back(I("current_map", s ? s->Map : 0));
  return p;
}
}  // namespace

void GameAnalyticsManager::EventCoinReceive(CoinReceivePosition position, int amount) {
  GameState* s = State();
  // The total is the balance at the moment of this call. Whether it includes the amount depends on
  // whether the caller changes the purse before or after reporting, so the order at the call
  // matters.
  Emit(ev::coin_receive, CurrencyParameters(s, ToString(position), I("value", amount), I("total_amount", Coin(s))));
}
void GameAnalyticsManager::EventCoinSpend(CoinSpendPosition position, int amount) {
  GameState* s = State();
  // The amount is passed on with the sign the caller gave it; that coins were spent is told by the
  // event name, not by the value.
  Emit(ev::coin_spend, CurrencyParameters(s, ToString(position), I("value", amount), I("total_amount", Coin(s))));
}
void GameAnalyticsManager::EventMoneyReceive(MoneyReceivePosition position, double amount) {
  GameState* s = State();
  // The amount and the total are doubles here, unlike the coin events, so the two kinds of event
  // have parameters of the same name with different types.
  Parameters p = CurrencyParameters(s, ToString(position), D("value", amount), D("total_amount", s ? s->GetMoney() : 0));
  p.push_back(D("income", s ? s->TotalMoneyPerSecond() : 0));
  // The multiplier is sent as text, so that one parameter can hold either a slot number or the
  // word "null". A value of -1 means that no spin is waiting for its money.
  p.push_back(T("multiplier", SPIN_REWARD_SLOT == -1 ? std::string("null") : std::to_string(SPIN_REWARD_SLOT)));
  Emit(ev::money_receive, std::move(p));
  // Cleared after sending, so one spin marks just one receipt. The position is not looked at: the
  // first money reported after a spin takes the slot, wherever that money came from.
  SPIN_REWARD_SLOT = -1;
}
void GameAnalyticsManager::EventAdFreeTicketReceive(const std::string& position, int amount) {
  // The ticket events pass just the position and the amount; unlike the coin events they add no
  // balance and no state values of their own.
  Emit(ev::ad_ticket_receive, {T("position", position), I("value", amount)});
}
void GameAnalyticsManager::EventAdFreeTicketSpend(const std::string& position, int amount) {
  Emit(ev::ad_ticket_spend, {T("position", position), I("value", amount)});
}

// ---- Progress ----------------------------------------------------------------------------------------

void GameAnalyticsManager::GeneratorTap(const std::string& nameGenerator, int levelGenerator, double cost) {
  GameState* s = State();
  Parameters p;
  p.reserve(9);
  // The first four parameters go out in any case, with 0 for the levels when there is no state.
  p.push_back(I("level_main", Level(s)));
  p.push_back(I("level_submain", s ? s->Submain.Level : 0));
  p.push_back(I("level_generator", levelGenerator));
  p.push_back(D("cost", cost));
  // The money and play values are left out, not set to 0, when there is no state: the event then
  // has four parameters instead of eight. Reports should not expect these columns to be filled in
  // each time.
  if (s) {
    p.push_back(D("income", s->TotalMoneyPerSecond()));
    p.push_back(D("money", s->GetMoney()));
    p.push_back(D("play_time", s->TotalPlayedTime));
    p.push_back(I("current_map", s->Map));
  }
  // Held in a variable because the event definition is given a pointer to its characters; the
  // string must stay alive until Emit returns. A generator called "weight" is sent as
  // "weight_tap".
  const std::string name = nameGenerator + "_tap";
  Emit({name.c_str(), S::OwnOnly}, std::move(p));
}

void GameAnalyticsManager::LevelUpTap() {
  // The tap is reported each time. The conditions that follow concern the separate attribution
  // event and must not stop this one.
  Emit(ev::levelup_tap);
  GameState* s = State();
  // The milestone waits for level 8 and for a connection. Since the flag is not set on this way
  // out, a tap made offline is not lost for good: the next tap at level 8 or above tries again.
  if (!s || s->Progress < 8 || !NetworkUtils::HasConnection()) return;
  auto& settings = engine::Engine::Current().settings();
  if (settings.GetInt("key_levelup_tap_8", 0) != 0) return;
  // Set before the send, so later taps stop at the check above and the milestone is requested once
  // per stored settings. This also means that it is not tried again after a send that did not get
  // through.
  settings.SetInt("key_levelup_tap_8", 1);
  SendAttribution(P_LEVELUP_TAP_8, token_levelup_tap_8, /*checkToken=*/true);
}
void GameAnalyticsManager::LevelUpTapTutorial() { Emit(ev::levelup_tap_tutorial); }
void GameAnalyticsManager::LevelUpReward(int type) { Emit(ev::levelup_reward, {I("type", type)}); }
void GameAnalyticsManager::LevelUpRewardAds() { Emit(ev::levelup_reward_ads); }
void GameAnalyticsManager::LevelUpReady() {
  GameState* s = State();
  // Sends the current level as it is, while the two success events below send one less. Level 5
  // with enough money for the next is reported as 5.
  Emit(ev::level_up_ready, {I("level_main", Level(s)), I("current_map", s ? s->Map : 0)});
}
void GameAnalyticsManager::LevelUpTapSuccess() {
  GameState* s = State();
  // Sends Progress minus one, which names the level that was left when the call comes after
  // Progress went up: with Progress 6 the event says 5. Calling it before the raise would report a
  // level too low.
  Emit(ev::levelup_tap_success, {I("level_main", Level(s) - 1), I("current_map", s ? s->Map : 0)});
}
void GameAnalyticsManager::LevelUpSuccess() {
  GameState* s = State();
  // Uses the same minus one as LevelUpTapSuccess, so the two events of one level-up carry the same
  // level as long as both are sent after Progress has changed.
  Emit(ev::level_up_success, {I("level_main", Level(s) - 1), I("current_map", s ? s->Map : 0)});
}
void GameAnalyticsManager::EventCutsceneSkip() { Emit(ev::cutscene_skip, {I("level", Level(State()))}); }

std::string_view GameAnalyticsManager::FTUEStepDescription(int step) {
  // Steps count from 1, the array from 0. Steps 1 to 57 have a text; 0, a negative number or 58
  // gives an empty one instead of a read outside the array.
  return step >= 1 && step <= static_cast<int>(std::size(kFtueSteps)) ? kFtueSteps[step - 1] : "";
}

void GameAnalyticsManager::FTUE_Events(int step, std::function<void()> finish) {
  // A step already reported is not sent again, but the caller's flow still goes on.
  if (GameState* s = State()) {
    // The list lives in the game state and not in this manager, so which steps count as reported
    // goes with that state. It is searched from the start, which is enough for a few dozen steps.
    std::vector<int>& steps = s->CountFTUEStep_4;
    if (std::find(steps.begin(), steps.end(), step) == steps.end()) {
      // Recorded before the event is sent, so a second call with this step that comes while Emit
      // is running finds it and sends nothing.
      steps.push_back(step);
      // The number is sent as text. A step without a description is not refused: it is recorded
      // and sent with an empty "step_desc".
      Emit(ev::user_ftue_4, {T("step", std::to_string(step)), T("step_desc", FTUEStepDescription(step))});
    }
  }
  // Called directly and after the event, in the same call. It also runs when there is no game
  // state; the step is then neither recorded nor sent, so it can still be reported later.
  if (finish) finish();
}

// Sends the coins held at the moment of the tap, or 0 without a state.
void GameAnalyticsManager::SubmainTap() { Emit(ev::submain_tap, {I("coin", Coin(State()))}); }
void GameAnalyticsManager::SubmainMainTabTap(const std::string& id) { Emit(ev::submain_maintab_tap, {T("maintab_id", id)}); }
void GameAnalyticsManager::SubmainItemNodeTap(const std::string& id) { Emit(ev::submain_itemnode_tap, {T("itemnode_id", id)}); }
// The price is a double while the id and the type are whole numbers, so callers with an integer
// price have it converted on the way in.
void GameAnalyticsManager::SubmainItemTap(int id, int type, double itemPrice) {
  Emit(ev::submain_item_tap, {I("item_id", id), I("type", type), D("item_price", itemPrice)});
}
// The flag has two outcomes and both are named in the event, so a third tab would need more than a
// bool here and in the unlock and equip events.
void GameAnalyticsManager::EventEquipmentClick(bool isEquipmentTab) {
  Emit(ev::equipment_click, {T("navigation", isEquipmentTab ? "equipment" : "outfit")});
}
void GameAnalyticsManager::EquipmentNewItemButtonClicked(EquipmentItemReceiveType receive, int itemID,
                                                         const std::string& itemName, const std::string& rarity) {
  // The id goes through GetExactItemID before it is sent, as in the unlock, upgrade and equip
  // events below. A new equipment event has to do the same, or its ids could not be matched with
  // theirs.
  Emit(ev::equipment_new_item_button, {T("item_receive", ToString(receive)), I("item_id", EquipmentDatabase::GetExactItemID(itemID)),
                                       T("item_name", itemName), T("rarity", rarity)});
}
void GameAnalyticsManager::EventEquipmentUnlock(const std::string& positionReceive, int itemID, const std::string& itemName,
                                                const std::string& rarity, bool isEquipmentTab) {
  // The tab is sent as "type" here and in the equip event, but as "navigation" in the click event
  // above, with the same two texts.
  Emit(ev::equipment_unlock, {T("position", positionReceive), I("item_id", EquipmentDatabase::GetExactItemID(itemID)),
                              T("item_name", itemName), T("rarity", rarity), T("type", isEquipmentTab ? "equipment" : "outfit")});
}
void GameAnalyticsManager::EventEquipmentUpgrade(int itemID, const std::string& itemName, const std::string& itemLevel,
                                                 const std::string& rarity) {
  // The item level is a text supplied by the caller and is passed on unchanged, so it cannot be
  // compared as a number without being converted first.
  Emit(ev::equipment_upgrade, {I("item_id", EquipmentDatabase::GetExactItemID(itemID)), T("item_name", itemName),
                               T("item_level", itemLevel), T("rarity", rarity)});
}
void GameAnalyticsManager::EventEquipmentEquip(int itemID, const std::string& itemName, const std::string& rarity,
                                               bool isEquipmentTab) {
  // Differs from the unlock event in having no position; the id, name, rarity and type keep the
  // same order.
  Emit(ev::equiment_equip, {I("item_id", EquipmentDatabase::GetExactItemID(itemID)), T("item_name", itemName),
                            T("rarity", rarity), T("type", isEquipmentTab ? "equipment" : "outfit")});
}
void GameAnalyticsManager::EventDailyRewardShow(int dayID) {
  // The show adds the player's level itself, while the claim below sends just the day. The day
  // number is passed on as the caller counts it.
  Emit(ev::daily_reward_show, {I("day", dayID), I("level_main", Level(State()))});
}
void GameAnalyticsManager::EventDailyRewardClick(int dayID) { Emit(ev::daily_reward_claim, {I("day", dayID)}); }
void GameAnalyticsManager::EventDailyMissionProgression(const std::string& missionID) {
  GameState* s = State();
  DailyMissionManager* missions = DailyMissionManager::Instance();
  // The first value is the number of missions completed so far, not the index of one; after two
  // completed missions it is 2. The second is the index of the given mission, or -1 when the
  // mission manager does not exist.
  Emit(ev::daily_mission_progression,
       {I("current_mission", s ? static_cast<std::int64_t>(s->CompletedDailyMissionID.size()) : 0),
        I("id_mission", missions ? missions->GetMissionIndex(missionID) : -1)});
}

// ---- Shop ------------------------------------------------------------------------------------------------

IAPImpressionItem GameAnalyticsManager::ImpressionItemOf(IAPItem item) {
  // The member list is filled from the constant table at the first call and kept, so later calls
  // just search it. ProductOf searches the constant table directly, without this copy.
  if (_impressionItemMap.empty()) _impressionItemMap.assign(std::begin(kImpressionItems), std::end(kImpressionItems));
  for (const auto& [product, impression] : _impressionItemMap)
    if (product == item) return impression;
  // A product without a pair in the table is reported as `none` and not as an error, so a purchase
  // of it is still sent.
  return IAPImpressionItem::none;
}

std::string GameAnalyticsManager::DiscountValue(IAPItem item) const {
  GameManager* gm = GameManager::Instance();
  // An empty text means that there is no discount to report, and also covers a game manager or
  // shop manager that is not there yet. The checks run from left to right, so the last one is
  // reached just when both exist.
  if (!gm || !gm->GameIAPManager || !gm->GameIAPManager->IsItemDiscounting(std::string(ToString(item)))) return {};
  // The starter pack has its own value and any other discounted product shares "0.5". The figures
  // are fixed here and not read from the shop, so a changed offer has to be changed here too.
  return item == IAPItem::IAP_STARTER_PACK ? "0.9" : "0.5";
}

void GameAnalyticsManager::ShopNavigation(ShopTabType tab) {
  const std::string_view text = ShopTabText(tab);
  // Thrown before anything is sent, so a tab without a text produces no event with an empty
  // "navigation". A new tab needs its text in ShopTabText before it can be reported.
  if (text.empty()) throw std::invalid_argument("no shop tab of this value");
  Emit(ev::shop_navigation, {T("navigation", text)});
}
void GameAnalyticsManager::MoneyShopTap(int openFrom) {
  // 3: the money button, 2: the diamond button; any other place names no section.
  const char* position = openFrom == 3 ? "money" : openFrom == 2 ? "diamond" : "";
  // The same two numbers choose both texts, but for 3 they differ: the position is "money" and the
  // section "cashrush". For 2 both are "diamond". Any other number leaves both empty, and the
  // event is still sent.
  const char* section = openFrom == 3 ? "cashrush" : openFrom == 2 ? "diamond" : "";
  Emit(ev::money_shop_tap, {T("position_tap", position), T("tab", "money"), T("landing_section", section)});
}
void GameAnalyticsManager::MoneyPackTap(const std::string& product) { Emit(ev::money_pack_tap, {T("product", product)}); }
void GameAnalyticsManager::ShopInfoButtonTap(ShopInfoButtonTapSection section) {
  Emit(ev::infor_tap, {T("section", ToString(section))});
}
// Takes the item name and the product as ready texts, so no lookup in the impression table happens
// here, and the amount is passed on as given.
void GameAnalyticsManager::IAPItemReceive(const std::string& itemName, const std::string& iapItem, int amount) {
  Emit(ev::item_receive, {T("item_name", itemName), T("iap_item", iapItem), I("value", amount)});
}
// The arguments come as position, then offer, but the event lists the offer first. Both are
// strings, so a swapped call compiles and just puts the texts under the wrong names. The click
// event below has the same order.
void GameAnalyticsManager::EventIAPButtonShow(const std::string& position, const std::string& offer) {
  Emit(ev::iap_button_show, {T("offer", offer), T("position", position)});
}
void GameAnalyticsManager::EventIAPButtonClick(const std::string& position, const std::string& offer) {
  Emit(ev::iap_button_click, {T("offer", offer), T("position", position)});
}
void GameAnalyticsManager::EventIAPMoneyShopPopupShow() { Emit(ev::iap_moneyshop_popup_show); }
void GameAnalyticsManager::EventIAPRemoveAdPopupShow() { Emit(ev::iap_removead_popup_show); }
void GameAnalyticsManager::EventIAPVipTicketPopupShow() { Emit(ev::iap_vipticket_popup_show); }
void GameAnalyticsManager::EventIAPNoAdsSubscriptionPopupShow(ShowSubscriptionBannerState state) {
  // MainPopup gets its own event and any other state is reported as the intro popup, so a state
  // added later falls under the intro until it is told apart here.
  Emit(state == ShowSubscriptionBannerState::MainPopup ? ev::iap_noads_popup_show : ev::iap_noads_intro_popup_show);
}
void GameAnalyticsManager::EventIAPIconShow(IconEventList offer) { Emit(ev::iap_icon_show, {T("offer", ToString(offer))}); }
void GameAnalyticsManager::EventIAPIconClick(IconEventList offer) {
  // The click adds the level itself, in front of the offer; the show event above passes just the
  // offer.
  Emit(ev::iap_icon_click, {I("level_main", Level(State())), T("offer", ToString(offer))});
}

namespace {
// The reverse of ImpressionItemOf: coin_big gives IAP_COIN_PACK_3. An item without a product, such
// as `none`, gives NA, which ProductId then turns into an empty text.
IAPItem ProductOf(IAPImpressionItem item) {
  for (const auto& [product, impression] : kImpressionItems)
    if (impression == item) return product;
  return IAPItem::NA;
}
std::string ProductId(IAPItem item) {
  // Handled first, so NA is not looked up in the store or among the default ids.
  if (item == IAPItem::NA) return {};
  // The store's own id is preferred. The default id is the fallback for events sent before the
  // store manager exists, so an impression shown early still names a product.
  if (IAPManager* store = IAPManager::Instance()) return store->GetProductId(item);
  return DefaultProductId(item);
}
}  // namespace

void GameAnalyticsManager::EventIAPImpressionShow(IAPImpressionSource source, IAPImpressionPosition position,
                                                  IAPImpressionItem item) {
  // The caller knows the impression item, while the id and the discount depend on the product, so
  // it is looked up once and used for both. An item without a product sends an empty product id.
  const IAPItem product = ProductOf(item);
  Emit(ev::iap_impression_show, {T("imp_source", SourceName(source)), T("imp_popup_position", PositionName(position)),
                                 T("iap_item", ToString(item)), T("product_id", ProductId(product)),
                                 T("discount_value", DiscountValue(product))});
}
void GameAnalyticsManager::EventIAPImpressionClick(IAPImpressionSource source, IAPImpressionPosition position,
                                                   IAPImpressionItem item) {
  // Builds the same five parameters in the same order as the show event, so that shows and clicks
  // can be compared field by field. A change to one list should be made in the other as well.
  const IAPItem product = ProductOf(item);
  Emit(ev::iap_impression_click, {T("imp_source", SourceName(source)), T("imp_popup_position", PositionName(position)),
                                  T("iap_item", ToString(item)), T("product_id", ProductId(product)),
                                  T("discount_value", DiscountValue(product))});
}
void GameAnalyticsManager::AdsRemoveTap() { Emit(ev::ads_remove_tap); }
void GameAnalyticsManager::AdsRemoveBuy() { Emit(ev::ads_remove_buy); }
void GameAnalyticsManager::AdsRemoveClose() { Emit(ev::ads_remove_close); }
void GameAnalyticsManager::VipTicketOpen() { Emit(ev::vip_ticket_open); }
void GameAnalyticsManager::VipTicketBuy() { Emit(ev::vip_ticket_buy); }
void GameAnalyticsManager::VipTicketClose() { Emit(ev::vip_ticket_close); }
void GameAnalyticsManager::EventIAPPopupClickBuy(const std::string& product) {
  Emit(ev::iap_popup_clickbuy, {T("product", product)});
}
void GameAnalyticsManager::EventPurchaseCompletedNew(IAPItem iapType, const std::string& transaction,
                                                     IAPImpressionSource source, IAPImpressionPosition position,
                                                     bool isFreeTrial) {
  // Goes the other way round from the impression events: the product is given and the impression
  // item is looked up. The first two and the next two parameters have the names used there, so a
  // purchase can be followed back to its impression.
  Emit(ev::purchase_completed_new,
       {T("imp_source", SourceName(source)), T("imp_popup_position", PositionName(position)),
        T("iap_item", ToString(ImpressionItemOf(iapType))), T("product_id", ProductId(iapType)),
        T("transaction", transaction.empty() ? kNull : transaction), T("free_trial", isFreeTrial ? "True" : "False"),
        T("discount_value", DiscountValue(iapType))});
}
void GameAnalyticsManager::EventPurchaseFailed(const std::string& product, const std::string& transaction,
                                               PurchaseFailureReason reason) {
  // The product arrives as a text and is sent as it is, without the lookup that a completed
  // purchase goes through. An empty transaction is replaced by "null", as it is there.
  Emit(ev::purchase_failed, {T("product", product), T("transaction", transaction.empty() ? kNull : transaction),
                             T("reason", ToString(reason))});
}

// ---- Fights, minigames, trivia ---------------------------------------------------------------------------

void GameAnalyticsManager::MinigameShow(const std::string& gameName) {
  // The pattern has no "minigame_" in front, unlike those of the tap, booster, win and lose
  // events: a game called "boxing" is sent as "boxing_show". The string has to live until Emit has
  // returned, since the definition points into it.
  const std::string name = NameWith("NAME_show", gameName);
  Emit({name.c_str(), S::DefaultFirst});
}
void GameAnalyticsManager::MinigameTap(const std::string& nameMinigame, float damage, float status) {
  GameState* s = State();
  // Damage and status are floats at the call and are sent as doubles. These four parameters go out
  // even without a state, with 0 for the two levels.
  Parameters p{I("level_main", Level(s)), I("level_submain", s ? s->Submain.Level : 0), D("damage", damage),
               D("status", status)};
  // As in GeneratorTap, the money and play values are missing, not 0, when there is no state, so
  // the event has either four or eight parameters.
  if (s) {
    p.push_back(D("income", s->TotalMoneyPerSecond()));
    p.push_back(D("money", s->GetMoney()));
    p.push_back(D("play_time", s->TotalPlayedTime));
    p.push_back(I("current_map", s->Map));
  }
  const std::string name = NameWith("minigame_NAME_tap", nameMinigame);
  Emit({name.c_str(), S::OwnOnly}, std::move(p));
}
void GameAnalyticsManager::MinigameBooster(const std::string& nameMinigame, const std::string& typeBooster) {
  GameState* s = State();
  // Follows the layout of MinigameTap with the booster text in place of damage and status, so it
  // has three parameters without a state and seven with one.
  Parameters p{I("level_main", Level(s)), I("level_submain", s ? s->Submain.Level : 0), T("type_booster", typeBooster)};
  if (s) {
    p.push_back(D("income", s->TotalMoneyPerSecond()));
    p.push_back(D("money", s->GetMoney()));
    p.push_back(D("play_time", s->TotalPlayedTime));
    p.push_back(I("current_map", s->Map));
  }
  const std::string name = NameWith("minigame_NAME_booster", nameMinigame);
  Emit({name.c_str(), S::OwnOnly}, std::move(p));
}
void GameAnalyticsManager::MinigameWin(const std::string& n, int coin, int type) {
  // A win and a lose event each have a partner with "_ads" at the end. The partner is a separate
  // event with a name of its own and has no "type" parameter, so the two must be added up to get
  // the number of claims if a caller sends just one of them.
  const std::string name = NameWith("minigame_NAME_win", n);
  Emit({name.c_str(), S::DefaultFirst}, {I("coin", coin), I("type", type)});
}
void GameAnalyticsManager::MinigameWinAds(const std::string& n, int coin) {
  const std::string name = NameWith("minigame_NAME_win_ads", n);
  Emit({name.c_str(), S::DefaultFirst}, {I("coin", coin)});
}
void GameAnalyticsManager::MinigameLose(const std::string& n, int coin, int type) {
  const std::string name = NameWith("minigame_NAME_lose", n);
  Emit({name.c_str(), S::DefaultFirst}, {I("coin", coin), I("type", type)});
}
void GameAnalyticsManager::MinigameLoseAds(const std::string& n, int coin) {
  const std::string name = NameWith("minigame_NAME_lose_ads", n);
  Emit({name.c_str(), S::DefaultFirst}, {I("coin", coin)});
}
void GameAnalyticsManager::MinigameMainMenuTap() { Emit(ev::minigame_tap); }
void GameAnalyticsManager::MinigamePlayTap(MiniGamesItemType type) { Emit(ev::minigame_play_tap, {T("minigame", ToString(type))}); }
void GameAnalyticsManager::MinigameCupTap(MiniGamesItemType type) {
  GameState* s = State();
  // The cup event has the state values written out with 0 as their fallback, so it keeps its five
  // parameters even without a state, unlike the tap event of a running minigame.
  Emit(ev::minigame_cup_tap, {I("level_main", Level(s)), I("level_submain", s ? s->Submain.Level : 0),
                              D("play_time", s ? s->TotalPlayedTime : 0), I("current_map", s ? s->Map : 0),
                              T("cup_type", ToString(type))});
}

const char* GameAnalyticsManager::MachinePrefix() const {
  // The machine the scene opened last: its claim comes after the room is back in Training.
  switch (_MinigameScene::Exercise) {
    case Exercise::Mini_Punch: return "punch";
    case Exercise::Mini_Hammer: return "hammer";
    default: return nullptr;
  }
}

void GameAnalyticsManager::EmitMachine(const char* what, Parameters own) {
  // The parameters are built by the caller before the machine is known, as the machines' callers expect.
  const char* prefix = MachinePrefix();
  // Leaves without an event or an error when the last exercise was not one of the two machines, so
  // the callers need no check of their own.
  if (!prefix) return;
  // With "punch" and "claim_ads" the name is "punch_claim_ads". It is kept in a variable because
  // the definition refers to its characters while Emit runs.
  const std::string name = std::string(prefix) + "_" + what;
  Emit({name.c_str(), S::DefaultFirst}, std::move(own));
}

void GameAnalyticsManager::MachineShow() { EmitMachine("show", {}); }
void GameAnalyticsManager::MachineTap() { EmitMachine("tap", {}); }
void GameAnalyticsManager::MachineClose() { EmitMachine("close", {}); }
void GameAnalyticsManager::MachineResult(float score) { EmitMachine("result", {D("score", score)}); }
void GameAnalyticsManager::MachineClaim(float score, bool isWatchAd) {
  // The type tells how the claim was made: 1 with an ad, 0 without. MachineClaimAds is an event of
  // its own, and this method does not send it by itself when an ad was watched.
  EmitMachine("claim", {D("score", score), I("type", isWatchAd ? 1 : 0)});
}
void GameAnalyticsManager::MachineClaimAds(float score) { EmitMachine("claim_ads", {D("score", score)}); }

// The machine is fixed by the method and not taken from MachinePrefix, so the caller has to choose
// between the punch and hammer methods. In return the event does not depend on which machine was
// opened last.
void GameAnalyticsManager::PunchNewRank(int score, const std::string& league) {
  Emit(ev::punch_new_rank, {I("score", score), T("league", league)});
}
void GameAnalyticsManager::PunchNoNewRank(int score, const std::string& league) {
  Emit(ev::punch_no_new_rank, {I("score", score), T("league", league)});
}
// The old league comes before the new one, in the arguments as in the event. Both are strings, so
// a swapped call would compile and report a promotion as a fall.
void GameAnalyticsManager::PunchNewLeague(int score, const std::string& oldLeague, const std::string& newLeague) {
  Emit(ev::punch_new_league, {I("score", score), T("old_league", oldLeague), T("new_league", newLeague)});
}
void GameAnalyticsManager::HammerNewRank(int score, const std::string& league) {
  Emit(ev::hammer_new_rank, {I("score", score), T("league", league)});
}
void GameAnalyticsManager::HammerNoNewRank(int score, const std::string& league) {
  Emit(ev::hammer_no_new_rank, {I("score", score), T("league", league)});
}
// Same order of arguments and parameters as for the punch machine, so both events can be read by
// the same report.
void GameAnalyticsManager::HammerNewLeague(int score, const std::string& oldLeague, const std::string& newLeague) {
  Emit(ev::hammer_new_league, {I("score", score), T("old_league", oldLeague), T("new_league", newLeague)});
}
void GameAnalyticsManager::MinigameLeaderBoardShow(LeaderBoardTitleIndex board, const std::string& currentLeague, int score,
                                                   bool isAutoShow, bool isNewRank, bool isNewLeague) {
  // A board that opened by itself is sent as "passive", one the player opened as "proactive". The
  // two flags are sent as 1 or 0, and the coins are those held when the board is shown.
  Emit(ev::minigame_leaderboard, {I("coin", Coin(State())), I("score", score), T("league", currentLeague),
                                  T("type", isAutoShow ? "passive" : "proactive"), I("new_rank", isNewRank ? 1 : 0),
                                  I("new_league", isNewLeague ? 1 : 0), T("minigame", ToString(board))});
}
void GameAnalyticsManager::BattlePassBossFight(int bossID) {
  GameState* s = State();
  // Without a state the event is dropped, unlike most of the level events above, which replace
  // missing values by 0. The parameters can then be read straight from the state.
  if (!s) return;
  Emit(ev::minigame_bossbattlepass_fight, {I("level_main", s->Progress), I("level_submain", s->Submain.Level),
                                           D("income", s->TotalMoneyPerSecond()), D("play_time", s->TotalPlayedTime),
                                           I("current_map", s->Map), I("boss_id", bossID)});
}
void GameAnalyticsManager::BattlePassBossEntrance() {
  GameState* s = State();
  // The same rule as for the fight: no state, no event. The entrance has the same five state
  // values in the same order, and just the boss id is missing.
  if (!s) return;
  Emit(ev::minigame_bossbattlepass_entrance, {I("level_main", s->Progress), I("level_submain", s->Submain.Level),
                                              D("income", s->TotalMoneyPerSecond()), D("play_time", s->TotalPlayedTime),
                                              I("current_map", s->Map)});
}
void GameAnalyticsManager::TriviaTap() {
  auto& settings = engine::Engine::Current().settings();
  // This is the number of taps before the current one, read from the stored settings, so it goes
  // on counting after a restart.
  const int taps = settings.GetInt("key_trivia_clicked", 0);
  settings.SetInt("key_trivia_clicked", taps + 1);
  // Five earlier taps make this the sixth. The test is for equality and the count has already
  // moved on, so the seventh tap finds 6 and the attribution event is not repeated. No separate
  // flag is needed as it is for the level 8 milestone.
  if (taps == 5) SendAttribution(P_TRIVIA_TAP_6, token_trivia_tap_6, /*checkToken=*/true);
  Emit(ev::trivia_tap);
}
void GameAnalyticsManager::TriviaClose() { Emit(ev::trivia_close); }
void GameAnalyticsManager::TriviaClaim(int type) { Emit(ev::trivia_claim, {I("type", type)}); }
void GameAnalyticsManager::TriviaClaimAds() { Emit(ev::trivia_claim_ads); }
void GameAnalyticsManager::TriviaAnswer(const std::string& id, bool type) {
  // The answer is sent as 1 for true and 0 for false; the item id stays a text. Right and wrong
  // answers have events of their own below, which this method does not send.
  Emit(ev::trivia_answer, {T("item_id", id), I("type", type ? 1 : 0)});
}
void GameAnalyticsManager::TriviaCorrect(const std::string& id) { Emit(ev::trivia_correct, {T("item_id", id)}); }
void GameAnalyticsManager::TriviaIncorrect(const std::string& id) { Emit(ev::trivia_incorrect, {T("item_id", id)}); }

// ---- Screens, popups, feedback, services --------------------------------------------------------------

void GameAnalyticsManager::MainScreenNavigation(MenuTabRoute route) {
  // The screen name comes from TabText, so the home screen is reported as "training", and the
  // coins are those held when the player moves.
  Emit(ev::mainscreen_navigation, {I("coin", Coin(State())), T("screen_type", TabText(route))});
}
void GameAnalyticsManager::EventPopupShow(const std::string& popupName) { Emit(ev::popup_show, {T("popup_name", popupName)}); }
// The popup name and the click position are both strings; the first should be the name given to
// EventPopupShow, since it is what links a click to its show.
void GameAnalyticsManager::EventPopupClick(const std::string& popupName, const std::string& clickPosition) {
  Emit(ev::popup_click, {T("popup_name", popupName), T("position_click", clickPosition)});
}
void GameAnalyticsManager::EventIconShow(const std::string& iconName) {
  MainMenu* main = MainMenu::Instance();
  MenuManager* hub = MenuManager::Instance();
  GameTutorialManager* tutorial = GameTutorialManager::Instance();
  // The icon counts as on the main screen when the home route is open, no popup is up and no
  // tutorial is running. A missing popup manager or tutorial manager counts as nothing in the way,
  // but a missing main menu gives "other", because the open route is then unknown.
  const bool onMain = main && MainMenu::IsHomeRouteSelected(main->CurrentOpenRoute()) && !(hub && hub->HasOpenPopup()) &&
                      !(tutorial && tutorial->IsShowingTutorial());
  Emit(ev::icon_show, {T("icon_name", iconName), T("screen_type", onMain ? "main_screen" : "other")});
}
void GameAnalyticsManager::EventIconClick(const std::string& iconName, MenuTabRoute /*route*/) {
  Emit(ev::icon_click, {T("icon_name", iconName), T("screen_type", "main_screen")});
}
// Sends the coins at the moment of the tap, or 0 without a state; "level_main" is not among the
// parameters passed here.
void GameAnalyticsManager::EventMainProfileTap() { Emit(ev::mainprofile_tap, {I("coin", Coin(State()))}); }
void GameAnalyticsManager::CharacterTap() { Emit(ev::character_tap); }
void GameAnalyticsManager::RatingShow(const std::string& previousFunction) {
  Emit(ev::rating_show, {T("previous_function", previousFunction)});
}
void GameAnalyticsManager::RatingClose() { Emit(ev::rating_close); }
void GameAnalyticsManager::Rating5Star() { Emit(ev::rating_5_star); }
// One event stands for the ratings from one to four stars, so the exact number of stars cannot be
// told from it. Five stars have the event above.
void GameAnalyticsManager::RatingNo5Star() { Emit(ev::rating_1_4_star); }
void GameAnalyticsManager::FeedbackShow() { Emit(ev::feedback_show); }
void GameAnalyticsManager::FeedbackClose() { Emit(ev::feedback_close); }
void GameAnalyticsManager::FeedbackSend() { Emit(ev::feedback_send); }
// The content goes out as the caller passes it. Nothing is shortened here, so a limit on its
// length has to be kept by the caller.
void GameAnalyticsManager::FeedbackContentShort(const std::string& content) {
  Emit(ev::feedback_content_short, {T("content", content)});
}
void GameAnalyticsManager::EventSurveyShow() { Emit(ev::survey_show); }
void GameAnalyticsManager::EventSurveyClick(const std::string& option) { Emit(ev::survey_click, {T("option", option)}); }
void GameAnalyticsManager::EventSurveyAnswer(const std::string& result) { Emit(ev::survey_answer, {T("result", result)}); }
void GameAnalyticsManager::RWOfflineShow() { Emit(ev::rw_offline_show); }
// The result is a double and the type a whole number. The claim carries both, while the show event
// before it has no parameters.
void GameAnalyticsManager::RWOfflineClaim(double result, int type) {
  Emit(ev::rw_offline_claim, {D("result", result), I("type", type)});
}
// The parameter name is in mixed case, unlike the lower-case names of the other events, and the
// turn-off event below uses the same one, so both can be grouped by device model.
void GameAnalyticsManager::VitalManageActive(const std::string& deviceModel) {
  Emit(ev::vital_active, {T("DeviceModel", deviceModel)});
}
void GameAnalyticsManager::VitalManageTurnOffAds(const std::string& deviceModel) {
  Emit(ev::vital_turn_off_ads, {T("DeviceModel", deviceModel)});
}
void GameAnalyticsManager::EventStartDownloadDLC() { Emit(ev::download_dlc_start); }
// No time is measured here: the start event keeps no clock, so the caller has to take the time
// between the two and pass it in, in the same unit for download and extraction if they are to be
// compared.
void GameAnalyticsManager::EventEndDownloadDLC(double latency) { Emit(ev::download_dlc_end, {D("latency", latency)}); }
void GameAnalyticsManager::EventStartExtractDLC() { Emit(ev::extract_dlc_start); }
// Extraction is reported apart from the download, with its own start and end, so the latency
// passed here should cover the extraction and not the time since the download began.
void GameAnalyticsManager::EventEndExtractDLC(double latency) { Emit(ev::extract_dlc_end, {D("latency", latency)}); }
