/*
 * Runs one chain of quests per day from a list parsed out of configuration text or the built-in
 * JSON. RemoteConfigUpdate only stores the text, so it has to run before LoadingStartGame, which
 * parses it and calls CheckShowAvailableDailyMission. That method is the hub: it resets on a new
 * day, picks the next mission, copies it into the saved GameState and sets the active type.
 * CheckingUpdateMissionProgress then counts matching actions against that record, and
 * SetMissionCompleted pays out and returns to the hub. The members mirror the saved record, and
 * the hub rebuilds them from it.
 */
#include "progression/daily_mission_manager.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/currency_positions.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/remote_config_reader.h"
#include "core/table_reader.h"
#include "core/time_sync.h"
#include "core/time_utils.h"
#include "engine/log.h"
#include "engine/strings.h"
#include "engine/ui/rect_transform.h"
#include "progression/daily_config_text.h"
#include "services/game_analytics_manager.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"

namespace {

// Last resort when the configured text is empty or not a list, so it must itself stay a valid JSON
// array. The order of entries is the order of the chain, and each MissionType must match a name in
// kTypeNames.
constexpr const char* kBuiltInMissions = R"([
  {"MissionID": "cavolta.daily_mission.upgrade_10_power", "MissionEnable": true, "MissionEnableLevel": 1, "MissionType": "UPGRADE_POWER", "ActionCountRequire": 10, "MissionContent": "Upgrade POWER 10 times", "RewardDiamond": 50},
  {"MissionID": "cavolta.daily_mission.upgrade_10_weight", "MissionEnable": true, "MissionEnableLevel": 1, "MissionType": "UPGRADE_WEIGHT", "ActionCountRequire": 10, "MissionContent": "Upgrade WEIGHT 10 times", "RewardDiamond": 50},
  {"MissionID": "cavolta.daily_mission.fight_1_tournament", "MissionEnable": true, "MissionEnableLevel": 6, "MissionType": "TOURNAMENT", "ActionCountRequire": 1, "MissionContent": "Fight the Tournament Boss 1 time", "RewardDiamond": 50},
  {"MissionID": "cavolta.daily_mission.fight_1_minigame_punch", "MissionEnable": true, "MissionEnableLevel": 5, "MissionType": "MINIGAME_PUNCH", "ActionCountRequire": 1, "MissionContent": "Train with the Punch Machine 1 time", "RewardDiamond": 50},
  {"MissionID": "cavolta.daily_mission.fight_1_minigame_hammer", "MissionEnable": true, "MissionEnableLevel": 5, "MissionType": "MINIGAME_HAMMER", "ActionCountRequire": 1, "MissionContent": "Train with the Hammer Machine 1 time", "RewardDiamond": 50},
  {"MissionID": "cavolta.daily_mission.play_1_trivia", "MissionEnable": true, "MissionEnableLevel": 5, "MissionType": "TRIVIA", "ActionCountRequire": 1, "MissionContent": "Answer Coach's question 1 time", "RewardDiamond": 50},
  {"MissionID": "cavolta.daily_mission.upgrade_1_equipment", "MissionEnable": true, "MissionEnableLevel": 3, "MissionType": "EQUIPMENT_UPGRADE", "ActionCountRequire": 1, "MissionContent": "Upgrade Equipment 1 time", "RewardDiamond": 50},
  {"MissionID": "cavolta.daily_mission.unlock_1_equipment", "MissionEnable": true, "MissionEnableLevel": 3, "MissionType": "EQUIPMENT_UNLOCK", "ActionCountRequire": 1, "MissionContent": "Unlock New Equipment 1 time", "RewardDiamond": 50},
  {"MissionID": "cavolta.daily_mission.buy_1_cash_rush", "MissionEnable": true, "MissionEnableLevel": 2, "MissionType": "BUY_CASH_RUSH", "ActionCountRequire": 1, "MissionContent": "Buy Cash Rush in Shop 1 time", "RewardDiamond": 50},
  {"MissionID": "cavolta.daily_mission.upgrade_1_level", "MissionEnable": true, "MissionEnableLevel": 2, "MissionType": "LEVEL_UP", "ActionCountRequire": 1, "MissionContent": "Level up your character 1 time", "RewardDiamond": 50}
])";

