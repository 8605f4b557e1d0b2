// The room's side of fights and minigames: the room state switch, the fight entry by area name,
// the diamond fly effect and the interstitial trigger points.
#include <memory>
#include <string>

#include "ads/game_ads_manager.h"
#include "core/canvas_extensions.h"
#include "core/game_manager.h"
#include "core/once.h"
#include "core/game_state.h"
#include "core/network_utils.h"
#include "core/timer.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "fights/game_mini_manager.h"
#include "fights/minigame.h"
#include "fights/minigame_scene.h"
#include "room/character_manager.h"
#include "room/game_room_manager.h"
#include "room/scene_mini_to_hide.h"
#include "services/game_analytics_manager.h"
#include "ui/game_pooling_manager.h"
#include "ui/menu_manager.h"
#include "ui/visible_group_type.h"

namespace {

// The host runs one fight or minigame scene at a time: a second would take the running one's
// place and its end would never come.
bool HostBusy(const GameMiniManager& host, const char* what) {
  // Callers test this before they switch screens or change the current exercise, so a refused
  // start leaves the running scene and its view alone.
  if (!host.IsBusy()) return false;
  engine::Log::Warning("[GameRoomManager] A fight or minigame runs; {} does not start", what);
  return true;
}

// This text is the key by which PlayISWithCheck asks the ads manager for the point's record, so a
// changed spelling would look up a different key. The switch has no default, and a value outside
// the enum gives an empty string.
const char* PointName(TriggerISRevampPoint point) {
  switch (point) {
    case TriggerISRevampPoint::level_up_success: return "level_up_success";
    case TriggerISRevampPoint::battle_pass_win: return "battle_pass_win";
    case TriggerISRevampPoint::minigames: return "minigames";
    case TriggerISRevampPoint::economy_upgrade: return "economy_upgrade";
    case TriggerISRevampPoint::trivia: return "trivia";
    case TriggerISRevampPoint::practice_lose: return "practice_lose";
    case TriggerISRevampPoint::story_boss_lose: return "story_boss_lose";
    case TriggerISRevampPoint::level_up_popup: return "level_up_popup";
    case TriggerISRevampPoint::idle: return "idle";
  }
  return "";
}

// The position reported to analytics differs from the lookup key for three points;
// level_up_success, for example, is reported as "level_up". The others use the same text for both.
const char* PointPosition(TriggerISRevampPoint point) {
  switch (point) {
    case TriggerISRevampPoint::level_up_success: return "level_up";
    case TriggerISRevampPoint::minigames: return "minigame";
    case TriggerISRevampPoint::level_up_popup: return "levelup_popup";
    default: return PointName(point);
  }
}

struct ExerciseFlags {
  // FlagsOf fills these by position, so their order must match its braces.
  bool training, fight, punch, punchGame, hammer;
};

// The flags are not exclusive: Punch sets both fight and punch, while Mini_Punch sets punch and
// punchGame but not fight. An exercise without a case, such as Submain, clears them all.
ExerciseFlags FlagsOf(Exercise exercise) {
  switch (exercise) {
    case Exercise::Training: return {true, false, false, false, false};
    case Exercise::Punch: return {false, true, true, false, false};
    case Exercise::Boss:
    case Exercise::Battle: return {false, true, false, false, false};
    case Exercise::Mini_Punch: return {false, false, true, true, false};
    case Exercise::Mini_Hammer: return {false, false, false, false, true};
    default: return {false, false, false, false, false};
  }
}

}  // namespace

