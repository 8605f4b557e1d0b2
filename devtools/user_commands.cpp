/*
 * Carries out console commands on the player state and the room, and holds the level jump and
 * profile reset that the debug panel also calls. Each command fetches the state or manager it
 * needs and does nothing, or returns an empty or zero result, when that is null. The two shared
 * operations change the state first and refresh the room and menu afterwards, since those display
 * what the state holds.
 */
#include "devtools/user_commands.h"

#include <cmath>
#include <string>

#include "core/currency.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/leader_board_database.h"
#include "core/main_database.h"
#include "core/save_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "room/game_room_manager.h"
#include "room/head_menu.h"
#include "ui/menu_manager.h"

namespace {

GameState* State() { return GameManager::CurrentState(); }

// Floors before formatting because {:.0f} alone rounds to the nearest whole number: 99.7 would
// print as 100, but here it gives 99.
std::string FloorText(double value) {
  return fmt::format("{:.0f}", std::floor(value));
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

float UserCommands::UserSpeedGet() {
  GameRoomManager* room = GameRoomManager::Instance();
  return room ? room->IncomeSpeed() : 0;
}

void UserCommands::UserReset() { ResetProfile(); }

// With 99.7 earned and a target of 100 this returns "99/100", so the goal does not look reached
// too early. The result is empty without a state or a matching level row.
std::string UserCommands::TargetLevelup() {
  GameState* state = State();
  if (!state) return {};
  const auto row = MainDatabase::GetLevelInfo(state->CurrentCustomer(), state->Map, state->Progress);
  if (!row) return {};
  return FloorText(state->MoneyEarned) + "/" + FloorText(row->Target);
}

void UserCommands::UserAddMoney(double value) {
  if (GameState* state = State()) state->AddMoney(value, true, true);
}

void UserCommands::UserSetMoney(double value) {
  if (GameState* state = State()) state->SetMoney(value);
}

void UserCommands::UserAddCoin(int value) {
  if (GameState* state = State()) state->AddCoin(value);
}

// Passing false leaves out the accessory and camera updates that the panel's jump makes.
void UserCommands::UserProgress(int value) { JumpToLevel(value, false); }

void UserCommands::LevelUpTransform() {
  if (GameRoomManager* room = GameRoomManager::Instance()) room->LevelUpForTool();
}

void UserCommands::OnSetBattlePassProgress(int level) {
  if (GameState* state = State()) state->BattlePassProgress = level;
}

// Only turns the display on; running it again does not toggle it.
void UserCommands::OnShowTargetProgress() {
  if (HeadMenu* bar = HeadMenu::Instance()) bar->ActiveDebugTargetUI(true);
  if (GameRoomManager* room = GameRoomManager::Instance()) room->IsShowTargetDebug = true;
}

void UserCommands::OnShowNoAdsPurchasedStatus() {
  GameState* state = State();
  if (!state) return;
  engine::Log::Info("No Ads Product: {}", TrueFalse(state->NoAdsPurchased()));
  engine::Log::Info("Subscription Product: {}", TrueFalse(state->IsNoAdsSubscriptionPurchased));
}

void UserCommands::OnEquipmentIncomeStatus() {
  GameState* state = State();
  if (!state) return;
  const auto [income, speed] = state->GetTotalEquipmentAddOn();
  engine::Log::Info("Base Income: {}", Currency::KiloFormat(state->BaseIncome()));
  engine::Log::Info("Equipment Add-on Income: {}%", income);
  engine::Log::Info("Total Income: {}", Currency::KiloFormat(state->TotalMoneyPerSecond()));
  // Parentheses are needed here: they build 52 equals signs, while braces would make a string of
  // two characters.
  engine::Log::Info("{}", std::string(52, '='));
  engine::Log::Info("Base Speed: {}", state->BaseSpeedFactor());
  engine::Log::Info("Equipment Add-on Speed: {}%", speed);
  engine::Log::Info("Total Speed: {}", state->TotalSpeedFactor());
}

void UserCommands::OnShowTargetFPS() { LogTargetFPS(); }

void UserCommands::LogTargetFPS() {
  engine::Log::Info("<color=yellow>Target FPS: {}</color>", engine::Engine::Current().time().targetFrameRate);
}

void UserCommands::JumpToLevel(int level, bool fromPanel) {
  GameState* state = State();
  GameRoomManager* room = GameRoomManager::Instance();
  if (!state) return;
  // Remembered before the loop overwrites Map; the comparison below decides whether another scene
  // has to load.
  const int previousMap = state->Map;
  state->Progress = level;
  for (const auto& row : MainDatabase::GetAllLevels(state->CurrentCustomer()))
    if (row && row->ID == level) {
      state->Map = row->Map;
      break;
    }
  // Tested only after the state is changed, so the jump still sets progress and map when there is
  // no room to refresh.
  if (!room) return;
  // The new map's scene loads on its own; the room is set up at once, as the jump always did.
  if (state->Map != previousMap) room->LoadRoomScene();
  room->InitTheRoomScene();
  if (MenuManager* hub = MenuManager::Instance()) hub->UpdateMapUI(level, fromPanel);
  if (!fromPanel) return;
  room->UpdateAccessory(state->CurrentEquipItem, true);
  room->UpdateMainCamPosition();
}

void UserCommands::ResetProfile() {
  GameState* state = State();
  if (!state) return;
  state->Reset();
  // Cleared before the save, so a quit right after the reset cannot leave half a profile.
  state->machineHammerBestScore = 0;
  state->machinePunchBestScore = 0;
  // By reference, so the stored profiles themselves are cleared. The league is kept as text, hence
  // the conversion from the enum.
  for (LeaderBoardProfile& profile : state->lsLeaderBoardProfile) {
    profile.league = std::string(ToString(LeagueIndex::Bronze));
    profile.score = 0;
  }
  if (SaveManager* saves = SaveManager::Instance()) saves->SaveGame();
  if (GameRoomManager* room = GameRoomManager::Instance()) room->InitTheRoomScene();
  if (MenuManager* hub = MenuManager::Instance()) hub->UpdateMapUI(1, false);
}
