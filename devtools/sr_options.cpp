/*
 * Connects a debug panel to the running game through one container object that stays alive across
 * scene loads. The container hands over a list of options: values read and write its own fields as
 * text, and buttons call its methods. The banner and one-direction switches act as soon as they
 * are set, while the other edits only store a value, so a button works with what was entered
 * before its press. Actions that need a manager or the player state look it up at each press and
 * skip it when it is null. The level jump and the profile reset go through UserCommands, so the
 * console shares the same path.
 */
#include "devtools/sr_options.h"

#include <utility>

#include "ads/game_ads_manager.h"
#include "ads/i_game_ads.h"
#include "core/equipment_database.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "devtools/user_commands.h"
#include "engine/console.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "fights/game_mini_manager.h"
#include "fights/trivia_manager.h"
#include "progression/daily_mission_manager.h"
#include "room/cat_hud.h"
#include "room/game_room_manager.h"
#include "room/head_menu.h"
#include "ui/main_menu.h"

namespace {

// No pointer is kept between presses: each action fetches the state again and tests it for null
// before use. Room() is used the same way.
GameState* State() { return GameManager::CurrentState(); }
GameRoomManager* Room() { return GameRoomManager::Instance(); }

// Sets press and leaves type, get and set at their defaults, the reverse of Value() below, which
// sets those three and no press.
engine::DebugOption Button(const char* name, const char* category, std::optional<int> sort, std::function<void()> press,
                           const char* displayName = "") {
  engine::DebugOption option;
  option.name = name;
  option.displayName = displayName;
  option.category = category;
  option.sort = sort;
  option.press = std::move(press);
  return option;
}

engine::DebugOption Value(const char* name, const char* category, std::optional<int> sort, const char* type,
                          std::function<std::string()> get, std::function<bool(std::string_view)> set,
                          const char* displayName = "") {
  engine::DebugOption option;
  option.name = name;
  option.displayName = displayName;
  option.category = category;
  option.sort = sort;
  option.type = type;
  option.get = std::move(get);
  option.set = std::move(set);
  return option;
}

// Both lambdas hold a reference to the caller's int, not a copy, so the option must not be used
// after the object that owns the field is gone. Text that does not parse leaves the field as it
// was and returns false.
engine::DebugOption IntValue(const char* name, const char* category, std::optional<int> sort, int& field) {
  return Value(name, category, sort, "int", [&field] { return std::to_string(field); },
               [&field](std::string_view text) {
                 auto v = engine::Console::ParseInt(text);
                 if (v) field = *v;
                 return v.has_value();
               });
}

// Matches exactly these six spellings, so "TRUE" or " 1" gives nullopt and the setters report
// failure without changing anything. The two texts BoolText produces are both accepted, so a shown
// value can be fed back in.
std::optional<bool> ParseBool(std::string_view text) {
  if (text == "true" || text == "True" || text == "1") return true;
  if (text == "false" || text == "False" || text == "0") return false;
  return std::nullopt;
}

std::string BoolText(bool value) { return value ? "True" : "False"; }

// Multiplies the current scale instead of setting it, so presses add up: from 1, two half-speed
// presses give 0.25, and two double-speed presses bring it back to 1. A scale of 0 stays 0.
void AddAtScale(double factor) { engine::Time::SetTimeScale(engine::Time::timeScale() * factor); }

void SetQuality(int level) { engine::Engine::Current().platform().quality.SetQualityLevel(level); }

}  // namespace

// A repeated call returns at once while an instance exists, so there is one container and one
// registration.
void SROptions::OnStartup() {
  if (Current()) return;
  engine::GameObject* go = engine::GameObject::Create("SROptions");
  engine::DontDestroyOnLoad(go);
  go->AddComponent<SROptions>();
}

// The panel is given a plain pointer to this object, so OnDestroy has to take the registration
// back before the object goes away.
void SROptions::Awake() {
  Singleton<SROptions>::Awake();
  engine::Engine::Current().platform().debugPanel.AddOptionContainer(this);
}