// Areas, the minigames group and fog follow _currentExercise, while the animator, boxing,
// accessories and music follow the argument. _currentExercise must therefore be set to the same
// value beforehand, as the fight entries in this file do.
void GameRoomManager::ApplyExerciseState(Exercise exercise) {
  // At most one area stays on. For Mini_Punch or Mini_Hammer no key matches, so all mapped areas
  // go off.
  for (const auto& [key, area] : _exerciseMapping)
    if (area) area->SetActive(key == _currentExercise);
  MenuManager* hub = MenuManager::Instance();
  if (hub) hub->UpdateMinigamesGroup(_currentExercise);
  CharacterManager* character = CharacterManager::Instance();
  const GameState* state = GameManager::CurrentState();
  if (character && state) character->UpdateLevelAnim(state->Progress, false);

  const ExerciseFlags flags = FlagsOf(exercise);
  if (engine::Animator* animator = character ? character->focusingData.characterAvatarAnimator.Get() : nullptr) {
    animator->SetBool("isTrainning", flags.training);
    animator->SetBool("isFight", flags.fight);
    animator->SetBool("isPunch", flags.punch);
    // Every state switch ends the win pose that UpdateCharacterWin set.
    animator->SetBool("isWin", false);
    animator->SetBool("isPunchGame", flags.punchGame);
    animator->SetBool("isHammer", flags.hammer);
    // A loss is cleared only on the return to Training, so the flag outlasts a switch to another
    // state.
    if (exercise == Exercise::Training)
      animator->SetBool("isLose", false);
    else
      animator->SetFloat("Speed", 1);
  }
  if (exercise == Exercise::Training) {
    if (hub) hub->DisplayLockScreen(false);
    if (character) {
      // Accessories are worn only in Training; each other state removes them below.
      character->HideBoxing();
      character->UpdateAccessory();
    }
  } else if (character) {
    // Only Battle shows the boxing gear here. The tutorial boss fight needs it as well and calls
    // ShowBoxing itself after the switch.
    if (exercise == Exercise::Battle)
      character->ShowBoxing();
    else
      character->HideBoxing();
    character->CleanAccessory();
  }
  // The state's music, when the music table has one (Training, the fights).
  PlayBackgroundMusic(exercise);
  if (GameAdsManager* ads = GameAdsManager::Instance()) ads->CheckShowBannerAds();
  // Uses the fog values FindLoadScene stored for the shown background.
  UpdateFogSetting(isEnableFog, fogColor);
}

void GameRoomManager::GotoMinigame(const std::string& name, int id) {
  // Only "Punch" and "Boss" can be entered by name; any other text, "Battle" included, ends in the
  // error below.
  const std::optional<Exercise> exercise = name == "Punch"  ? std::optional{Exercise::Punch}
                                           : name == "Boss" ? std::optional{Exercise::Boss}
                                                            : std::nullopt;
  GameMiniManager* host = GameMiniManager::Instance();
  const GameState* state = GameManager::CurrentState();
  // All requirements are checked before the interface changes, so a failed call leaves the player
  // in the room.
  if (!exercise || !host || !state) {
    engine::Log::Error("[GameRoomManager] No fight area '{}'", name);
    return;
  }
  if (HostBusy(*host, "the fight")) return;
  MenuManager* hub = MenuManager::Instance();
  if (hub) hub->DisplayGroup(VISIBLE_GROUP_TYPE::minigames, true, true);
  engine::GameObject* view = hub ? hub->MinigamesGroup(*exercise, true) : nullptr;
  // Set before UpdateExercise, because the state switch picks the visible area from this member.
  _currentExercise = *exercise;
  CharacterManager* character = CharacterManager::Instance();
  engine::Ref<GameRoomManager> self(this);
  host->Show(id, 0.5f, state->Progress, 0, character ? character->focusingData.character.Get() : nullptr,
             ExerciseArea(*exercise), view, [self](bool isWin, bool, int) {
               if (self && isWin) self->CheckUnlockNewSubmainItem(nullptr);
             });
  UpdateExercise(*exercise);
}

void GameRoomManager::ShowSubmain() {
  GameMiniManager* host = GameMiniManager::Instance();
  // The dress-up room leaves _currentExercise and the exercise areas alone; it only switches the
  // interface and hands the view to the host.
  if (!host || HostBusy(*host, "the dress-up room")) return;
  MenuManager* hub = MenuManager::Instance();
  if (hub) hub->DisplayGroup(VISIBLE_GROUP_TYPE::minigames, true, true);
  engine::GameObject* view = hub ? hub->MinigamesGroup(Exercise::Submain, true) : nullptr;
  host->ShowSubmain(view);
  // Counted only after the room has opened, so a refused start is not recorded as a tap.
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->SubmainTap();
}

