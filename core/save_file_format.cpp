#include "core/save_file_format.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "core/game_state.h"
#include "core/json_text_writer.h"
#include "engine/json_parse.h"
#include "engine/log.h"

using Json = nlohmann::ordered_json;

namespace {

// ---- Member lists: the one place that names every saved member, in file order. ------------

template <typename V> void VisitMembers(UserProperty& r, V& v) {
  v("Name", r.Name);
  v("TutorialViewed", r.TutorialViewed);
  v("Money", r.Money);
  v("Gem", r.Gem);
  v("AdFreeTicket", r.AdFreeTicket);
}
template <typename V> void VisitMembers(UserProperties& r, V& v) {
  v("FullAdsShown", r.FullAdsShown);
  v("RWInstantIncomeShown", r.RWInstantIncomeShown);
  v("RWDoubleMoneyShown", r.RWDoubleMoneyShown);
  v("PreAttShown", r.PreAttShown);
  v("AttApproved", r.AttApproved);
  v("CustomerComplete", r.CustomerComplete);
}
template <typename V> void VisitMembers(Purchasing& r, V& v) {
  v("ProductID", r.ProductID);
  v("Receipt", r.Receipt);
  v("PackID", r.PackID);
}
template <typename V> void VisitMembers(TaskProperty& r, V& v) {
  v("ID", r.ID);
  v("Customer", r.Customer);
  v("Level", r.Level);
  v("Exp", r.Exp);
}
template <typename V> void VisitMembers(SubmainProperty::MapSet& r, V& v) {
  v("Node", r.Node);
  v("Selected", r.Selected);
}
template <typename V> void VisitMembers(SubmainProperty& r, V& v) {
  v("Level", r.Level);
  v("Exp", r.Exp);
  v("ItemsPurchased", r.ItemsPurchased);
  v("ItemsSet", r.ItemsSet);
}
template <typename V> void VisitMembers(EquipmentItemProperty& r, V& v) {
  v("ID", r.ID);
  v("CurrentLevel", r.CurrentLevel);
  v("CurrentIncomeAddOn", r.CurrentIncomeAddOn);
  v("CurrentSpeedAddOn", r.CurrentSpeedAddOn);
  v("IsNewItem", r.IsNewItem);
}
template <typename V> void VisitMembers(OutfitItemProperty& r, V& v) {
  v("ID", r.ID);
  v("Name", r.Name);
  v("Thumbnail", r.Thumbnail);
}
template <typename V> void VisitMembers(ProgressionPackProperties& r, V& v) {
  v("IsIntroduceEpicPack", r.IsIntroduceEpicPack);
  v("IsIntroduceLegendaryPack", r.IsIntroduceLegendaryPack);
  v("StartDiscountProgressionPackTime", r.StartDiscountProgressionPackTime);
  v("EndDiscountProgressionPackTime", r.EndDiscountProgressionPackTime);
}
template <typename V> void VisitMembers(DailyMissionItemProperty& r, V& v) {
  v("MissionID", r.MissionID);
  v("MissionEnable", r.MissionEnable);
  v("MissionEnableLevel", r.MissionEnableLevel);
  v("MissionType", r.MissionType);
  v("ActionCountRequire", r.ActionCountRequire);
  v("MissionContent", r.MissionContent);
  v("RewardDiamond", r.RewardDiamond);
}
template <typename V> void VisitMembers(CurrentDailyMission& r, V& v) {
  v("ActionCount", r.ActionCount);
  v("MissionItemProperty", r.MissionItemProperty);
}
template <typename V> void VisitMembers(LeaderBoardProfile& r, V& v) {
  v("league", r.league);
  v("name", r.name);
  v("score", r.score);
  v("flag", r.flag);
}
template <typename V> void VisitMembers(ItemPackNotice& r, V& v) {
  v("Item1", r.Item1);
  v("Item2", r.Item2);
}

template <typename V> void VisitMembers(GameState& s, V& v) {
  v("OldVersion", s.OldVersion);
  v("FirstVersion", s.FirstVersion);
  v("UserDeviceId", s.UserDeviceId);
  v("appOpenCounts", s.appOpenCounts);
  v("CurrentPlayingGameDate", s.CurrentPlayingGameDate);
  v("Progress", s.Progress);
  v("ProgressTemp", s.ProgressTemp);
  v("BattlePassProgress", s.BattlePassProgress);
  v("BattlePassEventProgress", s.BattlePassEventProgress);
  v("BattleLimitName", s.BattleLimitName);
  v("BattleMCName", s.BattleMCName);
  v("BattleMCFlag", s.BattleMCFlag);
  v("Map", s.Map);
  v("UpgradeSpeed", s.UpgradeSpeed);
  v("EndPlayTime", s.EndPlayTime);
  v("TotalPlayedTime", s.TotalPlayedTime);
  v("TotalMoneyEarned", s.TotalMoneyEarned);
  v("MoneyEarned", s.MoneyEarned);
  v("OfflineEarningTimeCanClaim", s.OfflineEarningTimeCanClaim);
  v("OfflineEarningMoneyCanClaim", s.OfflineEarningMoneyCanClaim);
  v("machinePunchBestScore", s.machinePunchBestScore);
  v("machineHammerBestScore", s.machineHammerBestScore);
  v("machineRewardUnpaid", s.machineRewardUnpaid);
  v("machineRewardExercise", s.machineRewardExercise);
  v("LevelUpRewardClaimed", s.LevelUpRewardClaimed);
  v("triviaBestScore", s.triviaBestScore);
  v("submainBestScore", s.submainBestScore);
  v("submainNextRankScore", s.submainNextRankScore);
  v("VipTicketsClaimed", s.VipTicketsClaimed);
  v("FreeTicketsClaimed", s.FreeTicketsClaimed);
  v("EarningSpeedConstantModifies", s.EarningSpeedConstantModifies);
  v("EarningSpeedPercentModifies", s.EarningSpeedPercentModifies);
  v("Tasks", s.Tasks);
  v("Users", s.Users);
  v("Purchasings", s.Purchasings);
  v("IsRestoredVipTicket", s.IsRestoredVipTicket);
  v("IsRestoredRemoveAds", s.IsRestoredRemoveAds);
  v("IsRestoredSubNoAds", s.IsRestoredSubNoAds);
  v("IsRestoredSubGoldMembership", s.IsRestoredSubGoldMembership);
  v("IsRestoredDoubleIncomeOffer", s.IsRestoredDoubleIncomeOffer);
  v("IsRestoredCatOffer", s.IsRestoredCatOffer);
  v("IsCatPurchasedThroughGoldMembership", s.IsCatPurchasedThroughGoldMembership);
  v("IsDoubleIncomePurchasedThroughGoldMembership", s.IsDoubleIncomePurchasedThroughGoldMembership);
  v("userProperties", s.userProperties);
  v("Submain", s.Submain);
  v("lsLeaderBoardProfile", s.lsLeaderBoardProfile);
  v("isShowRating", s.isShowRating);
  v("_musicSetting", s._musicSetting);
  v("_soundSetting", s._soundSetting);
  v("_vibrationSetting", s._vibrationSetting);
  v("_rating_open_count", s._rating_open_count);
  v("_isFirstTime", s._isFirstTime);
  v("IsShowATT", s.IsShowATT);
  v("lsPercentDecreaseSpeeds", s.lsPercentDecreaseSpeeds);
  v("lsBonusHPs", s.lsBonusHPs);
  v("lsBonusDamages", s.lsBonusDamages);
  v("lsSkinModels", s.lsSkinModels);
  v("TimeVIPShowInSession", s.TimeVIPShowInSession);
  v("IsFirstBossClear", s.IsFirstBossClear);
  v("VipTicketsEventClaimed", s.VipTicketsEventClaimed);
  v("FreeTicketsEventClaimed", s.FreeTicketsEventClaimed);
  v("timeEndBattlePass", s.timeEndBattlePass);
  v("IntroPopupShowed", s.IntroPopupShowed);
  v("TotalTimeBattlePassOpened", s.TotalTimeBattlePassOpened);
  v("lsEventAdsCounts", s.lsEventAdsCounts);
  v("IsFirstTimeAlertEditNameProfile", s.IsFirstTimeAlertEditNameProfile);
  v("startTimeWatchFreeRWAds", s.startTimeWatchFreeRWAds);
  v("countRWAdsFreeForRemoveAds", s.countRWAdsFreeForRemoveAds);
  v("IsNoAdsSubscriptionPurchased", s.IsNoAdsSubscriptionPurchased);
  v("IsGotFreeTrial", s.IsGotFreeTrial);
  v("NumberOfSubscriptionPurchased", s.NumberOfSubscriptionPurchased);
  v("ReceiveSubscriptionRenewalsReward", s.ReceiveSubscriptionRenewalsReward);
  v("IsCanReceiveSubscriptionRenewalsReward", s.IsCanReceiveSubscriptionRenewalsReward);
  v("IsHasReceiveSubscriptionRenewalsReward", s.IsHasReceiveSubscriptionRenewalsReward);
  v("IsGoldMembershipSubscriptionPurchased", s.IsGoldMembershipSubscriptionPurchased);
  v("NumberOfGoldMembershipPurchased", s.NumberOfGoldMembershipPurchased);
  v("GoldMembershipPurchasedDay", s.GoldMembershipPurchasedDay);
  v("LastDayReceiveGoldDailyReward", s.LastDayReceiveGoldDailyReward);
  v("EndDayCanReceiveGoldDailyReward", s.EndDayCanReceiveGoldDailyReward);
  v("CurrentEquipItem", s.CurrentEquipItem);
  v("GymBagCount", s.GymBagCount);
  v("EquipmentItemBuy", s.EquipmentItemBuy);
  v("EquipmentItems", s.EquipmentItems);
  v("CurrentEquipOutfit", s.CurrentEquipOutfit);
  v("OutfitItems", s.OutfitItems);
  v("IsShopDiscordBtnClicked", s.IsShopDiscordBtnClicked);
  v("LastStartAdsTimerTimeRush", s.LastStartAdsTimerTimeRush);
  v("LastStartAdsTimerCoinPack", s.LastStartAdsTimerCoinPack);
  v("LastPlayTime", s.LastPlayTime);
  v("IsCoinPackAdsReady", s.IsCoinPackAdsReady);
  v("IsTimeRushAdsReady", s.IsTimeRushAdsReady);
  v("AdsCooldownDurationTimeRush", s.AdsCooldownDurationTimeRush);
  v("AdsCooldownDurationCoinPack", s.AdsCooldownDurationCoinPack);
  v("ActiveStarterPack", s.ActiveStarterPack);
  v("ActiveStarterPackTime", s.ActiveStarterPackTime);
  v("EndTimeOfStarterPack", s.EndTimeOfStarterPack);
  v("IntroPopupShowAfterOfflinePopupID", s.IntroPopupShowAfterOfflinePopupID);
  v("AppOpenAdCountPerDay", s.AppOpenAdCountPerDay);
  v("NextTimeAvailableForShowAppOpenAd", s.NextTimeAvailableForShowAppOpenAd);
  v("IAPFirstTimePurchased", s.IAPFirstTimePurchased);
  v("IsStartDailyReward", s.IsStartDailyReward);
  v("IsShowDailyRewardRemind", s.IsShowDailyRewardRemind);
  v("StartTimeDailyReward", s.StartTimeDailyReward);
  v("DaysReceiveReward", s.DaysReceiveReward);
  v("ProgressionPacks", s.ProgressionPacks);
  v("DailyMissionStartTime", s.DailyMissionStartTime);
  v("DailyMissionCount", s.DailyMissionCount);
  v("CurrentDailyMission", s.CurrentDailyMission);
  v("CompletedDailyMissionID", s.CompletedDailyMissionID);
  v("notificationDictionaryData", s.notificationDictionaryData);
  v("notiItemPack", s.notiItemPack);
  v("isShopStarterPackShowed", s.isShopStarterPackShowed);
  v("TournamentNotificationDateLastTime", s.TournamentNotificationDateLastTime);
  v("IsFirstDailyTournament", s.IsFirstDailyTournament);
  v("IsVipTicketShowed", s.IsVipTicketShowed);
  v("IsVipTicketActived", s.IsVipTicketActived);
  v("IsCatOfferShowed", s.IsCatOfferShowed);
  v("IsCatOfferActived", s.IsCatOfferActived);
  v("CatOfferTrialCountPerDay", s.CatOfferTrialCountPerDay);
  v("CurrentBodyAvatarType", s.CurrentBodyAvatarType);
  v("PreviousBodyAvatarType", s.PreviousBodyAvatarType);
  v("PassedTutorialBossesCount", s.PassedTutorialBossesCount);
  v("FinishedNewTutorial", s.FinishedNewTutorial);
  v("CountFTUEStep_4", s.CountFTUEStep_4);
}

struct Probe {
  template <typename T> void operator()(const char*, T&) {}
};
template <typename T>
concept Record = requires(T& t, Probe& p) { VisitMembers(t, p); };

// ---- Writing ------------------------------------------------------------------------------

Json Encode(int v) { return Json(v); }
Json Encode(bool v) { return Json(v); }
Json Encode(const std::string& v) { return Json(v); }
Json Encode(const DateTime& v) { return Json(v.ToIsoString()); }
Json Encode(double v) {
  if (std::isnan(v)) return Json("NaN");
  if (std::isinf(v)) return Json(v > 0 ? "Infinity" : "-Infinity");
  return Json(v);
}
// A float is written with its own shortest digits (0.1f as 0.1), through the double they name.
Json Encode(float v) {
  if (!std::isfinite(v)) return Encode(static_cast<double>(v));
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return Json(std::strtod(std::string(buf, res.ptr).c_str(), nullptr));
}
template <typename E>
  requires std::is_enum_v<E>
Json Encode(E v) {
  return Json(static_cast<std::int64_t>(v));
}
template <Record R> Json Encode(const R& r);
template <typename T> Json Encode(const std::vector<T>& list) {
  Json out = Json::array();
  for (const T& item : list) out.push_back(Encode(item));
  return out;
}
template <typename T> Json Encode(const std::optional<T>& v) { return v ? Encode(*v) : Json(nullptr); }
template <typename K, typename V> Json Encode(const EnumMap<K, V>& map) {
  Json out = Json::object();
  for (const auto& [key, value] : map) out[std::string(ToString(key))] = Encode(value);
  return out;
}

struct Writer {
  Json& out;
  template <typename T> void operator()(const char* name, T& field) { out[name] = Encode(field); }
};

template <Record R> Json Encode(const R& r) {
  Json out = Json::object();
  Writer w{out};
  VisitMembers(const_cast<R&>(r), w);  // the writer only reads
  return out;
}

// ---- Streaming writer: the file text straight from the record, without building a model. --

// The text being written, through a cursor into room made ahead in large steps: each piece is
// laid out in place, with no call or size update of its own (a save writes tens of thousands of
// pieces). The string holds the room made and is cut to what was written at the end. What it
// held before is written over, so a buffer reused for the next save needs no new room (nor
// zeroed room) up to the last text's size.
class TextOut {
 public:
  explicit TextOut(std::string& text) : text_(text), at_(text.data()), end_(text.data() + text.size()) {}
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;
  ~TextOut() { text_.resize(Size()); }

