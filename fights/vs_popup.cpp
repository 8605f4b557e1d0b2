/*
 * Fills a two-sided versus screen with names, flags, health and attack, then reveals its parts on
 * a timer. OnSetup stores the two stage actions and writes the texts; the reveal coroutine,
 * started on enable or by a setup while the popup is already shown, runs the show action first and
 * turns on the tap prompt last. The tap takes the hide action out of its member, runs it and moves
 * the popup away. A rename goes through the hub's dialog, whose callback writes the game state
 * first and then refreshes the player's side from it.
 */
#include "fights/vs_popup.h"

#include <charconv>
#include <cmath>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/main_database.h"
#include "core/minigame_database.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/ui.h"
#include "fights/leader_board_manager.h"
#include "services/game_analytics_manager.h"
#include "ui/menu_manager.h"
#include "ui/select_flag_popup_menu.h"

namespace {
void SetText(engine::Text* text, const std::string& value) {
  if (text) text->SetText(value);
}
}  // namespace

std::string VSPopup::DecimalText(float value) {
  // Infinity and NaN would otherwise come out as words such as "inf" in a number field.
  if (!std::isfinite(value)) return "0";
  char buffer[32];
  // Without a precision, to_chars gives the shortest text that reads back as the same float,
  // whatever the locale: 0.1f becomes "0.1". Even a long result such as "-1.1754944e-38" takes 14
  // characters, so the buffer cannot run out.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the end must come from result.ptr.
  return std::string(buffer, result.ptr);
}

void VSPopup::ShowFlag(const BoxerProfile& side, const std::string& code) {
  if (!side.flag) return;
  const engine::Sprite* flag = SelectFlagPopupMenu::FlagOf(lsSpriteFlags, code);
  // An unknown code empties the image; otherwise the flag of an earlier setup would stay beside
  // the new name.
  side.flag->sprite = flag ? std::optional<engine::Sprite>(*flag) : std::nullopt;
}

void VSPopup::OnSetup(int minigameID, std::function<void()> showVSEffect, std::function<void()> hideVSEffect) {
  minigameID_ = minigameID;
  showVSEffect_ = std::move(showVSEffect);
  hideVSEffect_ = std::move(hideVSEffect);

  if (const GameState* state = GameManager::CurrentState()) {
    UpdateName(state->BattleMCName, state->BattleMCFlag);
    const int health = MainDatabase::GetCharacterHP(state->CurrentCustomer(), state->Progress) + state->GetBonusHPPlayer();
    // Only y of the damage pair is shown, with the bonus added before formatting: 21.5 and a bonus
    // of 2 give "23.5".
    const float attack = MainDatabase::GetCharacterDamage(state->CurrentCustomer(), state->Progress).y +
                         static_cast<float>(state->GetBonusDamagePlayer());
    SetText(player.Health(), std::to_string(health));
    SetText(player.Atack(), DecimalText(attack));
  }

  // Past the last rung there is no row: the boss's side stays empty rather than reading one.
  const auto row = MinigameDatabase::GetBattlePass(minigameID);
  const auto boss = row ? MinigameDatabase::GetBossBattlePass(row->BossID) : nullptr;
  if (!boss) engine::Log::Warning("[VSPopup] No battle-pass rung {} or boss; the boss's side is empty", minigameID);
  // The empty strings matter when the popup is set up again, because they clear the texts of the
  // previous boss.
  SetText(enemy.Name(), boss ? boss->Name : std::string());
  SetText(enemy.Health(), boss ? std::to_string(boss->TargetHP) : std::string());
  SetText(enemy.Atack(), boss ? DecimalText(boss->TargetDamage.y) : std::string());
  ShowFlag(enemy, boss ? boss->Flag : std::string());

  // Set up while already shown: the reveal starts again with the new actions.
  if (gameObject().activeInHierarchy()) {
    // Two reveals running together would let the older one turn on stages that the newer has just
    // hidden.
    StopAllRoutines();
    StartRoutine(Show());
  }
}

void VSPopup::OnEnable() {
  ConfirmPopupMenu::OnEnable();
  // If the popup is enabled before OnSetup, the stage actions are still empty, which Show allows
  // for.
  StartRoutine(Show());
}