void GameRoomManager::SubmainMiniagmeClicked() {
  // The click is recorded before the attempt, so unlike the event in ShowSubmain it counts even
  // when the host is busy.
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->EventIconClick("submain", MenuTabRoute::Home);
  ShowSubmain();
}

void GameRoomManager::ShowTutorialBeginningBoss(int bossIndex, std::function<void()> finish) {
  GameMiniManager* host = GameMiniManager::Instance();
  const GameState* state = GameManager::CurrentState();
  if (!host || !state) {
    // A tutorial step waits for this callback, so it is called even when no fight can start.
    if (finish) finish();
    return;
  }
  MenuManager* hub = MenuManager::Instance();
  if (hub) hub->DisplayGroup(VISIBLE_GROUP_TYPE::minigames, true, false);
  engine::GameObject* view = hub ? hub->MinigamesGroup(Exercise::Boss, true) : nullptr;
  _currentExercise = Exercise::Boss;
  CharacterManager* character = CharacterManager::Instance();
  // Several paths below lead to the same callback, among them both callbacks of the result screen;
  // the wrapper lets only the first one through.
  auto done = Once(std::move(finish));
  host->Show(bossIndex, 0.25f, state->Progress, 0, character ? character->focusingData.character.Get() : nullptr,
             ExerciseArea(Exercise::Boss), view, [done](bool isWin, bool, int) {
               CharacterManager* c = CharacterManager::Instance();
               // A loss skips the outro move, the analytics and the result screen and goes
               // straight to the callback.
               if (!isWin) {
                 if (c) c->HideBoxing();
                 done();
                 return;
               }
               // The host and its fight are looked up when the fight ends, since the fight did not
               // exist yet when this callback was made.
               GameMiniManager* h = GameMiniManager::Instance();
               _Minigame* fight = h ? h->GetMinigame() : nullptr;
               auto result = [done] {
                 const GameState* s = GameManager::CurrentState();
                 GameAnalyticsManager* analytics = GameAnalyticsManager::Instance();
                 // At progress 1 a win reports step 6 while SecondBossTutorial is unfinished, and
                 // step 18 once that is finished but Prologue is not. With both finished, or at
                 // another progress, nothing is reported.
                 if (s && analytics && s->Progress == 1) {
                   if (!s->IsTutorialFinished(NewTutorialName::SecondBossTutorial))
                     analytics->FTUE_Events(6);
                   else if (!s->IsTutorialFinished(NewTutorialName::Prologue))
                     analytics->FTUE_Events(18);
                 }
                 auto ok = [done] {
                   if (CharacterManager* ch = CharacterManager::Instance()) ch->HideBoxing();
                   done();
                 };
                 if (MenuManager* m = MenuManager::Instance())
                   m->ShowResultWinVS(ok, ok);
                 else
                   ok();
               };
               // The result waits until the winning move has played; without a fight object it
               // follows at once.
               if (fight)
                 fight->PlaySpecialMove("OutroWin", true, result);
               else
                 result();
             });
  UpdateExercise(Exercise::Boss);
  // ApplyExerciseState hides the boxing gear for Boss, so this call has to come after the state
  // switch.
  if (character) character->ShowBoxing();
}