  // Room for `n` more bytes at the cursor.
  char* Room(std::size_t n) {
    if (static_cast<std::size_t>(end_ - at_) < n) Grow(n);
    return at_;
  }
  void MoveTo(char* at) { at_ = at; }
  void Put(std::string_view piece) {
    std::memcpy(Room(piece.size()), piece.data(), piece.size());
    at_ += piece.size();
  }
  void Put(char c) { *Room(1) = c, ++at_; }
  std::size_t Size() const { return static_cast<std::size_t>(at_ - text_.data()); }
  const char* Data() const { return text_.data(); }

 private:
  static constexpr std::size_t kStep = 64 * 1024;
  void Grow(std::size_t n) {
    const std::size_t used = Size();
    // Within the capacity a step at a time (the string zeroes what it adds); beyond it, the
    // string's own growth keeps the reallocations few.
    const std::size_t need = used + n;
    text_.resize(need <= text_.capacity() ? std::min(text_.capacity(), need + kStep) : need + kStep);
    at_ = text_.data() + used;
    end_ = text_.data() + text_.size();
  }
  std::string& text_;
  char* at_;
  char* end_;
};

// What goes before an item of a list or object: ",\n" (just "\n" before the first) and the
// indentation, copied from one fixed text.
constexpr std::size_t kPrefixDepths = 32;
constexpr auto kPrefix = [] {
  std::array<char, 2 + kPrefixDepths * 2> text{};
  text[0] = ',';
  text[1] = '\n';
  for (std::size_t i = 2; i < text.size(); ++i) text[i] = ' ';
  return text;
}();
// Room the prefix needs at any depth: the whole fixed text is copied (a fixed size: no call).
constexpr std::size_t kPrefixRoom = kPrefix.size();
inline char* PutPrefix(bool first, int depth, char* o) {
  const auto d = static_cast<std::size_t>(depth);
  const std::size_t skip = first ? 1 : 0;
  // Fixed sizes, so no call: the first 16 bytes serve the shallow depths a save mostly has.
  if (d <= 7) std::memcpy(o, kPrefix.data() + skip, 16);
  else std::memcpy(o, kPrefix.data() + skip, kPrefix.size() - 1);
  return o + 2 - skip + d * 2;
}
void ItemPrefix(bool first, int depth, TextOut& out) {
  if (static_cast<std::size_t>(depth) > kPrefixDepths) {
    out.Put(first ? "\n" : ",\n");
    const auto spaces = static_cast<std::size_t>(depth) * 2;
    char* o = out.Room(spaces);
    std::memset(o, ' ', spaces);
    out.MoveTo(o + spaces);
    return;
  }
  out.MoveTo(PutPrefix(first, depth, out.Room(kPrefixRoom)));
}
// "\n", the indentation of `depth` and the closing bracket.
void Close(int depth, char bracket, TextOut& out) {
  const auto spaces = static_cast<std::size_t>(depth) * 2;
  char* o = out.Room(std::max(spaces, kPrefix.size()) + 2);
  if (static_cast<std::size_t>(depth) <= kPrefixDepths) {
    std::memcpy(o, kPrefix.data() + 1, kPrefix.size() - 1);  // "\n" and spaces, a fixed size: no call
  } else {
    *o = '\n';
    std::memset(o + 1, ' ', spaces);
  }
  o[1 + spaces] = bracket;
  out.MoveTo(o + spaces + 2);
}
void PutString(std::string_view text, TextOut& out) {
  out.MoveTo(JsonTextWriter::PutString(text, out.Room(JsonTextWriter::StringMost(text.size()))));
}

void Emit(int v, int, TextOut& out) { out.MoveTo(JsonTextWriter::PutInt(v, out.Room(JsonTextWriter::kNumberMost))); }
void Emit(bool v, int, TextOut& out) { out.Put(v ? std::string_view("true") : std::string_view("false")); }
void Emit(const std::string& v, int, TextOut& out) { PutString(v, out); }
void Emit(const DateTime& v, int, TextOut& out) { PutString(v.ToIsoString(), out); }
void Emit(double v, int, TextOut& out) {
  if (std::isfinite(v)) out.MoveTo(JsonTextWriter::PutDouble(v, out.Room(JsonTextWriter::kNumberMost)));
  else PutString(std::isnan(v) ? "NaN" : (v > 0 ? "Infinity" : "-Infinity"), out);
}
void Emit(float v, int depth, TextOut& out) {
  if (!std::isfinite(v)) return Emit(static_cast<double>(v), depth, out);
  out.MoveTo(JsonTextWriter::PutFloat(v, out.Room(JsonTextWriter::kNumberMost)));  // the same text as Encode(v)'s double
}
template <typename E>
  requires std::is_enum_v<E>
void Emit(E v, int, TextOut& out) {
  out.MoveTo(JsonTextWriter::PutInt(static_cast<std::int64_t>(v), out.Room(JsonTextWriter::kNumberMost)));
}
// `lists`: the last save's list texts, for the state's own members.
template <Record R>
void Emit(const R& r, int depth, TextOut& out, SaveFileFormat::WrittenLists* lists = nullptr);
template <typename T> void Emit(const std::vector<T>& list, int depth, TextOut& out) {
  if (list.empty()) {
    out.Put("[]");
    return;
  }
  out.Put('[');
  if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float>) {
    // Lists of numbers are the longest in a save: room for every entry, each its prefix and
    // digits, is made once.
    if (static_cast<std::size_t>(depth + 1) <= kPrefixDepths) {
      const std::size_t entryMost = 2 + static_cast<std::size_t>(depth + 1) * 2 + JsonTextWriter::kNumberMost;
      char* o = out.Room(list.size() * entryMost + kPrefixRoom);
      for (std::size_t i = 0; i < list.size(); ++i) {
        o = PutPrefix(i == 0, depth + 1, o);
        if constexpr (std::is_same_v<T, int>) {
          o = JsonTextWriter::PutInt(list[i], o);
        } else if (std::isfinite(list[i])) {
          o = JsonTextWriter::PutFloat(list[i], o);
        } else {
          out.MoveTo(o);
          Emit(list[i], depth + 1, out);
          o = out.Room((list.size() - i) * entryMost + kPrefixRoom);
        }
      }
      out.MoveTo(o);
      Close(depth, ']', out);
      return;
    }
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    ItemPrefix(i == 0, depth + 1, out);
    Emit(list[i], depth + 1, out);
  }
  Close(depth, ']', out);
}
template <typename T> void Emit(const std::optional<T>& v, int depth, TextOut& out) {
  if (v) Emit(*v, depth, out);
  else out.Put("null");
}
template <typename K, typename V> void Emit(const EnumMap<K, V>& map, int depth, TextOut& out) {
  if (map.size() == 0) {
    out.Put("{}");
    return;
  }
  out.Put('{');
  bool first = true;
  for (const auto& [key, value] : map) {
    ItemPrefix(first, depth + 1, out);
    first = false;
    PutString(ToString(key), out);
    out.Put(": ");
    Emit(value, depth + 1, out);
  }
  Close(depth, '}', out);
}

