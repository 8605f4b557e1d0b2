// The level-up flow of the training room: a chain of completion callbacks and delayed calls owned
// by the room. Every branch, including the failures (no next level, a missing scene object, a
// fight name the room does not know, an ad or a popup that never reports), ends in
// LevelUpCallback, which clears the level-up flag.
#include <cmath>
#include <memory>

#include "ads/game_ads_manager.h"
#include "core/canvas_extensions.h"
#include "core/game_manager.h"
#include "core/once.h"
#include "core/game_state.h"
#include "core/main_database.h"
#include "core/save_manager.h"
#include "core/timer.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/timeline.h"
#include "engine/tween.h"
#include "fights/game_mini_manager.h"
#include "room/character_manager.h"
#include "room/cutscene_manager.h"
#include "room/cutscene_type.h"
#include "room/game_room_manager.h"
#include "room/game_room_manager_private.h"
#include "room/head_menu.h"
#include "services/game_analytics_manager.h"
#include "ui/game_pooling_manager.h"
#include "ui/menu_manager.h"
#include "ui/visible_group_type.h"

namespace {

using game_room::After;

// Looked up afresh at each step instead of being stored for the whole flow, which spans several
// seconds and possibly a change of room. Callers test the result for null.
CharacterManager* Character() { return CharacterManager::Instance(); }

// The start both level-up entries share: the flow runs, the screen locks, the boxer stops and puts
// its tool down, then the presentation and the process; `after` runs once the process has begun.
void BeginLevelUp(GameRoomManager& room, std::function<void()> after) {
  // The flag goes up before anything is scheduled, so a second tap during the presentation is
  // refused by the entry checks.
  room.SetIsLevelUpInProgress(true);
  if (MenuManager* hub = MenuManager::Instance()) hub->DisplayLockScreen(true);
  if (CharacterManager* character = Character()) {
    character->UpdateMotion();
    character->CleanAccessory();
  }
  // The callback runs about three seconds after this function has returned, so it holds a Ref that
  // it can test instead of the raw reference.
  engine::Ref<GameRoomManager> self(&room);
  // `after` tells the caller that the process has begun, not that the level has risen: the level
  // changes only in LevelUpDatabase.
  room.LevelUpSet([self, after = std::move(after)] {
    if (!self) return;
    self->LevelUpProcess();
    if (after) after();
  });
}

// Turns the fight name of a level row into an exercise. The match is exact and case-sensitive:
// "Boss" gives Exercise::Boss, while "boss" or an empty name gives nullopt, on which
// LevelUpMinigame logs an error and goes on without a fight.
std::optional<Exercise> FightExercise(const std::string& name) {
  if (name == "Punch") return Exercise::Punch;
  if (name == "Boss") return Exercise::Boss;
  if (name == "Battle") return Exercise::Battle;
  return std::nullopt;
}

}  // namespace

// Picks the story shown between the return to training and the fight gate. The key is the level
// being left, because Progress has not risen yet when LevelUpActionProcess asks. Level 22 gives
// bossCutscene_2 with index 3; level 21 gives nullopt and the flow moves straight to the gate.
std::optional<GameRoomManager::LevelUpStory> GameRoomManager::GetLevelUpStory(int progress) {
  using T = CutsceneType;
  switch (progress) {
    // Levels 5 and 10 share a cutscene type and differ by index. The last three numbers are handed
    // unchanged to the cutscene canvas.
    case 5: return LevelUpStory{static_cast<int>(T::bossCutscene_1), 0, 48, 153, 200};
    case 10: return LevelUpStory{static_cast<int>(T::bossCutscene_1), 1, 94, 94, 94};
    case 12: return LevelUpStory{static_cast<int>(T::bossCutscene_2), 0, 0, 0, 0};
    case 20: return LevelUpStory{static_cast<int>(T::bossCutscene_2), 1, 0, 0, 0};
    case 22: return LevelUpStory{static_cast<int>(T::bossCutscene_2), 3, 0, 0, 0};
    case 30: return LevelUpStory{static_cast<int>(T::bossCutscene_3), 0, 0, 0, 0};
    case 40: return LevelUpStory{static_cast<int>(T::bossCutscene_4), 0, 0, 0, 0};
    case 50: return LevelUpStory{static_cast<int>(T::bossCutscene_4), 2, 0, 0, 0};
    default: return std::nullopt;
  }
}