void GameRoomManager::GotoMinigame(Exercise exercise, int gameID) {
  GameMiniManager* host = GameMiniManager::Instance();
  const GameState* state = GameManager::CurrentState();
  // Unlike the entry by name, this one refuses to start when the room has no area for the
  // exercise.
  if (!host || !state || !ExerciseArea(exercise)) {
    engine::Log::Error("[GameRoomManager] No fight area for exercise {}", static_cast<int>(exercise));
    return;
  }
  if (HostBusy(*host, "the battle-pass fight")) return;
  MenuManager* hub = MenuManager::Instance();
  engine::GameObject* view = hub ? hub->MinigamesGroup(exercise, true) : nullptr;
  if (hub) hub->DisplayGroup(VISIBLE_GROUP_TYPE::minigames, true, true);
  // The room's decorations step aside; only those shown now come back.
  std::vector<engine::Ref<engine::GameObject>> hidden;
  if (exercise == Exercise::Battle)
    for (SceneMiniToHide* marked : FindSceneMiniToHideObjs()) {
      if (!marked) continue;
      // A marked object without EnableOnReturn is not hidden; its OnReEnable callback runs
      // instead, here and again when the fight ends.
      if (!marked->EnableOnReturn) {
        if (marked->OnReEnable) marked->OnReEnable();
      } else if (marked->gameObject().activeSelf()) {
        // Only objects that are active now are recorded, so a decoration that was already off
        // stays off after the fight.
        hidden.emplace_back(&marked->gameObject());
        marked->gameObject().SetActive(false);
      }
    }
  _currentExercise = exercise;
  CharacterManager* character = CharacterManager::Instance();
  engine::Ref<GameRoomManager> self(this);
  host->Show(gameID, 0.5f, state->Progress, 0, character ? character->focusingData.character.Get() : nullptr,
             ExerciseArea(exercise), view, [self, exercise, hidden](bool isWin, bool, int) {
               // This part needs a live room, but restoring the recorded objects and counting the
               // win below do not depend on it.
               if (exercise == Exercise::Battle)
                 if (self)
                   for (SceneMiniToHide* marked : self->FindSceneMiniToHideObjs())
                     if (marked && !marked->EnableOnReturn && marked->OnReEnable) marked->OnReEnable();
               for (const auto& object : hidden)
                 if (object) object->SetActive(true);
               GameState* s = GameManager::CurrentState();
               if (isWin && s) {
                 const GameMiniManager* mini = GameMiniManager::Instance();
                 if (mini && mini->isBattlePassEvent) {
                   ++s->BattlePassEventProgress;
                   // The event counter has just been raised: the first win makes it 1 and leaves
                   // the flag false, the second makes it 2 and sets it.
                   s->IsFirstBossClear = s->BattlePassEventProgress > 1;
                 } else {
                   ++s->BattlePassProgress;
                 }
               }
               // Shown after a win and a loss alike, and only once the counters are updated, so
               // the screen can show the new progress.
               if (MenuManager* h = MenuManager::Instance()) h->DisplayBattlePass();
             });
  UpdateExercise(exercise);
}

void GameRoomManager::ShowMinigamePunchHammer(Exercise minigame) {
  GameMiniManager* host = GameMiniManager::Instance();
  if (!host) return;
  // The machine on show must not change under an open scene either.
  if (HostBusy(*host, "the machine")) return;
  if (MenuManager* hub = MenuManager::Instance()) hub->HideAllGroup();
  // Shared by all scenes of this type and set before the host opens one, so the scene can read it
  // from the start.
  _MinigameScene::Exercise = minigame;
  // Anything other than Mini_Punch opens the hammer machine, so callers should pass only the two
  // machine exercises.
  host->ShowMinigame(minigame == Exercise::Mini_Punch ? MiniGamesItemType::Punch : MiniGamesItemType::Hammer, [] {
    CharacterManager* character = CharacterManager::Instance();
    // The scene is looked up inside the callback, when the host has had the chance to create it,
    // and is then given the focused character.
    if (_MinigameScene* scene = _MinigameScene::Instance())
      scene->Init(character ? character->focusingData.character.Get() : nullptr);
  });
}

// The flag stays set until the next call of ApplyExerciseState clears it.
void GameRoomManager::UpdateCharacterWin() {
  CharacterManager* character = CharacterManager::Instance();
  if (engine::Animator* animator = character ? character->focusingData.characterAvatarAnimator.Get() : nullptr)
    animator->SetBool("isWin", true);
}