void SROptions::OnDestroy() {
  engine::Engine::Current().platform().debugPanel.RemoveOptionContainer(this);
  Singleton<SROptions>::OnDestroy();
}

// The field is stored and the change announced before the manager is looked up, so the switch
// keeps its new value even with no ads manager. Turning it off does not show a banner directly; it
// leaves the decision to CheckShowBannerAds.
void SROptions::SetIsHideAdsBanner(bool value) {
  isHideAdsBanner_ = value;
  PropertyChanged.Invoke("IsHideAdsBanner");
  GameAdsManager* ads = GameAdsManager::Instance();
  if (!ads) return;
  if (value)
    ads->HideBanner();
  else
    ads->CheckShowBannerAds();
}

// The value is handed over only at this moment, to the GameMiniManager that exists now; the stored
// field alone does not reach one created later.
void SROptions::SetIsMoveOneDirection(bool value) {
  isMoveOneDirection_ = value;
  PropertyChanged.Invoke("IsMoveOneDirection");
  if (GameMiniManager* host = GameMiniManager::Instance()) host->CheatIdleMoveOneDirection = value;
}

std::vector<engine::DebugOption> SROptions::Options() {
  using Act = void (SROptions::*)();
  // Binds a member function pointer to this object, turning a table entry such as &SROptions::Boss
  // into a callable without arguments. The result captures this, so it must not be called after
  // the container is destroyed.
  auto act = [this](Act a) { return [this, a] { (this->*a)(); }; };
  std::vector<engine::DebugOption> options;
  options.push_back(Value(
      "IsHideAdsBanner", "Minigame", std::nullopt, "bool", [this] { return BoolText(isHideAdsBanner_); },
      [this](std::string_view text) {
        auto v = ParseBool(text);
        if (v) SetIsHideAdsBanner(*v);
        return v.has_value();
      }));
  options.push_back(IntValue("ToolLevel", "Tool", std::nullopt, ToolLevel));
  options.push_back(IntValue("UserLevel", "User Progress", 2, UserLevel));
  options.push_back(Value(
      "MoneyQuantity", "User Progress", 4, "double", [this] { return engine::Console::FormatFloat(MoneyQuantity); },
      [this](std::string_view text) {
        auto v = engine::Console::ParseDouble(text);
        if (v) MoneyQuantity = *v;
        return v.has_value();
      }));
  options.push_back(Value(
      "AddExpWhenSetMoney", "User Progress", 6, "bool", [this] { return BoolText(AddExpWhenSetMoney); },
      [this](std::string_view text) {
        auto v = ParseBool(text);
        if (v) AddExpWhenSetMoney = *v;
        return v.has_value();
      }));
  options.push_back(IntValue("CoinQuantity", "User Progress", 8, CoinQuantity));
  options.push_back(IntValue("PunchID", "Minigame", std::nullopt, PunchID));
  options.push_back(IntValue("BossID", "Minigame", std::nullopt, BossID));
  options.push_back(Value(
      "IsMoveOneDirection", "Minigame", std::nullopt, "bool", [this] { return BoolText(isMoveOneDirection_); },
      [this](std::string_view text) {
        auto v = ParseBool(text);
        if (v) SetIsMoveOneDirection(*v);
        return v.has_value();
      }));
  options.push_back(IntValue("BossBattlePassID", "BattlePass", std::nullopt, BossBattlePassID));
  options.push_back(IntValue("QualityID", "Quality", std::nullopt, QualityID));
  options.push_back(IntValue("GymBag", "Equipment", 1, GymBag));
  options.push_back(IntValue("ItemIndex", "Equipment", 3, ItemIndex));
  // The enum travels as its integer value in both directions, so the panel's text is a number and
  // not a name. The number is not checked against the enumerators here; ActiveISAd ignores a value
  // that matches none of its cases.
  options.push_back(Value(
      "TriggerIsRevampPoint", "IS Ads Revamp", 1, "TriggerISRevampPoint",
      [this] { return std::to_string(static_cast<int>(TriggerIsRevampPoint)); },
      [this](std::string_view text) {
        auto v = engine::Console::ParseInt(text);
        if (v) TriggerIsRevampPoint = static_cast<TriggerISRevampPoint>(*v);
        return v.has_value();
      },
      "IS Ad Type"));

  // The sort numbers interleave with those of the values above, so an input sits beside its
  // button: UserLevel is 2 and SetUserProgress 3, CoinQuantity is 8 and SetCoin 9. A new entry has
  // to fit both lists, and its category text must match exactly to join an existing group.
  const struct {
    const char* name;
    const char* category;
    std::optional<int> sort;
    Act action;
    const char* displayName;
  } buttons[] = {
      {"DebugFPS", "General", std::nullopt, &SROptions::DebugFPS, ""},
      {"ScreenGridDebug", "General", std::nullopt, &SROptions::ScreenGridDebug, ""},
      {"ShowDebugOfflineEarningReward", "General", std::nullopt, &SROptions::ShowDebugOfflineEarningReward, ""},
      {"HideDebugOfflineEarningReward", "General", std::nullopt, &SROptions::HideDebugOfflineEarningReward, ""},
      {"NextLevel", "User Progress", 1, &SROptions::NextLevel, ""},
      {"SetUserProgress", "User Progress", 3, &SROptions::SetUserProgress, ""},
      {"SetMoney", "User Progress", 5, &SROptions::SetMoney, ""},
      {"UserReset", "User Progress", 7, &SROptions::UserReset, ""},
      {"SetCoin", "User Progress", 9, &SROptions::SetCoin, ""},
      {"DebugMCStats", "User Progress", 10, &SROptions::DebugMCStats, ""},
      {"DebugLevelTarget", "User Progress", 11, &SROptions::DebugLevelTarget, ""},
      {"ResetDailyMission", "Daily Mission", 1, &SROptions::ResetDailyMission, ""},
      {"Punch", "Minigame", std::nullopt, &SROptions::Punch, ""},
      {"Boss", "Minigame", std::nullopt, &SROptions::Boss, ""},
      {"ShowTriviaAnswerTrick", "Minigame", std::nullopt, &SROptions::ShowTriviaAnswerTrick, ""},
      {"BossBattlePass", "BattlePass", std::nullopt, &SROptions::BossBattlePass, ""},
      {"ResetShowIntroPopup", "BattlePass", std::nullopt, &SROptions::ResetShowIntroPopup, ""},
      {"ChangeQuality", "Quality", std::nullopt, &SROptions::ChangeQuality, ""},
      {"PlayFinishMove", "FinishMoove", std::nullopt, &SROptions::PlayFinishMove, ""},
      {"PlayHalfSpeed", "FinishMoove", std::nullopt, &SROptions::PlayHalfSpeed, ""},
      {"PlayX2Speed", "FinishMoove", std::nullopt, &SROptions::PlayX2Speed, ""},
      {"QualityMedium", "FinishMoove", std::nullopt, &SROptions::QualityMedium, ""},
      {"QualityLow", "FinishMoove", std::nullopt, &SROptions::QualityLow, ""},
      {"AddGymBag", "Equipment", 2, &SROptions::AddGymBag, ""},
      {"AddItem", "Equipment", 4, &SROptions::AddItem, ""},
      {"AddAllEquipmentItems", "Equipment", 5, &SROptions::AddAllEquipmentItems, ""},
      {"SetAllOwnedEquipmentToMaxLevel", "Equipment", 6, &SROptions::SetAllOwnedEquipmentToMaxLevel, ""},
      {"ClearEquipmentOwned", "Equipment", 7, &SROptions::ClearEquipmentOwned, ""},
      {"ResetShowDiscordButton", "SHOP", std::nullopt, &SROptions::ResetShowDiscordButton, ""},
      {"ResetStarterPackTrigger", "Starter Pack", std::nullopt, &SROptions::ResetStarterPackTrigger, ""},
      {"ShowDebugger", "Show MAX Debugger", std::nullopt, &SROptions::ShowDebugger, ""},
      {"ActiveISAd", "IS Ads Revamp", 2, &SROptions::ActiveISAd, "Active IS Ad"},
  };
  // act copies the member pointer out of the row, and the texts are string literals, so the
  // options stay valid after this local table is gone.
  for (const auto& b : buttons) options.push_back(Button(b.name, b.category, b.sort, act(b.action), b.displayName));
  return options;
}