// ---- 1. The tap ----

void GameRoomManager::LevelUp(std::function<void()> finish) {
  // A value below 1 returns in silence: 0.99 is refused, 1 goes on. `finish` is not called here,
  // nor when another level-up is running.
  if (GetProgressValue() < 1) return;
  if (isLevelUpInProgress) {
    engine::Log::Warning("[GameRoomManager] A level-up is already running");
    return;
  }
  GameState* state = GameManager::CurrentState();
  if (!state) return;
  // Tested before BeginLevelUp, so there is nothing to undo on this path: no flag, lock or
  // animation has been set yet.
  if (!HasNextLevel()) {
    // The last level of the table: there is no level to rise to.
    engine::Log::Warning("[GameRoomManager] Level {} is the last level; no level-up", state->Progress);
    if (finish) finish();
    return;
  }
  BeginLevelUp(*this, std::move(finish));
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) {
    // Progress is still the level being left, as BeginLevelUp only schedules the later steps. The
    // tutorial event therefore belongs to the rise from level 1 to level 2.
    if (state->Progress == 1)
      analytics->LevelUpTapTutorial();
    else
      analytics->LevelUpTap();
  }
}

// Runs the same flow without asking for a full progress bar. It sends the ordinary tap event even
// at level 1 and has no completion callback; the checks for a running level-up and for the last
// level still hold.
void GameRoomManager::LevelUpForTool() {
  if (isLevelUpInProgress || !HasNextLevel()) {
    engine::Log::Warning("[GameRoomManager] No level-up for the tool: one runs, or this is the last level");
    return;
  }
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->LevelUpTap();
  BeginLevelUp(*this, nullptr);
}

// ---- 2. Presentation ----

void GameRoomManager::LevelUpSet(std::function<void()> finish) {
  // Numbers this level-up. LevelUpMinigame keeps the number, and a fight result that comes back
  // with an older one is dropped instead of finishing the wrong level-up.
  ++levelUpRun_;
  CharacterManager* character = Character();
  FocusingData* focus = character ? &character->focusingData : nullptr;
  // The training camera is switched off only when there is a level-up camera to take over, so a
  // room without one keeps its normal picture.
  if (focus && focus->levelUpCamera) {
    focus->levelUpCamera->SetActive(true);
    if (focus->trainingCamera) focus->trainingCamera->SetEnabled(false);
  } else {
    engine::Log::Warning("[GameRoomManager] The room has no level-up camera; the level-up plays without it");
  }
  engine::Animator* animator = focus ? focus->characterAvatarAnimator.Get() : nullptr;
  if (animator) animator->SetBool("isLevelUp", true);
  HeadMenu* bar = HeadMenu::Instance();
  // Automatic updates are held off while the tween below drives the bar by hand. LevelUpDatabase,
  // LevelUpCallback and OnLevelUpFightAbandoned turn them back on.
  if (bar) bar->SetAutoUpdateProgressBar(false);
  if (MenuManager* hub = MenuManager::Instance()) hub->DisplayGroup(VISIBLE_GROUP_TYPE::level_up, true, true);

  // A negative count becomes 0; the loop then has no rounds and the division by `icons` is never
  // reached.
  const int icons = m_LevelUpExp > 0 ? m_LevelUpExp : 0;
  // Spreads the icons evenly over 2.5 s, with the last one starting before the end: 5 icons start
  // at 0, 0.5, 1, 1.5 and 2 s. The casts keep the division from being done in whole numbers.
  for (int i = 0; i < icons; ++i) After(this, 2.5f * static_cast<float>(i) / static_cast<float>(icons), [this] { GenerateExp(); });

  // Stays empty when there is no animator or no "LevelUp" child, which is why the delayed step
  // below tests it before hiding the effect.
  engine::Ref<engine::GameObject> levelUpFx;
  if (animator)
    if (engine::Transform* fx = animator->gameObject().transform().Find("LevelUp")) {
      levelUpFx = &fx->gameObject();
      levelUpFx->SetActive(true);
      if (auto* particles = levelUpFx->GetComponent<engine::ParticleSystem>()) particles->Play();
    }

  // The bar empties over 3 s; the chain goes on after those 3 s whatever happens to the bar.
  if (bar) {
    engine::Ref<HeadMenu> barRef(bar);
    // The tween starts from the bar's present value instead of a fixed 1, because LevelUpForTool
    // may begin with a partly filled bar.
    const float from = bar->GetProgress();
    engine::Tweens::Counter(static_cast<double>(from), 0.0, 3.0f, [barRef](double v) {
      if (barRef) barRef->UpdateProgress(static_cast<float>(v));
    })->SetTarget(bar);
  }
  After(this, 3.0f, [finish, levelUpFx] {
    if (finish) finish();
    if (levelUpFx) levelUpFx->SetActive(false);
  });
}