void GameRoomManager::DisplayCoinRewardEffect(int number, float duration, std::function<void()> finish) {
  MenuManager* hub = MenuManager::Instance();
  GamePoolingManager* pool = GamePoolingManager::Instance();
  engine::RectTransform* anchor = hub ? hub->GetCoinIconAnchor() : nullptr;
  // With nothing to show or nowhere to fly to, the callback still runs, so the reward flow does
  // not stall. A non-null anchor also proves that hub is set, which the code below relies on.
  if (number <= 0 || !pool || !anchor) {
    if (finish) finish();
    return;
  }
  engine::Vec3 start{};
  const GameManager* gm = GameManager::Instance();
  // The chest position goes from world to viewport to canvas coordinates. Without a camera or a
  // canvas, start stays at zero.
  if (const engine::Canvas* canvas = hub->GetMainCanvas(); gm && gm->MainCamera && canvas)
    start = CanvasExtensions::ViewportToCanvasPosition(*canvas, gm->MainCamera->WorldToViewportPoint(GetCharacterPowerPosition()));
  pool->AddCoinCollectEffect(start, anchor->gameObject().transform().localPosition(), number, duration,
                             finish ? Once(std::move(finish)) : nullptr);
}

// ---- Booster effects ----

namespace {

// Without a template at the path an empty, inactive object stands in. The key then still has a
// live entry, so the effect is not rebuilt on each use. A null parent gives null.
engine::GameObject* NewEffect(const std::string& path, const std::string& key, engine::GameObject* parent) {
  if (!parent) return nullptr;
  const auto& resources = engine::Engine::Current().resources();
  if (resources.HasTemplate(path)) return resources.Instantiate(path, parent);
  engine::GameObject* fx = engine::GameObject::Create(key, parent);
  fx->SetActive(false);
  return fx;
}

// Only the first entry is tested: a missing key, an empty list or a destroyed first object means
// the whole list is built again. That happens, for example, when the character that carried the
// effects has been destroyed.
bool NeedsEffects(const CharacterManager& character, const std::string& key) {
  const auto it = character._FXs.find(key);
  return it == character._FXs.end() || it->second.empty() || !it->second.front();
}

}  // namespace

// The duration is ignored: no timer runs, and the effects stay on until PlayFX is called with
// false for this key.
void GameRoomManager::PlayDamageBooster(const std::string& key, float) {
  CharacterManager* character = CharacterManager::Instance();
  if (!character) return;
  if (NeedsEffects(*character, key)) {
    std::vector<engine::Ref<engine::GameObject>> list;
    engine::GameObject* root = character->focusingData.character.Get();
    // One effect for each weapon node that exists, so the list holds none, one or two. An empty
    // list makes the next call try again.
    for (const std::string* path : {&m_CharacterWeaponL, &m_CharacterWeaponR}) {
      engine::Transform* node = root ? root->transform().Find(*path) : nullptr;
      if (engine::GameObject* fx = NewEffect(m_FXDamage, key, node ? &node->gameObject() : nullptr)) list.emplace_back(fx);
    }
    character->_FXs[key] = std::move(list);
  }
  PlayFX(key, true);
}

void GameRoomManager::PlayHealthBooster(const std::string& key, float duration) {
  CharacterManager* character = CharacterManager::Instance();
  if (!character) return;
  if (NeedsEffects(*character, key)) {
    std::vector<engine::Ref<engine::GameObject>> list;
    if (engine::GameObject* fx = NewEffect(m_FXHealth, key, character->focusingData.character.Get())) list.emplace_back(fx);
    character->_FXs[key] = std::move(list);
  }
  // Effects are built before this call, because PlayFX does nothing for a key without an entry.
  PlayFX(key, true);
  engine::Ref<GameRoomManager> self(this);
  // Unlike the damage booster, this one switches itself off when the duration has passed.
  Timer::DelayedCall(duration, [self, key] {
    if (self) self->PlayFX(key, false);
  }, this);
}

namespace {
void ShowAndPlay(engine::Transform* effect) {
  if (!effect) return;
  // The object is activated first, so that its particle system can play.
  effect->gameObject().SetActive(true);
  if (auto* particles = effect->gameObject().GetComponent<engine::ParticleSystem>()) particles->Play();
}
}  // namespace

void GameRoomManager::PlayToolFx(const std::string& name) {
  CharacterManager* character = CharacterManager::Instance();
  if (!character) return;
  // Each worn tool is searched for the effect; a tool without a child of that name is skipped
  // inside ShowAndPlay.
  for (const auto& tool : character->_accessories)
    if (tool) ShowAndPlay(tool->transform().Find(name));
}