// Names accepted in the configuration, written in upper case because the input is upper-cased
// before comparison. A type without a row here parses as NONE, and its missions are then never
// offered.
constexpr std::array<std::pair<DailyMissionType, const char*>, 11> kTypeNames{{
    {DailyMissionType::NONE, "NONE"},
    {DailyMissionType::UPGRADE_POWER, "UPGRADE_POWER"},
    {DailyMissionType::UPGRADE_WEIGHT, "UPGRADE_WEIGHT"},
    {DailyMissionType::TOURNAMENT, "TOURNAMENT"},
    {DailyMissionType::MINIGAME_PUNCH, "MINIGAME_PUNCH"},
    {DailyMissionType::MINIGAME_HAMMER, "MINIGAME_HAMMER"},
    {DailyMissionType::TRIVIA, "TRIVIA"},
    {DailyMissionType::EQUIPMENT_UPGRADE, "EQUIPMENT_UPGRADE"},
    {DailyMissionType::EQUIPMENT_UNLOCK, "EQUIPMENT_UNLOCK"},
    {DailyMissionType::BUY_CASH_RUSH, "BUY_CASH_RUSH"},
    {DailyMissionType::LEVEL_UP, "LEVEL_UP"},
}};

std::string Upper(std::string text) {
  // The lambda takes unsigned char because std::toupper is undefined for negative char values
  // other than EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace

// ---- Configuration and the list ------------------------------------------------------------------

const char* DailyMissionManager::BuiltInMissionsText() { return kBuiltInMissions; }

// Trims, strips quotes and upper-cases the text before a linear search, so " upgrade_power " gives
// UPGRADE_POWER.
DailyMissionType DailyMissionManager::ParseMissionType(const std::string& text) {
  const std::string name = Upper(daily_config_text::StripQuotes(engine::Trim(text)));
  for (const auto& [type, typeName] : kTypeNames)
    if (name == typeName) return type;
  // An unknown name is not an error: the mission stays in the list and counts in the title's
  // total, but CheckShowAvailableDailyMission skips it.
  return DailyMissionType::NONE;
}

std::vector<DailyMissionItemProperty> DailyMissionManager::ParseMissions(const std::string& jsonText, bool& ok) {
  return daily_config_text::ReadList<DailyMissionItemProperty>(
      "config_daily_mission", "[Daily mission]", jsonText, ok, [](const TableReader::Json& element) {
        DailyMissionItemProperty mission;
        // The ID is the key under which a claim is remembered. Two entries sharing an ID are both
        // skipped once either has been claimed.
        mission.MissionID = daily_config_text::StripQuotes(TableReader::TextOr(element, "MissionID"));
        mission.MissionEnable = TableReader::Bool(element, "MissionEnable");
        mission.MissionEnableLevel = TableReader::Int(element, "MissionEnableLevel");
        mission.MissionType = ParseMissionType(TableReader::TextOr(element, "MissionType"));
        // A requirement of 0 makes the mission complete as soon as it is chosen, since 0 >= 0
        // holds in CheckShowAvailableDailyMission.
        mission.ActionCountRequire = daily_config_text::NonNegative(TableReader::Int(element, "ActionCountRequire"));
        mission.MissionContent = daily_config_text::StripQuotes(TableReader::TextOr(element, "MissionContent"));
        mission.RewardDiamond = daily_config_text::NonNegative(TableReader::Int(element, "RewardDiamond"));
        return mission;
      });
}

void DailyMissionManager::RemoteConfigUpdate(bool isOnline, std::function<void()> finish) {
  RemoteConfigReader reader = RemoteConfigReader::ForKey("DailyMissionManager", "config_daily_mission", isOnline);
  reader.Bool("Enable", DailyMissionEnable).Int("EnableLevel", DailyMissionEnableLevel);
  // Only the text is kept here; the list in use does not change until LoadingStartGame parses it.
  missionsText_ = daily_config_text::ListText(reader, "Missions", kBuiltInMissions);
  reader.Save();
  // Called last, so the callback already sees the new switch, level and mission text.
  if (finish) finish();
}

void DailyMissionManager::LoadingStartGame() {
  IsMinimizedState = true;
  DailyMissionItemProperties.clear();
  // Starts false so that an empty text, which skips the parse, also ends in the built-in list.
  bool ok = false;
  if (!missionsText_.empty()) DailyMissionItemProperties = ParseMissions(missionsText_, ok);
  // The test is on ok and not on the list's size: a valid but empty array is respected and leaves
  // no missions, which hides the cell.
  if (!ok) {
    if (!missionsText_.empty()) engine::Log::Warning("[Daily mission] Missions is not a list; the built-in missions apply");
    DailyMissionItemProperties = ParseMissions(kBuiltInMissions, ok);
  }
  CheckShowAvailableDailyMission(true);
}

int DailyMissionManager::GetMissionIndex(const std::string& missionID) const {
  // The first match wins. The third entry, at i = 2, returns 3.
  for (std::size_t i = 0; i < DailyMissionItemProperties.size(); ++i)
    if (DailyMissionItemProperties[i].MissionID == missionID) return static_cast<int>(i) + 1;
  return -1;
}

bool DailyMissionManager::IsEnableDailyMission() const {
  const GameState* state = GameManager::CurrentState();
  // Without a loaded state the feature counts as disabled, and the null check has to come before
  // Progress is read.
  return DailyMissionEnable && state && state->Progress >= DailyMissionEnableLevel;
}

// Returns the mission copied into the saved state, not the entry in DailyMissionItemProperties.
// The pointer must not be kept across a claim or a reset, as both replace that record.
const DailyMissionItemProperty* DailyMissionManager::ActiveMission() const {
  const GameState* state = GameManager::CurrentState();
  if (!state || CurrentDailyMissionActiveType == DailyMissionType::NONE) return nullptr;
  const auto& saved = state->CurrentDailyMission.MissionItemProperty;
  return saved ? &*saved : nullptr;
}

// ---- The day's chain ---------------------------------------------------------------------------

DateTime DailyMissionManager::Today() { return TimeSync::GetOnlineTimeOrLocal(); }

// Clears the saved chain and its mirrors together, so a finished but unclaimed mission is lost
// with the day. DailyMissionStartTime is left alone here; it is stamped when the next mission is
// recorded.
void DailyMissionManager::ResetDailyMission() {
  if (GameState* state = GameManager::CurrentState()) {
    // Counts from 1 because the titles show the number of the current mission, not how many are
    // done.
    state->DailyMissionCount = 1;
    state->CurrentDailyMission = CurrentDailyMission{};
    state->CompletedDailyMissionID.clear();
  }
  CurrentDailyMissionActiveType = DailyMissionType::NONE;
  IsCompleteCurrentMission = false;
  waitingForClaim_ = false;
}

void DailyMissionManager::HideCell() {
  // With the type at NONE, reported actions no longer match and ActiveMission returns null. The
  // saved record keeps its count, so progress resumes when the cell is shown again.
  CurrentDailyMissionActiveType = DailyMissionType::NONE;
  IsCompleteCurrentMission = false;
  if (MainMenu* screen = MainMenu::Instance()) screen->ActiveDailyMission(false, false, "", "", "", "", "", false);
}

void DailyMissionManager::CheckShowAvailableDailyMission(bool autoHide) {
  GameState* state = GameManager::CurrentState();
  if (!state || !IsEnableDailyMission()) {
    HideCell();
    return;
  }
  // One time source stamps the mission's start and tells today, so the chain resets once a day.
  const DateTime today = Today();
  // Compares against the time the latest mission was recorded. This must come before the search
  // below, because a reset empties the completed list that the search reads.
  const bool newDay = TimeUtils::IsNewDay(today, state->DailyMissionStartTime);
  engine::Log::Debug("[Daily mission] currentTimeChecking.Date: {}", today.Date().ToIsoString());
  engine::Log::Debug("[Daily mission] DailyMissionStartTime.Date: {}", state->DailyMissionStartTime.Date().ToIsoString());
  engine::Log::Debug("[Daily mission] ===========> validateTime: {}", newDay ? "True" : "False");
  if (newDay) ResetDailyMission();

  // A reference into the state, taken after the reset; nothing below changes the list while it is
  // in use.
  const auto& completed = state->CompletedDailyMissionID;
  const DailyMissionItemProperty* next = nullptr;
  // Takes the first unclaimed mission that is enabled, unlocked and of a known type. With the
  // built-in list, Progress 2 and both upgrade missions claimed, the entries needing levels 6, 5
  // and 3 are passed over and buy_1_cash_rush is chosen.
  for (const auto& mission : DailyMissionItemProperties) {
    if (std::find(completed.begin(), completed.end(), mission.MissionID) != completed.end()) continue;
    if (!mission.MissionEnable || mission.MissionEnableLevel > state->Progress) continue;
    if (mission.MissionType == DailyMissionType::NONE) continue;
    next = &mission;
    break;
  }
  if (!next) {
    HideCell();
    return;
  }
  CurrentDailyMission& record = state->CurrentDailyMission;
  // A mission already recorded goes on with its count, and the search result is then used only to
  // know that something is available. The record is a copy, so a changed configuration does not
  // alter a mission in progress.
  if (!record.MissionItemProperty) {
    record.MissionItemProperty = *next;
    record.ActionCount = 0;
    state->DailyMissionStartTime = today;
  }
  CurrentDailyMissionActiveType = record.MissionItemProperty->MissionType;
  // Derived from the saved count, so a mission finished before a restart is claimable again at
  // once. Setting waitingForClaim_ as well keeps further actions from announcing the same
  // completion a second time.
  IsCompleteCurrentMission = record.ActionCount >= record.MissionItemProperty->ActionCountRequire;
  waitingForClaim_ = IsCompleteCurrentMission;
  UpdateMissionUI(true, autoHide);
}

void DailyMissionManager::CheckingUpdateMissionProgress(DailyMissionType missionType) {
  GameState* state = GameManager::CurrentState();
  // NONE is refused explicitly because it is also the value of the active type when no mission
  // runs, and the two would otherwise match.
  if (!state || missionType == DailyMissionType::NONE || missionType != CurrentDailyMissionActiveType) return;
  CurrentDailyMission& record = state->CurrentDailyMission;
  if (!record.MissionItemProperty) return;
  ++record.ActionCount;
  const int require = record.MissionItemProperty->ActionCountRequire;
  IsCompleteCurrentMission = record.ActionCount >= require;
  if (IsCompleteCurrentMission) {
    // Holds the count at the requirement: an eleventh action on a mission of 10 raises it to 11
    // and brings it back, so the cell never shows 11/10.
    record.ActionCount = require;
    // Completion was already announced and the text is unchanged, so there is nothing to redraw
    // until the claim.
    if (waitingForClaim_) return;
    waitingForClaim_ = true;
    if (MainMenu* screen = MainMenu::Instance()) screen->UpdateDailyMissionCompletedState();
  }
  UpdateMissionUI(false, false);
}

// Pays only for a recorded and completed mission. Both conditions are cleared before the diamonds
// are added, so a repeated call cannot pay the same mission twice.
void DailyMissionManager::SetMissionCompleted() {
  GameState* state = GameManager::CurrentState();
  if (!state || !state->CurrentDailyMission.MissionItemProperty || !IsCompleteCurrentMission) return;
  // Copied by value because the record it lives in is replaced below, while the ID and the reward
  // are still needed afterwards.
  const DailyMissionItemProperty mission = *state->CurrentDailyMission.MissionItemProperty;
  // The claim is recorded before the diamonds' save, so that save holds both.
  ++state->DailyMissionCount;
  // This entry makes the search in CheckShowAvailableDailyMission move on to the next mission.
  state->CompletedDailyMissionID.push_back(mission.MissionID);
  state->CurrentDailyMission = CurrentDailyMission{};
  CurrentDailyMissionActiveType = DailyMissionType::NONE;
  IsCompleteCurrentMission = false;
  waitingForClaim_ = false;
  state->AddCoin(mission.RewardDiamond);
  MainMenu* screen = MainMenu::Instance();
  // Only the flying diamonds depend on the menu objects; the reward has already been added, so a
  // missing screen costs nothing but the effect.
  if (MenuManager* hub = MenuManager::Instance()) {
    engine::RectTransform* from = screen ? screen->DailyMissionRewardTransform() : nullptr;
    if (from && mission.RewardDiamond > 0)
      hub->ShowCoinRewardEconomyUpgradeEffect(from->transform().position(), mission.RewardDiamond, nullptr);
  }
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) {
    analytics->EventDailyMissionProgression(mission.MissionID);
    analytics->EventCoinReceive(CoinReceivePosition::daily_mission, mission.RewardDiamond);
  }
  // Comes last because it records the next mission and redraws the cell, or hides it when the
  // chain is finished.
  CheckShowAvailableDailyMission(false);
}