void GameRoomManager::GenerateExp() {
  MenuManager* hub = MenuManager::Instance();
  GamePoolingManager* pool = GamePoolingManager::Instance();
  engine::RectTransform* anchor = hub ? hub->GetProgressAnchor() : nullptr;
  // An icon without a visible place to start from is dropped silently. The icons are decoration:
  // no later step waits for them.
  if (!hub || !pool || !anchor || !anchor->gameObject().activeInHierarchy()) return;
  const engine::Vec3 start = anchor->gameObject().transform().localPosition();
  engine::Vec3 target{};
  const GameManager* gm = GameManager::Instance();
  const engine::Canvas* canvas = hub->GetMainCanvas();
  // The power position is a point in the world, so it goes through the camera's viewport into
  // canvas coordinates. Without a camera or canvas the target stays the zero vector and the icon
  // is still sent.
  if (gm && gm->MainCamera && canvas)
    target = CanvasExtensions::ViewportToCanvasPosition(*canvas, gm->MainCamera->WorldToViewportPoint(GetCharacterPowerPosition()));
  engine::Ref<GamePoolingManager> poolRef(pool);
  pool->AddExpEffect(start, target, 0.5f, [poolRef, target] {
    if (poolRef) poolRef->GetExpEffect(target, nullptr);
  });
}

// ---- 3. Reward, popup and transformation ----