// ---- Sameness: two values the writer would give the same text (bits, not arithmetic: 0.0 and
// -0.0 differ, a NaN is its own). Values holding a date are never the same: a local date's
// text follows the zone.

bool Same(int a, int b) { return a == b; }
bool Same(bool a, bool b) { return a == b; }
bool Same(const std::string& a, const std::string& b) { return a == b; }
bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
[[maybe_unused]] bool Same(const DateTime&, const DateTime&) { return false; }
template <typename E>
  requires std::is_enum_v<E>
bool Same(E a, E b) {
  return a == b;
}
template <typename K, typename V> bool Same(const EnumMap<K, V>&, const EnumMap<K, V>&) { return false; }
template <Record R> bool Same(const R& a, const R& b);
template <typename T> bool Same(const std::optional<T>& a, const std::optional<T>& b) {
  return a.has_value() == b.has_value() && (!a || Same(*a, *b));
}
template <typename T> bool Same(const std::vector<T>& a, const std::vector<T>& b) {
  if (a.size() != b.size()) return false;
  if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float>) {
    return a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
  } else {
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!Same(a[i], b[i])) return false;
    return true;
  }
}
// Records compare member by member, through their member lists: the first record's member
// addresses, then the second's members against them, in the same order and of the same types.
struct FieldAddresses {
  static constexpr std::size_t kMost = 16;
  std::array<const void*, kMost> at{};
  std::size_t count = 0;
  template <typename T> void operator()(const char*, T& field) {
    if (count < kMost) at[count] = &field;
    ++count;
  }
};
struct FieldsSame {
  const FieldAddresses& first;
  std::size_t index = 0;
  bool same = true;
  template <typename T> void operator()(const char*, T& field) {
    if (same) same = Same(*static_cast<const T*>(first.at[index]), field);
    ++index;
  }
};
template <Record R> bool Same(const R& a, const R& b) {
  FieldAddresses fa;
  VisitMembers(const_cast<R&>(a), fa);  // only addresses are taken
  if (fa.count > FieldAddresses::kMost) return false;
  FieldsSame fs{fa};
  VisitMembers(const_cast<R&>(b), fs);  // only read
  return fs.same;
}