void GameRoomManager::PlayPowerFx(const std::string& name) {
  CharacterManager* character = CharacterManager::Instance();
  engine::Animator* avatar = character ? character->focusingData.characterAvatarAnimator.Get() : nullptr;
  if (!avatar) return;
  // "Upgrade" starts its effect and leaves the object active, while "New" hides its object again
  // after kNewPowerFxSeconds. Other names do nothing.
  if (name == "Upgrade") {
    ShowAndPlay(avatar->transform().Find("UpgradePower"));
    return;
  }
  if (name != "New") return;
  engine::Transform* fresh = avatar->transform().Find("NewPower");
  if (!fresh) return;
  ShowAndPlay(fresh);
  // A reference instead of the raw pointer, because the avatar may be replaced before the timer
  // fires.
  engine::Ref<engine::GameObject> shown(&fresh->gameObject());
  Timer::DelayedCall(kNewPowerFxSeconds, [shown] {
    if (shown) shown->SetActive(false);
  }, this);
}

void GameRoomManager::PlayFX(const std::string& key, bool value) {
  CharacterManager* character = CharacterManager::Instance();
  if (!character) return;
  const auto it = character->_FXs.find(key);
  if (it == character->_FXs.end()) return;
  // Objects already in the wanted state are left alone, so a repeated call does not switch them
  // again.
  for (auto& fx : it->second)
    if (fx && fx->activeSelf() != value) fx->SetActive(value);
}

// ---- Interstitial trigger points ----

void GameRoomManager::PlayISWithCheck(TriggerISRevampPoint point, float duration, std::function<void()> finish,
                                      std::function<void()> loadAdSuccess) {
  PlayISWithCheck(point, PointPosition(point), duration, std::move(finish), std::move(loadAdSuccess));
}

void GameRoomManager::PlayISWithCheck(TriggerISRevampPoint point, const std::string& analyticsPosition, float duration,
                                      std::function<void()> finish, std::function<void()> loadAdSuccess) {
  // Counts each point that is reached, even when the checks below refuse the ad. The overload
  // without a position forwards here, so a point is counted once.
  ++interstitialPointsFired;
  // An empty callback is replaced by one that does nothing, so done can be called without a test
  // on every path.
  auto done = Once(finish ? std::move(finish) : [] {});
  GameAdsManager* ads = GameAdsManager::Instance();
  const GameState* state = GameManager::CurrentState();
  const auto record = ads ? ads->CheckingTriggerIsAdsRevampPoints(PointName(point)) : std::nullopt;
  // The ad needs a game state, a connection and an enabled record whose level is reached: with
  // levelActive 5, progress 4 is refused and 5 passes. A refusal runs finish at once and never
  // loadAdSuccess.
  if (!state || !NetworkUtils::HasConnection() || !record || state->Progress < record->levelActive || !record->enable) {
    done();
    return;
  }
  PlayISIfAvailable(duration, analyticsPosition, std::move(loadAdSuccess), done);
}

void GameRoomManager::PlayISIfAvailable(float duration, const std::string& analyticsPosition,
                                        std::function<void()> loadAdSuccess, std::function<void()> finish) {
  auto done = Once(finish ? std::move(finish) : [] {});
  engine::Ref<GameRoomManager> self(this);
  // The duration is waited twice, once before the checks and once before the ad: 0.5 puts the ad
  // about one second after the call.
  Timer::DelayedCall(duration, [self, duration, analyticsPosition, loadAdSuccess, done] {
    GameAdsManager* ads = GameAdsManager::Instance();
    const GameState* state = GameManager::CurrentState();
    // Progress 3 and up passes; at 2 or below IsEnableFirstIsAds must be set. AllowISToShow is
    // required in both cases.
    if (!self || !ads || !state || !((state->Progress > 2 || ads->IsEnableFirstIsAds) && ads->AllowISToShow())) {
      done();
      return;
    }
    Timer::DelayedCall(duration, [self, analyticsPosition, loadAdSuccess, done] {
      // Looked up and tested again, because the second wait has passed since the first check.
      GameAdsManager* ads = GameAdsManager::Instance();
      if (!self || !ads) {
        done();
        return;
      }
      // The position is stored before the ad is shown, so that it is already in place for anything
      // that reads it during the ad.
      ads->positionFullAds = analyticsPosition;
      if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance())
        analytics->FullAdsShowCalledEvent(analyticsPosition);
      // After the ad, loadAdSuccess comes first, then the caller's flow goes on, then the ad is
      // counted. If the timeout has already continued the flow, a late report still runs the first
      // and last step, and done has no further effect.
      auto closed = Once([loadAdSuccess, done] {
        if (loadAdSuccess) loadAdSuccess();
        done();
        if (GameState* s = GameManager::CurrentState()) s->IncreaseFullAdsShown();
      });
      ads->ShowInterstitial(closed);
      // An ad that never reports must not hold the caller's flow for good.
      Timer::DelayedCall(self->m_interstitialTimeout, [done] {
        // The timer is not cancelled when the ad closes normally; done then runs a second time
        // without effect.
        done();
      }, self.Get(), /*forceEvenIfObjectIsInactive=*/true);
    }, self.Get(), /*forceEvenIfObjectIsInactive=*/true);
  }, this, /*forceEvenIfObjectIsInactive=*/true);
}