// ---- The cell's texts --------------------------------------------------------------------------

std::string DailyMissionManager::FullTitle() const {
  // The total is the whole list, including disabled and locked missions. After one claim from the
  // ten built-in missions this reads "Daily Quest 2/10".
  const GameState* state = GameManager::CurrentState();
  return "Daily Quest " + std::to_string(state ? state->DailyMissionCount : 1) + "/" +
         std::to_string(DailyMissionItemProperties.size());
}

std::string DailyMissionManager::MinimizedTitle() const {
  const GameState* state = GameManager::CurrentState();
  return "Daily " + std::to_string(state ? state->DailyMissionCount : 1) + "/" +
         std::to_string(DailyMissionItemProperties.size());
}

std::string DailyMissionManager::RewardText() const {
  // Shows 0 when no mission is active; the tags before the number are rich text for the icon.
  const DailyMissionItemProperty* mission = ActiveMission();
  return "<size=35><sprite=0></size> " + std::to_string(mission ? mission->RewardDiamond : 0);
}

std::string DailyMissionManager::FullContent() const {
  const GameState* state = GameManager::CurrentState();
  const DailyMissionItemProperty* mission = ActiveMission();
  if (!state || !mission) return "";
  // Joins the description and the counter, as in "Upgrade POWER 10 times    3/10".
  return mission->MissionContent + "    " + MinimizedContent();
}

std::string DailyMissionManager::MinimizedContent() const {
  const GameState* state = GameManager::CurrentState();
  const DailyMissionItemProperty* mission = ActiveMission();
  if (!state || !mission) return "";
  // Both numbers come from the same saved record, so they agree even if the configured list has
  // changed since.
  return std::to_string(state->CurrentDailyMission.ActionCount) + "/" + std::to_string(mission->ActionCountRequire);
}

// A full refresh (isInit true) sends titles and reward too; a progress step sends empty strings
// for these, as only the counter has moved.
void DailyMissionManager::UpdateMissionUI(bool isInit, bool autoHide) {
  MainMenu* screen = MainMenu::Instance();
  if (!screen) return;
  screen->ActiveDailyMission(true, isInit, isInit ? FullTitle() : "", FullContent(), isInit ? MinimizedTitle() : "",
                             MinimizedContent(), isInit ? RewardText() : "", autoHide);
}