template <typename T> struct IsList : std::false_type {};
template <typename T> struct IsList<std::vector<T>> : std::true_type {};

struct StreamWriter {
  TextOut& out;
  int depth;
  SaveFileFormat::WrittenLists* lists = nullptr;  // with the last text in `before`
  std::size_t index = 0;  // the member's position
  bool first = true;
  // The member names are this file's own literals, identifiers that need no escaping: the prefix,
  // the quoted name and ": " are laid out in one go.
  template <std::size_t N, typename T> void operator()(const char (&name)[N], T& field) {
    if (static_cast<std::size_t>(depth + 1) > kPrefixDepths) {
      ItemPrefix(first, depth + 1, out);
      PutString(name, out);
      out.Put(": ");
    } else {
      char* o = PutPrefix(first, depth + 1, out.Room(kPrefixRoom + N + 3));
      *o = '"';
      std::memcpy(o + 1, name, N - 1);
      std::memcpy(o + N, "\": ", 3);
      out.MoveTo(o + N + 3);
    }
    first = false;
    const std::size_t at = index++;
    if constexpr (IsList<T>::value) {
      if (lists && !field.empty()) return EmitRemembered(field, lists->byMember[at]);
      if (lists) lists->byMember[at].list.reset();  // its place in the text is gone
    } else if constexpr (Record<T>) {
      if (lists) return EmitRemembered(field, lists->byMember[at]);  // records hold long lists too
    }
    Emit(field, depth + 1, out);
  }
  template <typename V> void EmitRemembered(const V& list, SaveFileFormat::WrittenLists::Entry& kept) {
    auto* last = std::any_cast<V>(&kept.list);
    const std::size_t start = out.Size();
    if (last && Same(*last, list)) {
      out.Put(std::string_view(lists->before).substr(kept.at, kept.size));
      kept.at = start;
      return;
    }
    Emit(list, depth + 1, out);
    kept.at = start;
    kept.size = out.Size() - start;
    if (last) *last = list;  // into the room the last copy has
    else kept.list = list;
  }
};