void GameRoomManager::LevelUpProcess() {
  GameState* state = GameManager::CurrentState();
  if (!state) return;
  const std::string& customer = state->CurrentCustomer();
  const auto row = MainDatabase::GetLevelInfo(customer, state->Map, state->Progress);
  // The reward is the present income per second times the row's Reward: 20 per second and a Reward
  // of 30 give 600. A missing row gives 0.
  const double reward = state->TotalMoneyPerSecond() * (row ? row->Reward : 0);

  const auto previousRow = MainDatabase::GetLevelTransformed(customer, state->Progress);
  // With no earlier transformation the stretch is counted from level 0.
  const int previous = previousRow ? previousRow->ID : 0;
  const auto next = MainDatabase::GetLevelHasTransform(customer, state->Map, state->Progress);
  float fraction = 1;
  // Measures how far the level has come between two transformations: with the previous at 10, the
  // next at 20 and the level at 14, the fraction is 4/10 = 0.4. It stays 1 when no next one is
  // found or the next is this very level; the last test also prevents a division by zero.
  if (next && next->ID != state->Progress && next->ID != previous)
    fraction = static_cast<float>(state->Progress - previous) / static_cast<float>(next->ID - previous);
  const bool showEffect = !row || row->Transformation.empty();

  engine::Ref<GameRoomManager> self(this);
  // Turns whatever length the character reports into a usable delay. A missing character, NaN,
  // infinity, zero or a negative number all become 0, so the flow moves on without a wait.
  auto transformation = [self]() -> float {
    CharacterManager* character = Character();
    const float seconds = character ? character->LevelUpTransformation() : 0;
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
  };
  // This level's reward was taken before a quit in its gate fight: the popup is not offered again.
  const bool rewardTaken = state->LevelUpRewardClaimed == state->Progress;
  auto showPopup = [self, reward, fraction, showEffect, rewardTaken](std::function<void()> closed) {
    // A popup that reports its closing twice must continue the flow only once; otherwise the
    // return to training and all that follows it would run again.
    closed = Once(std::move(closed));
    if (rewardTaken) {
      engine::Log::Info("[GameRoomManager] The reward of this level-up was claimed before; no popup");
      closed();
      return;
    }
    if (MenuManager* hub = MenuManager::Instance())
      hub->DisplayLevelUpPopup(reward, fraction, showEffect, closed);
    else
      closed();
  };
  auto back = [self] {
    if (self) self->LevelUpActionProcess();
  };
  // The index sets the order. With 1 the transformation plays first and the popup opens when it is
  // over; with another value the popup comes first. Both orders end in LevelUpActionProcess.
  if (m_flowTransformationIndex == 1) {
    After(this, transformation(), [showPopup, back] { showPopup(back); });
  } else {
    // transformation() is called inside the callback, so the animation is requested when the popup
    // closes and not while it still covers the room.
    showPopup([self, transformation, back] {
      if (self) After(self.Get(), transformation(), back);
    });
  }
}

// ---- 4. Back to training ----

void GameRoomManager::LevelUpActionProcess() {
  CharacterManager* character = Character();
  if (character) {
    // The animator reference is refreshed before the next line reads it, so the flag is cleared on
    // the avatar that is in place after the transformation.
    character->CheckUpdateCharacterAvatarAnimatorRef();
    if (engine::Animator* animator = character->focusingData.characterAvatarAnimator.Get())
      animator->SetBool("isLevelUp", false);
  }
  UpdateExercise(Exercise::Training);
  if (MenuManager* hub = MenuManager::Instance()) {
    hub->DisplayGroup(VISIBLE_GROUP_TYPE::cut_scene, false, false);
    hub->DisplayGroup(VISIBLE_GROUP_TYPE::level_up, false, false);
  }
  // Undoes the camera swap of LevelUpSet. The cameras are tested separately, so a missing one does
  // not keep the other from being reset.
  if (character) {
    if (character->focusingData.levelUpCamera) character->focusingData.levelUpCamera->SetActive(false);
    if (character->focusingData.trainingCamera) character->focusingData.trainingCamera->SetEnabled(true);
  }
  const GameState* state = GameManager::CurrentState();
  const auto story = state ? GetLevelUpStory(state->Progress) : std::nullopt;
  engine::Ref<GameRoomManager> self(this);
  // Guards against a cutscene that reports its end more than once, which would open the fight gate
  // twice.
  auto next = Once([self] {
    if (self) self->LevelUpMinigame();
  });
  GameManager* gm = GameManager::Instance();
  if (story && gm) {
    // The manager is loaded before Instance() is asked for it. In the opposite order the first
    // story could find no manager and be skipped.
    gm->EnsureCutSceneManagerLoaded();
    gm->SetActiveCutSceneGame(true);
    if (CutsceneManager* cutscenes = CutsceneManager::Instance()) {
      cutscenes->ActiveCutsceneCanvas2D(static_cast<CutsceneType>(story->type), story->index, story->r, story->g,
                                        story->b, next);
      // The cutscene now holds the continuation. Without this return, next() would run at once and
      // the fight gate would open under the story.
      return;
    }
    engine::Log::Warning("[GameRoomManager] No cutscene manager; the story of level {} is skipped", state->Progress);
  }
  next();
}

// ---- 5. The fight gate ----

