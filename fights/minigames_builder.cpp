/*
 * Hands the engine the minigames' popup templates and scene builder, and assembles the shortcut
 * strip under a given screen object. The trivia scene is registered as a function, so its objects
 * come into being when that builder runs, while the strip is built at once. The strip's icons
 * become the data that MinigamesMenu rotates, and their clicks lead on to the trivia manager, the
 * machines or the room.
 */
#include "fights/minigames_builder.h"

#include "engine/engine.h"
#include "engine/scene.h"
#include "fights/game_mini_manager.h"
#include "fights/mini_games_popup_model.h"
#include "fights/minigame_trivia.h"
#include "fights/minigame_widgets.h"
#include "fights/minigames_menu.h"
#include "fights/trivia_manager.h"
#include "fights/trivia_pop_menu.h"
#include "room/game_room_manager.h"

namespace minigames_scene {

namespace {

// "Mini_Trivia": the quiz's controller with its streak label and leaderboard button; the popup
// opens as the controller becomes active.
void BuildTriviaScene(engine::Scene&) {
  using namespace minigame_widgets;
  engine::BuildScope build;
  engine::GameObject* root = engine::GameObject::Create("TriviaScene");
  root->AddComponent<engine::Canvas>();
  engine::RectOf(*root).Stretch();
  auto* controller = root->AddComponent<_MinigameTrivia>();
  controller->triviaStreakCountTxt = Label(*root, "TriviaStreakCount");
  using T = _MinigameTrivia;
  ButtonOn<T>(*root, "BtnTriviaLeaderBoard", "LEADERBOARD", controller, [](T& t) { t.TriviaLeaderBoardClicked(); });
}

}  // namespace

void RegisterTemplates(engine::Engine& engine) {
  TriviaPopMenu::RegisterTemplate(engine);
  MiniGamesPopupModel::RegisterTemplate(engine);
  engine.scenes().RegisterBuilder(GameMiniManager::kTriviaScene, BuildTriviaScene);
}

void BuildShortcutStrip(engine::GameObject& screen) {
  using namespace minigame_widgets;
  engine::GameObject* strip = Child(screen, "MinigamesStrip");
  auto* menu = strip->AddComponent<MinigamesMenu>();
  using M = MinigamesMenu;
  // Lambdas without captures convert to plain function pointers, so the trivia and room managers
  // are looked up at the moment of the click; if one is absent, the click opens nothing.
  const struct {
    const char* name;
    void (*open)(MinigamesMenu&);
  } icons[] = {
      {"Trivia", [](M&) {
         if (TriviaManager* trivia = TriviaManager::Instance()) trivia->TriviaClicked();
       }},
      {"PunchMachine", [](M& m) { m.OnMiniGamePunch(); }},
      {"HammerMachine", [](M& m) { m.OnMiniGameHammer(); }},
      {"Submain", [](M&) {
         if (GameRoomManager* room = GameRoomManager::Instance()) room->SubmainMiniagmeClicked();
       }},
  };
  // Order and names both matter here: MinigamesMenu stops its search at index 0, the trivia icon,
  // and matches the object's name against its list to find the unlock level.
  for (const auto& icon : icons) {
    auto open = icon.open;
    engine::Button* button = ButtonOn<M>(*strip, icon.name, icon.name, menu, [open](M& m) { open(m); });
    engine::GameObject* go = &button->gameObject();
    auto* slider = Child(*go, "Progress")->AddComponent<engine::Slider>();
    menu->m_minigames.push_back({go, slider});
    // Icons start hidden; the menu turns one on after its pause has run out.
    go->SetActive(false);
  }
  menu->punchTutorialGO = Child(*strip, "PunchTutorial", false);
}

}  // namespace minigames_scene