template <Record R> void Emit(const R& r, int depth, TextOut& out, SaveFileFormat::WrittenLists* lists) {
  out.Put('{');
  StreamWriter w{out, depth, lists};
  VisitMembers(const_cast<R&>(r), w);  // the writer only reads
  if (w.first) {
    out.Put('}');
    return;
  }
  Close(depth, '}', out);
}

// ---- Reading ------------------------------------------------------------------------------

// Where a value sits in the file, rendered only for a log line.
struct Path {
  const Path* parent = nullptr;
  std::string_view name;
  long index = -1;  // a list position when not negative
  std::string Text() const {
    std::string base = parent ? parent->Text() : std::string();
    if (index >= 0) return base + "[" + std::to_string(index) + "]";
    return base.empty() ? std::string(name) : base + "." + std::string(name);
  }
  // The same place as a JSON pointer ("/Users/0/Gem").
  Json::json_pointer Pointer() const {
    Json::json_pointer p = parent ? parent->Pointer() : Json::json_pointer();
    if (index >= 0) return p / static_cast<std::size_t>(index);
    return name.empty() ? p : p / std::string(name);
  }
};

// Where the reader's warnings go while they may yet be withdrawn (see ReadStreamed); null: the log.
thread_local std::vector<std::string>* t_heldWarnings = nullptr;
// Where the reader notes the places whose value fell back to its default; null: not noted.
thread_local std::vector<std::string>* t_fallbacks = nullptr;
void FellBack(const Path& path) {
  if (t_fallbacks) t_fallbacks->push_back(path.Pointer().to_string());
}
template <typename... A> void Warn(fmt::format_string<A...> f, A&&... a) {
  std::string line = fmt::format(f, std::forward<A>(a)...);
  if (t_heldWarnings) t_heldWarnings->push_back(std::move(line));
  else engine::Log::Write(engine::LogLevel::Warning, line);
}