void GameRoomManager::LevelUpMinigame() {
  GameState* state = GameManager::CurrentState();
  if (!state) return;
  const auto row = MainDatabase::GetLevelInfo(state->CurrentCustomer(), state->Map, state->Progress);
  // The character is prepared for the coming level, as Progress itself rises only in
  // LevelUpDatabase: at level 7 it is asked for level 8.
  if (CharacterManager* character = Character()) character->UpdateLevelAnim(state->Progress + 1, false);
  if (GameAdsManager* ads = GameAdsManager::Instance()) ads->positionFullAds = "level_up";

  engine::Ref<GameRoomManager> self(this);
  auto plain = [self] {
    if (self) self->FinishLevelUpPlain();
  };
  // An ordinary level has no fight and goes straight to the level update. It completes through
  // FinishLevelUpPlain, which never asks for a rating.
  if (!row || !row->Minigame) {
    LevelUpDatabase(plain);
    return;
  }
  const auto exercise = FightExercise(row->Minigame->Name);
  GameMiniManager* host = GameMiniManager::Instance();
  if (!exercise || !host) {
    engine::Log::Error("[GameRoomManager] Level {} has a fight '{}' the room cannot start; the level-up goes on without it",
                       state->Progress, row->Minigame->Name);
    LevelUpDatabase(plain);
    return;
  }
  MenuManager* hub = MenuManager::Instance();
  if (hub) hub->DisplayGroup(VISIBLE_GROUP_TYPE::minigames, true, false);
  engine::GameObject* view = hub ? hub->MinigamesGroup(*exercise, true) : nullptr;
  CharacterManager* character = Character();
  engine::GameObject* characterObject = character ? character->focusingData.character.Get() : nullptr;
  // Raised before Show, because the result callback ignores a report that finds this flag down.
  _isFightingBoss = true;
  const int run = levelUpRun_;
  // Shared between copies of the callback, so a second report through another copy still sees that
  // the first was handled.
  auto done = std::make_shared<bool>(false);
  host->Show(row->Minigame->ID, row->Minigame->Speed, state->Progress, 0, characterObject, ExerciseArea(*exercise), view,
             [self, run, done](bool /*isWin*/, bool showFS, int coinReward) {
               // Once per fight, and only for the level-up that started it.
               if (!self || *done || run != self->levelUpRun_ || !self->_isFightingBoss) return;
               *done = true;
               self->_isFightingBoss = false;
               // The win flag is not read: the level rises whichever way the fight ended. showFS
               // and coinReward travel along to the completion, which may have to wait for a map
               // change first.
               self->LevelUpDatabase([self, showFS, coinReward] {
                 if (self) self->FinishLevelUpAfterFight(showFS, coinReward);
               });
             });
  UpdateExercise(*exercise);
}

void GameRoomManager::OnLevelUpFightAbandoned() {
  // Read before the flags are cleared, since it decides whether there is a lock and a held
  // progress bar to release. A fight abandoned outside a level-up leaves the screen alone.
  const bool wasLevelUp = isLevelUpInProgress || _isFightingBoss;
  // Lowering this flag also disarms the fight's callback: a late result is dropped and the level
  // stays as it was.
  _isFightingBoss = false;
  isLevelUpInProgress = false;
  if (!wasLevelUp) return;
  if (MenuManager* hub = MenuManager::Instance()) hub->DisplayLockScreen(false);
  if (HeadMenu* bar = HeadMenu::Instance()) bar->SetAutoUpdateProgressBar(true);
}

// ---- 6. Level and map update ----