// These shortcuts pass the position as text instead of asking PointPosition, so a change there has
// to be repeated here.
void GameRoomManager::PlayISLevelUpIfAvailable(float d, std::function<void()> f) {
  PlayISWithCheck(TriggerISRevampPoint::level_up_success, "level_up", d, std::move(f), nullptr);
}
void GameRoomManager::PlayISBattlePassIfAvailable(float d, std::function<void()> f) {
  PlayISWithCheck(TriggerISRevampPoint::battle_pass_win, "battle_pass_win", d, std::move(f), nullptr);
}
void GameRoomManager::PlayISMinigameIfAvailable(float d, std::function<void()> f) {
  PlayISWithCheck(TriggerISRevampPoint::minigames, "minigame", d, std::move(f), nullptr);
}
// The only shortcut that takes a success callback. It runs when the ad reports back, and not when
// the ad is refused or only the timeout fires.
void GameRoomManager::PlayISEconomyUpgradeIfAvailable(float d, std::function<void()> f, std::function<void()> ok) {
  PlayISWithCheck(TriggerISRevampPoint::economy_upgrade, "economy_upgrade", d, std::move(f), std::move(ok));
}
void GameRoomManager::PlayISTriviaIfAvailable(float d, std::function<void()> f) {
  PlayISWithCheck(TriggerISRevampPoint::trivia, "trivia", d, std::move(f), nullptr);
}
void GameRoomManager::PlayISPracticeLoseIfAvailable(float d, std::function<void()> f) {
  PlayISWithCheck(TriggerISRevampPoint::practice_lose, "practice_lose", d, std::move(f), nullptr);
}
void GameRoomManager::PlayISBossLoseIfAvailable(float d, std::function<void()> f) {
  PlayISWithCheck(TriggerISRevampPoint::story_boss_lose, "story_boss_lose", d, std::move(f), nullptr);
}
void GameRoomManager::PlayISLevelUpPopupIfAvailable(float d, std::function<void()> f) {
  // The position is "levelup_popup", while the ads record is looked up under "level_up_popup"; the
  // two texts are not interchangeable.
  PlayISWithCheck(TriggerISRevampPoint::level_up_popup, "levelup_popup", d, std::move(f), nullptr);
}
void GameRoomManager::PlayISIdlePopupIfAvailable(float d, std::function<void()> f) {
  PlayISWithCheck(TriggerISRevampPoint::idle, "idle", d, std::move(f), nullptr);
}

void GameRoomManager::ShowMinigameTrivia() {
  GameMiniManager* host = GameMiniManager::Instance();
  // The quiz runs over the room as it is: the busy check comes before the interface switch, and
  // neither _currentExercise nor the exercise areas change.
  if (!host || HostBusy(*host, "the trivia quiz")) return;
  if (MenuManager* hub = MenuManager::Instance()) hub->DisplayGroup(VISIBLE_GROUP_TYPE::minigames, true, true);
  host->ShowTrivia();
}