void WrongType(const Path& path, const Json& j) {
  FellBack(path);
  Warn("[SaveManager] Save member {} has the wrong type ({}); keeping its default.", path.Text(),
                       j.type_name());
}

bool Decode(const Json& j, int& out, const Path& path) {
  if (j.is_number_integer()) {
    const std::int64_t v = j.get<std::int64_t>();
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
      out = static_cast<int>(v);
      return true;
    }
  } else if (j.is_number_float()) {
    // Integral text written with a point ("3.0") still names the number.
    const double d = j.get<double>();
    if (std::isfinite(d) && d == std::trunc(d) && d >= std::numeric_limits<int>::min() &&
        d <= std::numeric_limits<int>::max()) {
      out = static_cast<int>(d);
      return true;
    }
  }
  WrongType(path, j);
  return false;
}
bool Decode(const Json& j, bool& out, const Path& path) {
  if (!j.is_boolean()) {
    WrongType(path, j);
    return false;
  }
  out = j.get<bool>();
  return true;
}
bool Decode(const Json& j, double& out, const Path& path) {
  if (j.is_number()) {
    out = j.get<double>();
    return true;
  }
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "Infinity") return out = std::numeric_limits<double>::infinity(), true;
    if (s == "-Infinity") return out = -std::numeric_limits<double>::infinity(), true;
    if (s == "NaN") return out = std::numeric_limits<double>::quiet_NaN(), true;
  }
  WrongType(path, j);
  return false;
}
// A float that is not finite or beyond float range is repaired to zero, the neutral add-on.
bool Decode(const Json& j, float& out, const Path& path) {
  double d = 0;
  if (!Decode(j, d, path)) return false;
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
    FellBack(path);
    Warn("[SaveManager] Save member {} holds {}, no float; repaired to 0.", path.Text(), j.dump());
    out = 0;
    return true;
  }
  out = static_cast<float>(d);
  return true;
}
bool Decode(const Json& j, std::string& out, const Path& path) {
  if (j.is_null()) {
    out.clear();  // an absent text
    return true;
  }
  if (!j.is_string()) {
    WrongType(path, j);
    return false;
  }
  out = j.get<std::string>();
  return true;
}
bool Decode(const Json& j, DateTime& out, const Path& path) {
  if (j.is_string()) {
    if (auto d = DateTime::TryParse(j.get_ref<const std::string&>())) {
      out = *d;
      return true;
    }
  }
  WrongType(path, j);
  return false;
}
template <typename E>
  requires std::is_enum_v<E>
bool Decode(const Json& j, E& out, const Path& path) {
  int v = 0;
  if (!Decode(j, v, path)) return false;
  out = static_cast<E>(v);
  return true;
}
template <Record R> bool Decode(const Json& j, R& r, const Path& path);
template <typename T> bool Decode(const Json& j, std::vector<T>& out, const Path& path) {
  if (j.is_null()) {
    out.clear();
    return true;
  }
  if (!j.is_array()) {
    WrongType(path, j);
    return false;
  }
  std::vector<T> list;
  list.reserve(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    T item{};  // list entries start from their own zero values
    if (Decode(j[i], item, Path{&path, {}, static_cast<long>(i)})) list.push_back(std::move(item));
  }
  out = std::move(list);
  return true;
}
template <typename T> bool Decode(const Json& j, std::optional<T>& out, const Path& path) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  T value{};
  if (!Decode(j, value, path)) return false;
  out = std::move(value);
  return true;
}
// Dictionaries merge: each known key in the file sets its entry; the others keep theirs.
template <typename K, typename V, typename Parse>
bool DecodeMap(const Json& j, EnumMap<K, V>& map, const Path& path, Parse parse) {
  if (!j.is_object()) {
    WrongType(path, j);
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const auto key = parse(it.key());
    if (!key) {
      Warn("[SaveManager] Save member {} has an unknown key \"{}\"; ignored.", path.Text(), it.key());
      continue;
    }
    V value = map.GetOr(*key, V{});
    if (Decode(it.value(), value, Path{&path, it.key()})) map[*key] = value;
  }
  return true;
}
bool Decode(const Json& j, NotificationDictionaryData& map, const Path& path) {
  return DecodeMap(j, map, path, ParseNotificationType);
}
bool Decode(const Json& j, NotificationItemPack& map, const Path& path) {
  return DecodeMap(j, map, path, ParseShopPopupOfferType);
}

// Files list their members in declaration order, so each search starts after the last match.
struct Reader {
  const Json::object_t& members;
  const Path& path;
  std::size_t next = 0;
  template <typename T> void operator()(const char* name, T& field) {
    const std::size_t n = members.size();
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t i = (next + k) % n;
      const auto& member = *(members.begin() + static_cast<std::ptrdiff_t>(i));
      if (member.first != name) continue;
      next = i + 1;
      Decode(member.second, field, Path{&path, name});
      return;
    }
  }
};