void SROptions::DebugFPS() { UserCommands::LogTargetFPS(); }

void SROptions::ScreenGridDebug() {
  if (MainMenu* screen = MainMenu::Instance()) screen->ActiveDebugScreenGrid();
}

void SROptions::ShowDebugOfflineEarningReward() {
  if (CatHUD* cat = CatHUD::Instance()) cat->ShowOERewardDebug();
}

void SROptions::HideDebugOfflineEarningReward() {
  if (CatHUD* cat = CatHUD::Instance()) cat->DisableOERewardDebug();
}

void SROptions::NextLevel() {
  if (GameRoomManager* room = Room()) room->LevelUpForTool();
}

// Passing true marks the jump as the panel's, which adds the accessory and camera updates at the
// end of JumpToLevel.
void SROptions::SetUserProgress() { UserCommands::JumpToLevel(UserLevel, true); }

// The amount goes to AddMoney, not to a setter, so with MoneyQuantity at 500 two presses ask for
// 500 twice.
void SROptions::SetMoney() {
  if (GameState* state = State()) state->AddMoney(MoneyQuantity, AddExpWhenSetMoney, true);
}

void SROptions::UserReset() { UserCommands::ResetProfile(); }

// Adds as SetMoney does: CoinQuantity is an amount to add, not the new balance.
void SROptions::SetCoin() {
  if (GameState* state = State()) state->AddCoin(CoinQuantity);
}

