/*
 * Builds the console window, fills the command table and keeps the log. A typed line goes through
 * Run, which executes it with commands_, records the outcome in log_ and has ShowLog redraw the
 * label. The component sits on the root rather than on the window, so hiding the window does not
 * switch the component off. Commands are registered in Awake, so they can run before the window is
 * first opened.
 */
#include "devtools/debug_console.h"

#include "devtools/ads_commands.h"
#include "devtools/user_commands.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "room/game_room_manager.h"
#include "ui/menu_manager.h"

namespace {
// The window keeps the latest lines only.
constexpr std::size_t kLogLines = 200;
}  // namespace

void DebugConsole::RegisterTemplate(engine::Engine& engine) {
  engine.resources().RegisterTemplate(kTemplatePath, [](engine::GameObject& root) {
    using engine::GameObject;
    auto* console = root.AddComponent<DebugConsole>();
    GameObject* window = GameObject::Create("ConsoleWindow", &root, false);
    engine::RectOf(*window).Stretch();
    console->window = window;
    console->logText = GameObject::Create("ConsoleLog", window)->AddComponent<engine::Text>();
    engine::Ref<DebugConsole> ref(console);
    GameObject* cheat = GameObject::Create("CheatPopup", window);
    cheat->AddComponent<engine::Button>()->onClick.Add([] {
      // The hub is looked up at the click, so the button does nothing while there is none.
      if (MenuManager* hub = MenuManager::Instance()) hub->DisplayCheatPopup();
    });
    GameObject::Create("Label", cheat)->AddComponent<engine::Text>()->SetText("Cheats");
    GameObject* close = GameObject::Create("CloseConsole", window);
    close->AddComponent<engine::Button>()->onClick.Add([ref] {
      if (ref) ref->CloseWindow();
    });
    GameObject::Create("Label", close)->AddComponent<engine::Text>()->SetText("X");
  });
}

void DebugConsole::Awake() {
  Singleton<DebugConsole>::Awake();
  // A table that already has commands is left alone, so a repeated Awake does not register them
  // twice.
  if (commands_.commands().empty()) RegisterCommands();
}

void DebugConsole::RegisterCommands() {
  engine::Console& c = commands_;
  c.Register("ads.debugger", "Mediation debug", &AdsCommands::ShowMediationDebugger);
  c.Register("u.speed", "User speed(the power exp upgrading)", &UserCommands::UserSpeedGet);
  c.Register("u.reset", "Reset the user profile", &UserCommands::UserReset);
  c.Register("u.target", "Target money to level up", &UserCommands::TargetLevelup);
  c.Register("u.money", "Add the money", &UserCommands::UserAddMoney);
  c.Register("u.moneyset", "Add the money", &UserCommands::UserSetMoney);
  c.Register("u.coin", "Add the coin", &UserCommands::UserAddCoin);
  c.Register("u.progress", "Set the user progress", &UserCommands::UserProgress);
  c.Register("u.levelup", "See the transformation to next form", &UserCommands::LevelUpTransform);
  c.Register("u.battlepassprogress", "Set the user Battle Pass progress", &UserCommands::OnSetBattlePassProgress);
  c.Register("u.showtarget", "Show Target progress", &UserCommands::OnShowTargetProgress);
  c.Register("u.noadspurchased", "Show no ads product status", &UserCommands::OnShowNoAdsPurchasedStatus);
  c.Register("u.equipment", "Show no ads product status", &UserCommands::OnEquipmentIncomeStatus);
  c.Register("u.targetfps", "Show target FPS", &UserCommands::OnShowTargetFPS);
  c.Register("f.timing", "set the timing speed", &GameRoomManager::SetTimingSpeed);
  c.Register("f.punch", "punch fighting", &GameRoomManager::Punch);
  c.Register("f.boss", "boss fighting", &GameRoomManager::Boss);
  c.Register("f.battle", "battle fighting", &GameRoomManager::Battle);
  c.Register("f.mini_trivia", "character accessory", &GameRoomManager::Trivia);
  c.Register("f.mini_punch", "character accessory", &GameRoomManager::Mini_Punch);
  c.Register("f.mini_hammer", "character accessory", &GameRoomManager::Mini_Hammer);
}

void DebugConsole::OpenWindow() {
  windowOpen_ = true;
  if (window) window->SetActive(true);
  engine::Log::Info("[DebugConsole] Window opened");
  // The label is refreshed before the event is raised, so listeners find the window active and its
  // text current.
  ShowLog();
  windowOpened.Invoke();
}

// Only hides the window: log_ is kept and shown again at the next opening, and no event is raised.
void DebugConsole::CloseWindow() {
  windowOpen_ = false;
  if (window) window->SetActive(false);
}

engine::Console::Result DebugConsole::Run(std::string_view line) {
  // The command runs first, but its lines come back in the result, so the echo added next still
  // stands above them.
  engine::Console::Result result = commands_.Run(line);
  log_.emplace_back("> " + std::string(line));
  for (const std::string& logged : result.lines) log_.push_back(logged);
  // A failed command adds its error alone; a successful one adds its output only when there is
  // some, which avoids blank lines.
  if (!result.ok)
    log_.push_back(result.error);
  else if (!result.output.empty())
    log_.push_back(result.output);
  // Drops the oldest lines: with 203 held, the first 3 go. The returned result is not trimmed, so
  // the caller still gets all of a long output.
  if (log_.size() > kLogLines) log_.erase(log_.begin(), log_.end() - static_cast<std::ptrdiff_t>(kLogLines));
  ShowLog();
  return result;
}

// Rebuilds the whole text on each call, which the trim in Run keeps to 200 entries. Without a
// label nothing is drawn, but log_ still fills and logLines can read it.
void DebugConsole::ShowLog() {
  if (!logText) return;
  std::string text;
  for (const std::string& line : log_) text += line + "\n";
  logText->SetText(text);
}