// Records fill member by member over the values they already hold.
template <Record R> bool Decode(const Json& j, R& r, const Path& path) {
  if (!j.is_object()) {
    WrongType(path, j);
    return false;
  }
  Reader reader{j.get_ref<const Json::object_t&>(), path};
  VisitMembers(r, reader);
  return true;
}

// The state's member names in file order.
struct NameCollector {
  std::vector<std::string_view> names;
  template <typename T> void operator()(const char* name, T&) { names.emplace_back(name); }
};
const std::vector<std::string_view>& StateMemberNames(GameState& any) {
  static const std::vector<std::string_view> names = [&] {
    NameCollector c;
    VisitMembers(any, c);  // only the names are read
    return std::move(c.names);
  }();
  return names;
}

// Decodes one member of a record, the one at `target` in its member list.
struct MemberDecoder {
  std::size_t target;
  const Json& value;
  const Path& parent;
  std::size_t index = 0;
  template <typename T> void operator()(const char* name, T& field) {
    if (index++ == target) Decode(value, field, Path{&parent, name});
  }
};

// The members a game cannot do without, and the type each must have.
struct Required {
  const char* name;
  bool (Json::*is)() const noexcept;
};
constexpr Required kRequired[] = {
    {"FirstVersion", &Json::is_string}, {"Progress", &Json::is_number_integer}, {"Map", &Json::is_number_integer},
    {"Tasks", &Json::is_array},         {"Users", &Json::is_array},           {"userProperties", &Json::is_object},
    {"EquipmentItems", &Json::is_array},
};
bool IsRequired(std::string_view name) {
  for (const Required& r : kRequired)
    if (name == r.name) return true;
  return false;
}

// Each member of the file decoded as soon as the parser completes it, while its values are still
// in the cache, and dropped right after (a large save is never held whole): the same state, log
// lines and validation as decoding the whole document, for a file that lists each member once, in
// the file's own order. Any other file (or one that does not parse) gives nullptr, and nothing is
// logged: the caller then reads it as a whole document.
std::unique_ptr<GameState> ReadStreamed(std::string_view text, std::string* invalid) {
  auto state = std::make_unique<GameState>();
  const std::vector<std::string_view>& names = StateMemberNames(*state);
  std::size_t next = 0;      // members before this one have been read
  Json kept = Json::object();  // the members validation looks at
  std::vector<std::string> warnings;
  struct Hold {
    explicit Hold(std::vector<std::string>* to) { t_heldWarnings = to; }
    ~Hold() { t_heldWarnings = nullptr; }
  };
  std::optional<Hold> hold(std::in_place, &warnings);
  const Path root{};
  const bool read = engine::ParseOrderedJsonMembers(text, [&](const std::string& name, Json&& value) {
    const auto later = std::find(names.begin() + static_cast<std::ptrdiff_t>(next), names.end(), name);
    if (later == names.end()) {
      // A member already read, or one out of order, needs the whole document; an unknown one is ignored.
      return std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(next), name) ==
             names.begin() + static_cast<std::ptrdiff_t>(next);
    }
    const auto index = static_cast<std::size_t>(later - names.begin());
    MemberDecoder decoder{index, value, root};
    VisitMembers(*state, decoder);
    next = index + 1;
    if (IsRequired(name)) kept[name] = std::move(value);
    return true;
  });
  hold.reset();
  if (!read) return nullptr;
  for (const std::string& line : warnings) engine::Log::Write(engine::LogLevel::Warning, line);
  if (invalid) *invalid = SaveFileFormat::Validate(kept);
  return state;
}

}  // namespace

Json SaveFileFormat::ToJson(const GameState& state) { return Encode(state); }

std::string SaveFileFormat::Write(const GameState& state) {
  // Room for the last save's text and some growth, so a large save is not copied as it grows.
  static std::atomic<std::size_t> lastSize{64 * 1024};
  std::string out;
  const std::size_t last = lastSize.load(std::memory_order_relaxed);
  out.reserve(last + last / 4 + 128 * 1024);  // the room the text is laid out in runs ahead of it
  {
    TextOut text(out);
    Emit(state, 0, text);
  }
  lastSize.store(out.size(), std::memory_order_relaxed);
  return out;
}

void SaveFileFormat::Write(const GameState& state, std::string& out) {
  TextOut text(out);
  Emit(state, 0, text);
}

const std::string& SaveFileFormat::Write(const GameState& state, WrittenLists& lists) {
  const std::size_t members = StateMemberNames(const_cast<GameState&>(state)).size();
  if (lists.byMember.size() != members) {
    lists.byMember.assign(members, {});  // nothing written with these yet
    lists.text.clear();
  }
  lists.text.swap(lists.before);
  try {
    TextOut text(lists.text);
    Emit(state, 0, text, &lists);
  } catch (...) {
    lists.byMember.clear();  // some places would name a text that is gone
    throw;
  }
  return lists.text;
}

void SaveFileFormat::FromJson(const Json& json, GameState& state) {
  Decode(json, state, Path{});
  Loaded(state);
}

void SaveFileFormat::Loaded(GameState& state) {
  state.TasksReplaced();
  state.ForgetFinishedTutorials();
  EquipmentItemProperty::AddOnsChanged();
  // The records read go in through the state's own operation, which keeps its owned products.
  std::vector<Purchasing> records = std::move(state.Purchasings);
  state.ClearPurchaseRecords([](const Purchasing&) { return true; });
  for (Purchasing& record : records) state.RecordPurchase(std::move(record));
}