void SROptions::DebugMCStats() {
  if (MainMenu* screen = MainMenu::Instance()) screen->ActiveDebugMCStatsPanel();
}

// Flips the flag first and then gives the same new value to the head menu and the room, so the two
// agree. It starts false, so the first press turns the display on.
void SROptions::DebugLevelTarget() {
  isActiveDebugLevelTarget = !isActiveDebugLevelTarget;
  if (HeadMenu* bar = HeadMenu::Instance()) bar->ActiveDebugTargetUI(isActiveDebugLevelTarget);
  if (GameRoomManager* room = Room()) room->IsShowTargetDebug = isActiveDebugLevelTarget;
}

// The reset has to come first, so that the check for available missions looks at the fresh ones.
void SROptions::ResetDailyMission() {
  DailyMissionManager* missions = DailyMissionManager::Instance();
  if (!missions) return;
  missions->ResetDailyMission();
  missions->CheckShowAvailableDailyMission(false);
}

// The text selects the kind of minigame and the ID the entry within it. The ID is passed on as
// typed, without a range check here; Boss and BossBattlePass work alike.
void SROptions::Punch() {
  if (GameRoomManager* room = Room()) room->GotoMinigame("Punch", PunchID);
}

void SROptions::Boss() {
  if (GameRoomManager* room = Room()) room->GotoMinigame("Boss", BossID);
}

void SROptions::ShowTriviaAnswerTrick() {
  isShowTriviaAnswerDebug = !isShowTriviaAnswerDebug;
  if (TriviaManager* trivia = TriviaManager::Instance()) trivia->ShowAnswerDebug(isShowTriviaAnswerDebug);
}

void SROptions::BossBattlePass() {
  if (GameRoomManager* room = Room()) room->GotoMinigame("Battle", BossBattlePassID);
}

void SROptions::ResetShowIntroPopup() {
  if (GameState* state = State()) state->IntroPopupShowed = false;
}

// QualityID is used as the level directly: 0 does the same as QualityLow, and the initial 1 the
// same as QualityMedium.
void SROptions::ChangeQuality() { SetQuality(QualityID); }

void SROptions::PlayFinishMove() {
  if (GameMiniManager* host = GameMiniManager::Instance()) host->PlayCheatFinishMove();
}

void SROptions::PlayHalfSpeed() { AddAtScale(0.5); }
void SROptions::PlayX2Speed() { AddAtScale(2); }
void SROptions::QualityMedium() { SetQuality(1); }
void SROptions::QualityLow() { SetQuality(0); }