void GameRoomManager::LevelUpDatabase(std::function<void()> finish) {
  GameState* state = GameManager::CurrentState();
  if (!state) return;
  const std::string& customer = state->CurrentCustomer();
  if (!MainDatabase::GetLevelInfo(customer, 0, state->Progress + 1)) {
    // The table changed under the flow: the level stays, the flow still ends.
    engine::Log::Error("[GameRoomManager] No level {} in the table; the level stays", state->Progress + 1);
    if (finish) finish();
    return;
  }
  state->Progress += 1;
  // LevelUpProcess compares this field with the level to decide whether the popup was already
  // claimed; clearing it lets the next level-up offer its own.
  state->LevelUpRewardClaimed = 0;
  if (HeadMenu* bar = HeadMenu::Instance()) bar->UpdateCharProfileLevel();
  // Progress has already risen, so the completed level is one below it: after 7 became 8, row 7
  // supplies the Reward. It is multiplied by the income per second read after the rise.
  const auto completed = MainDatabase::GetLevelInfo(customer, state->Map, state->Progress - 1);
  // A row is found only if the new level belongs to the current map. Finding none is what sends
  // the flow into ChangeMap below.
  const auto next = MainDatabase::GetLevelInfo(customer, state->Map, state->Progress, /*includeMap=*/true);
  // The new level's experience and map are stored at once, so a quit during the presentation
  // that follows loses nothing.
  state->MoneyEarned = state->TotalMoneyPerSecond() * (completed ? completed->Reward : 0);
  // Asked with map 0 instead of the current map, so the row is found even when the new level lies
  // elsewhere; its Map field then names the place.
  const auto row = MainDatabase::GetLevelInfo(customer, 0, state->Progress);
  const int oldMap = state->Map;
  // On a map change the row's map is taken if it is higher than the old one, otherwise the old map
  // plus one. From map 2, a row on map 4 gives 4; a row still on map 2, or no row, gives 3.
  const int nextMap = next ? state->Map : (row && row->Map > oldMap ? row->Map : oldMap + 1);
  state->Map = next ? (row ? row->Map : state->Map) : nextMap;
  if (SaveManager* save = SaveManager::InstanceOrNull()) save->SaveGame();

  engine::Ref<GameRoomManager> self(this);
  if (next) {
    if (MenuManager* hub = MenuManager::Instance()) hub->UpdateMapUI(state->Progress, false);
    if (HeadMenu* bar = HeadMenu::Instance()) bar->SetAutoUpdateProgressBar(true);
    if (finish) finish();
  } else {
    // The completion goes along with the map change, so the checks and popups of LevelUpCallback
    // wait until the change has ended.
    ChangeMap(nextMap, [self, finish] {
      if (!self) return;
      MenuManager* hub = MenuManager::Instance();
      if (hub) hub->DisplayGroup(VISIBLE_GROUP_TYPE::cut_scene, false, true);
      if (const GameState* s = GameManager::CurrentState(); hub && s) hub->UpdateMapUI(s->Progress, true);
      if (finish) finish();
      self->UpdateExercise(Exercise::Training);
      if (CharacterManager* character = Character()) character->UpdateAccessory();
      if (HeadMenu* bar = HeadMenu::Instance()) bar->SetAutoUpdateProgressBar(true);
      self->_isPlayingCutScene = false;
    });
  }
  // With an outro playing, these lines run before the callback above, which still waits for the
  // timeline and the scene load.
  if (MenuManager* hub = MenuManager::Instance()) hub->HideMiniGame();
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->LevelUpSuccess();
}

void GameRoomManager::ChangeMap(int nextMap, std::function<void()> finish) {
  if (CharacterManager* character = Character()) character->CleanAccessory();
  FindLoadScene();
  engine::GameObject* outro = _outroCutscene.Get();
  if (outro) outro->SetActive(true);
  if (CharacterManager* character = Character(); character && character->_isUnlockSkinSanta) UpdateCutscene();
  engine::PlayableDirector* director = outro ? outro->GetComponent<engine::PlayableDirector>() : nullptr;
  engine::Ref<GameRoomManager> self(this);
  if (!director) {
    if (!outro) engine::Log::Warning("[GameRoomManager] The room has no outro cutscene; the next map loads at once");
    LoadNextMap(nextMap, finish);
    return;
  }
  if (MenuManager* hub = MenuManager::Instance()) hub->DisplayGroup(VISIBLE_GROUP_TYPE::cut_scene, true, false);
  director->SetEnabled(true);
  // Switching on the object or the component may already have started the timeline, so Play is
  // called only if it is not running.
  if (!director->isPlaying()) director->Play();
  // The wait is the timeline's length plus 1.2 s, then another 0.2 s for the popup to appear: a 6
  // s outro starts the load at 7.4 s.
  After(this, static_cast<float>(director->duration()) + 1.2f, [self, nextMap, finish] {
    if (MenuManager* hub = MenuManager::Instance()) hub->DisplayExtractPopup();
    After(self.Get(), 0.2f, [self, nextMap, finish] { self->LoadNextMap(nextMap, finish); });
  });
}