namespace {

bool IsMoney(const Json& j) {
  return j.is_number() || (j.is_string() && (j == "NaN" || j == "Infinity" || j == "-Infinity"));
}

}  // namespace

std::string SaveFileFormat::Validate(const Json& json) {
  if (!json.is_object()) return "not an object";
  for (const Required& r : kRequired) {
    const auto it = json.find(r.name);
    if (it == json.end()) return fmt::format("\"{}\" is missing", r.name);
    if (!((*it).*r.is)()) return fmt::format("\"{}\" is a {}", r.name, it->type_name());
  }
  for (const Json& wallet : json["Users"]) {
    const auto name = wallet.find("Name");
    const auto money = wallet.find("Money");
    if (!wallet.is_object() || name == wallet.end() || !name->is_string() || money == wallet.end() || !IsMoney(*money))
      return "a wallet in \"Users\" is damaged";
  }
  return {};
}

namespace {
// Notes the places that fall back to their defaults while it lives.
struct NoteFallbacks {
  explicit NoteFallbacks(std::vector<std::string>* to) { t_fallbacks = to; }
  ~NoteFallbacks() { t_fallbacks = nullptr; }
  NoteFallbacks(const NoteFallbacks&) = delete;
  NoteFallbacks& operator=(const NoteFallbacks&) = delete;
};

// The entry of `list` that stands for `entry` of the other file's list at `index`: the one with the
// same identity ("ID", with the generator's "Customer"; a wallet's "Name"); for entries without
// one, the one at the same place in a list of the same length. Nothing when there is none.
const Json* Counterpart(const Json& entry, std::size_t index, const Json& list, std::size_t otherSize) {
  static constexpr const char* kIdentity[] = {"ID", "Customer", "Name"};
  const auto identified = [](const Json& e) {
    return e.is_object() && std::any_of(std::begin(kIdentity), std::end(kIdentity), [&](const char* k) { return e.contains(k); });
  };
  if (!identified(entry)) return list.size() == otherSize && index < list.size() ? &list[index] : nullptr;
  for (const Json& candidate : list) {
    if (!candidate.is_object()) continue;
    const bool same = std::all_of(std::begin(kIdentity), std::end(kIdentity), [&](const char* k) {
      return !entry.contains(k) || (candidate.contains(k) && candidate[k] == entry[k]);
    });
    if (same) return &candidate;
  }
  return nullptr;
}

// The backup's value for the place `pointer` names in `doc`, walking both files together.
const Json* BackupValue(const Json& doc, const Json& backup, const Json::json_pointer& pointer) {
  std::vector<std::string> tokens;
  for (Json::json_pointer p = pointer; !p.empty(); p = p.parent_pointer()) tokens.push_back(p.back());
  const Json* here = &doc;
  const Json* there = &backup;
  for (auto token = tokens.rbegin(); token != tokens.rend(); ++token) {
    if (here->is_object() && there->is_object()) {
      const auto a = here->find(*token), b = there->find(*token);
      if (a == here->end() || b == there->end()) return nullptr;
      here = &*a, there = &*b;
    } else if (here->is_array() && there->is_array()) {
      std::size_t index = 0;
      const auto [end, ec] = std::from_chars(token->data(), token->data() + token->size(), index);
      if (ec != std::errc() || end != token->data() + token->size() || index >= here->size()) return nullptr;
      there = Counterpart((*here)[index], index, *there, here->size());
      here = &(*here)[index];
      if (!there) return nullptr;
    } else {
      return nullptr;
    }
  }
  return there;
}
}  // namespace

std::unique_ptr<GameState> SaveFileFormat::Mend(std::string_view text, std::string_view backup,
                                                const std::vector<std::string>& fallbacks,
                                                std::vector<std::string>& taken) {
  taken.clear();
  Json doc = engine::ParseOrderedJson(text);
  const Json from = engine::ParseOrderedJson(backup);
  if (!doc.is_object() || !from.is_object()) return nullptr;
  for (const std::string& place : fallbacks) {
    const Json::json_pointer pointer(place);
    if (const Json* value = BackupValue(doc, from, pointer)) {
      doc[pointer] = *value;
      taken.push_back(place);
    }
  }
  auto state = std::make_unique<GameState>();
  FromJson(doc, *state);
  return state;
}

std::unique_ptr<GameState> SaveFileFormat::Read(std::string_view text, std::string* error, std::string* invalid,
                                                std::vector<std::string>* fallbacks) {
  std::vector<std::string> noted;
  {
    NoteFallbacks note(&noted);
    if (auto state = ReadStreamed(text, invalid)) {
      Loaded(*state);
      if (fallbacks) *fallbacks = std::move(noted);
      return state;
    }
  }
  noted.clear();  // the whole document is read again below
  Json json = engine::ParseOrderedJson(text);
  std::string reason;
  if (json.is_discarded()) {
    reason = engine::JsonNestingDepth(text) > engine::MaxJsonDepth ? "nested too deep" : "not JSON";
  } else if (!json.is_object()) {
    reason = std::string("a JSON ") + json.type_name() + ", not an object";
  }
  if (!reason.empty()) {
    if (error) *error = reason;
    return nullptr;
  }
  if (invalid) *invalid = Validate(json);
  auto state = std::make_unique<GameState>();
  {
    NoteFallbacks note(&noted);
    FromJson(json, *state);
  }
  if (fallbacks) *fallbacks = std::move(noted);
  return state;
}