engine::Routine VSPopup::Show() {
  // Everything is hidden first because a second showing finds the stages as the last one left
  // them, switched on.
  for (engine::GameObject* stage : {nextMatch.Get(), userProfile.Get(), enemyProfile.Get(), tapToContinue.Get()})
    if (stage) stage->SetActive(false);
  if (showVSEffect_) showVSEffect_();
  co_await engine::WaitSeconds{1};
  if (nextMatch) nextMatch->SetActive(true);
  co_await engine::WaitSeconds{2};
  if (userProfile) userProfile->SetActive(true);
  if (enemyProfile) enemyProfile->SetActive(true);
  co_await engine::WaitSeconds{1};
  if (tapToContinue) tapToContinue->SetActive(true);
}

void VSPopup::OnClickConfirm() {
  // One hide per showing: the stage is given back once.
  if (auto hide = std::move(hideVSEffect_)) {
    // A moved-from std::function may still hold a target, so the member is emptied explicitly, and
    // before the call, so that a hide action leading back here finds nothing to run.
    hideVSEffect_ = nullptr;
    hide();
  }
  MoveOffscreen();
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->BattlePassBossEntrance();
}

void VSPopup::OnClickChangeName() {
  MenuManager* hub = MenuManager::Instance();
  const GameState* state = GameManager::CurrentState();
  if (!hub || !state) return;
  // The dialog can outlast this popup, so its callback holds a checked handle instead of a bare
  // this.
  engine::Ref<VSPopup> self(this);
  hub->DisplayEditName(state->BattleMCName, state->BattleLimitName,
                       SelectFlagPopupMenu::FlagOf(lsSpriteFlags, state->BattleMCFlag),
                       [self](const std::string& name, const std::string& flagCode) {
                         // The state is asked for again because the pointer taken when the dialog
                         // opened may no longer be current. The rename is stored even when the
                         // popup has gone; only the refresh is then skipped.
                         GameState* s = GameManager::CurrentState();
                         if (!s) return;
                         LeaderBoardManager::RenameFighter(*s, name, flagCode);
                         if (self) self->UpdateName(s->BattleMCName, s->BattleMCFlag);
                       });
}

void VSPopup::UpdateName(const std::string& name, const std::string& flag) {
  SetText(player.Name(), name);
  ShowFlag(player, flag);
}

void VSPopup::RegisterTemplate(engine::Engine& engine) {
  engine.resources().RegisterTemplate(kTemplatePath, [](engine::GameObject& root) {
    using engine::GameObject;
    engine::RectOf(root).Stretch();
    auto* popup = root.AddComponent<VSPopup>();
    popup->lsSpriteFlags = SelectFlagPopupMenu::DefaultFlags();
    popup->nextMatch = GameObject::Create("NextMatch", &root);
    GameObject::Create("Label", popup->nextMatch.Get())->AddComponent<engine::Text>()->SetText("NEXT MATCH");
    // Capturing root by reference is enough here, since this helper runs only during the build.
    // The click handlers below live on after it and therefore capture a Ref by value.
    auto side = [&root](const char* name, BoxerProfile& profile) {
      GameObject* go = GameObject::Create(name, &root);
      profile.flag = GameObject::Create("Flag", go)->AddComponent<engine::Image>();
      profile.name = GameObject::Create("Name", go)->AddComponent<engine::Text>();
      profile.health = GameObject::Create("Health", go)->AddComponent<engine::Text>();
      profile.atack = GameObject::Create("Attack", go)->AddComponent<engine::Text>();
      return go;
    };
    popup->userProfile = side("UserProfile", popup->player);
    popup->enemyProfile = side("EnemyProfile", popup->enemy);
    engine::Ref<VSPopup> ref(popup);
    // As a child of the player's profile, the rename button appears and disappears with it.
    GameObject* rename = GameObject::Create("ChangeFighterName", popup->userProfile.Get());
    rename->AddComponent<engine::Button>()->onClick.Add([ref] {
      if (ref) ref->OnClickChangeName();
    });
    popup->tapToContinue = GameObject::Create("TapToContinue", &root);
    GameObject::Create("Label", popup->tapToContinue.Get())->AddComponent<engine::Text>()->SetText("TAP TO CONTINUE");
    // The button sits on the prompt itself, so a tap has no effect until the reveal has switched
    // the prompt on.
    popup->tapToContinue->AddComponent<engine::Button>()->onClick.Add([ref] {
      if (ref) ref->OnClickConfirm();
    });
  });
}