void GameRoomManager::LoadNextMap(int nextMap, std::function<void()> finish) {
  // Room scenes are named by map number: map 3 is looked up as "C3".
  const std::string name = "C" + std::to_string(nextMap);
  engine::Ref<GameRoomManager> self(this);
  if (!engine::Engine::Current().scenes().SceneExists(name)) {
    // The map is already stored; the old room stays on screen until a room for it exists.
    engine::Log::Error("[GameRoomManager] There is no room scene {}; the room stays", name);
    if (MenuManager* hub = MenuManager::Instance()) hub->HideInternetConnect();
    if (finish) finish();
    return;
  }
  CacheNextMap(name);
  LoadNextMapCache(name, [self, nextMap, finish] {
    if (!self) return;
    if (MenuManager* hub = MenuManager::Instance()) hub->HideInternetConnect();
    self->PlayNextMapIntro(nextMap, finish);
  });
}

void GameRoomManager::PlayNextMapIntro(int /*nextMap*/, std::function<void()> finish) {
  // The list is filled on demand, so that FindRootObject below has objects to search.
  if (rootSceneObjects_.empty()) MapRootSceneObjects();
  engine::GameObject* intro = FindRootObject("IntroScene");
  engine::PlayableDirector* director = intro ? intro->GetComponent<engine::PlayableDirector>() : nullptr;
  if (!director) {
    engine::Log::Warning("[GameRoomManager] The new room has no intro timeline; the map change ends at once");
    if (finish) finish();
    return;
  }
  intro->SetActive(true);
  const float seconds = static_cast<float>(director->duration());
  UpdateIntroScene(nullptr);
  ResetIntroScene();
  engine::Ref<engine::GameObject> introRef(intro);
  // The timer relies on the timeline's length and not on an end signal, so `finish` is still
  // called if the intro object has gone by then.
  After(this, seconds, [introRef, finish] {
    if (introRef) introRef->SetActive(false);
    if (finish) finish();
  });
}

// Plays the current level's transformation and returns its length for the caller to wait on. A
// missing character or state, or a length that is not finite and positive, gives 0.
float GameRoomManager::LevelUpAnim(bool cutscene) {
  CharacterManager* character = Character();
  const GameState* state = GameManager::CurrentState();
  if (!character || !state) return 0;
  const float seconds = character->PlayTransformationAnim(state->Progress, cutscene);
  return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

// ---- 7. Completion ----

void GameRoomManager::FinishLevelUpPlain() {
  // Listeners are told while the level-up flag is still up; it falls in LevelUpCallback, after the
  // ad step.
  LevelUpFinished.Invoke();
  engine::Ref<GameRoomManager> self(this);
  PlayISLevelUpIfAvailable(0.2f, [self] {
    if (self) self->LevelUpCallback(false);
  });
}

void GameRoomManager::FinishLevelUpAfterFight(bool showFS, int coinReward) {
  LevelUpFinished.Invoke();
  engine::Ref<GameRoomManager> self(this);
  After(this, 0.5f, [self, showFS, coinReward] {
    auto checks = [self, coinReward] {
      if (!self) return;
      self->LevelUpCallback(true);
      self->DisplayCoinRewardEffect(coinReward, 1, nullptr);
    };
    // showFS only decides whether the ad step comes in between; both ways run the same checks,
    // with the coins shown after LevelUpCallback.
    if (showFS)
      self->PlayISLevelUpIfAvailable(0.2f, checks);
    else
      checks();
  });
}