// Assigns the count, unlike the money and coin buttons: with GymBag at 3, pressing twice still
// leaves 3.
void SROptions::AddGymBag() {
  if (GameState* state = State()) state->GymBagCount = GymBag;
}

void SROptions::AddItem() {
  GameState* state = State();
  // The state is tested first because the last condition dereferences it. The index must be known
  // to the database and not yet owned, so an item is not added a second time. The last argument is
  // the four-letter text "null", not a null pointer.
  if (state && EquipmentDatabase::GetEquipmentItem(ItemIndex) && !state->GetEquipmentItem(ItemIndex))
    EquipmentDatabase::AddEquipmentWithIndex(ItemIndex, false, "null");
}

void SROptions::AddAllEquipmentItems() {
  GameState* state = State();
  if (!state) return;
  // Ownership is tested for each row, so items the player already has keep their level and add-ons
  // while the others are added.
  for (const auto& row : EquipmentDatabase::GetAllPaidEquipmentItems())
    if (row && !state->GetEquipmentItem(row->ID)) EquipmentDatabase::AddEquipmentWithIndex(row->ID, false, "null");
}

void SROptions::SetAllOwnedEquipmentToMaxLevel() {
  GameState* state = State();
  if (!state) return;
  // Taken by reference so that the changes land in the player's own list; a copy would lose them.
  // An item whose ID has no database row is left untouched.
  for (EquipmentItemProperty& item : state->EquipmentItems) {
    const auto row = EquipmentDatabase::GetEquipmentItem(item.ID);
    if (!row) continue;
    item.CurrentLevel = row->Max_level_upgrade;
    // The level and the add-on values are stored separately, so both are raised together; changing
    // only the level would leave the income and speed of the old one.
    item.UpdateItemAddOn(row->Max_income, row->Max_speed);
  }
}

void SROptions::ClearEquipmentOwned() {
  if (GameState* state = State()) state->ClearEquipmentOwned();
}

void SROptions::ResetShowDiscordButton() {
  if (GameState* state = State()) state->IsShopDiscordBtnClicked = false;
}

void SROptions::ResetStarterPackTrigger() {
  if (GameState* state = State()) state->ActiveStarterPack = false;
}

void SROptions::ShowDebugger() {
  // The mediation service's own screen, past the ad policy's checks.
  if (GameAdsManager* ads = GameAdsManager::Instance(); ads && ads->Max()) ads->Max()->ShowMediationDebugger();
}

// Requests the ad for the chosen trigger point through the room, with a 0.2 delay and no
// callbacks. The economy upgrade call takes two callbacks, hence its second nullptr.
void SROptions::ActiveISAd() {
  GameRoomManager* room = Room();
  if (!room) return;
  constexpr float kDelay = 0.2f;
  switch (TriggerIsRevampPoint) {
    case TriggerISRevampPoint::level_up_success: room->PlayISLevelUpIfAvailable(kDelay, nullptr); break;
    case TriggerISRevampPoint::battle_pass_win: room->PlayISBattlePassIfAvailable(kDelay, nullptr); break;
    case TriggerISRevampPoint::minigames: room->PlayISMinigameIfAvailable(kDelay, nullptr); break;
    case TriggerISRevampPoint::economy_upgrade: room->PlayISEconomyUpgradeIfAvailable(kDelay, nullptr, nullptr); break;
    case TriggerISRevampPoint::trivia: room->PlayISTriviaIfAvailable(kDelay, nullptr); break;
    case TriggerISRevampPoint::practice_lose: room->PlayISPracticeLoseIfAvailable(kDelay, nullptr); break;
    case TriggerISRevampPoint::story_boss_lose: room->PlayISBossLoseIfAvailable(kDelay, nullptr); break;
    case TriggerISRevampPoint::level_up_popup: room->PlayISLevelUpPopupIfAvailable(kDelay, nullptr); break;
    case TriggerISRevampPoint::idle: room->PlayISIdlePopupIfAvailable(kDelay, nullptr); break;
    // Reached by a number typed into the panel that matches no case above; the press then does
    // nothing.
    default: break;
  }
}
