#include "fights/game_mini_manager.h"

#include "ads/game_ads_manager.h"
#include "core/currency_positions.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/save_manager.h"
#include "core/timer.h"
#include "engine/engine.h"
#include "engine/find.h"
#include "engine/log.h"
#include "engine/ui/text.h"
#include "fights/boss.h"
#include "fights/minigame.h"
#include "room/character_face_handler.h"
#include "room/exercise.h"
#include "room/finish_move_manager.h"
#include "room/game_room_manager.h"
#include "room/head_menu.h"
#include "room/main_punch_config.h"
#include "room/scene_map_config.h"
#include "room/scene_mini_to_hide.h"
#include "services/game_analytics_manager.h"
#include "ui/hb_loading_screen_hud.h"
#include "ui/menu_manager.h"
#include "ui/visible_group_type.h"

void GameMiniManager::Init(engine::GameObject* character, engine::GameObject* minigame3D, int indexPunch) {
  if (!character) return;
  _character = character;
  if (engine::Transform* avatar = character->transform().Find("Avatar")) {
    if (auto* animator = avatar->gameObject().GetComponent<engine::Animator>()) _characterAnimator = animator;
    if (auto* face = avatar->gameObject().GetComponent<CharacterFaceHandler>()) playerCharFaceHandler = face;
  }
  if (!minigame3D) return;
  character->transform().SetParent(&minigame3D->transform(), false);
  character->transform().SetLocalPosition({});
  character->transform().SetLocalRotation(engine::Quat::Identity());
  if (minigame3D->name().find("Punch") != std::string::npos)
    if (const auto pose = MainPunchConfig::GetCameraPosition(indexPunch)) {
      minigame3D->transform().SetLocalPosition(pose->position);
      minigame3D->transform().SetLocalEulerAngles(pose->rotation);
    }
}

void GameMiniManager::Show(int minigameID, float speed, int level, int coin, engine::GameObject* character,
                           engine::GameObject* minigame3D, engine::GameObject* minigame2D, FightFinish finish) {
  ++fightsShown;
  lastFightId = minigameID;
  if (SaveManager* save = SaveManager::InstanceOrNull()) save->SaveGame();
  Init(character, minigame3D, minigameID);
  FadeLoading(0.7f, nullptr);
  _Minigame* fight = minigame2D ? minigame2D->GetComponentInChildren<_Minigame>(true) : nullptr;
  if (!fight) {
    engine::Log::Error("[GameMiniManager] Fight {} has no fight controller on its panel; no fight runs", minigameID);
    return;
  }
  _minigame = fight;
  if (!_timingBar && minigame3D) {
    if (engine::GameObject* bar = engine::Engine::Current().resources().Instantiate(m_timingBar, minigame3D)) {
      _timingBar = bar;
      _timingBarAnimator = bar->GetComponent<engine::Animator>();
    }
  }
  engine::GameObject* arrow = nullptr;
  engine::Text* barText = nullptr;
  if (engine::GameObject* bar = _timingBar.Get()) {
    if (engine::Transform* t = bar->transform().Find("Offset/TimingArrow")) arrow = &t->gameObject();
    barText = bar->GetComponentInChildren<engine::Text>(true);
  }
  const int serial = ++fightSerial_;
  engine::Ref<GameMiniManager> self(this);
  fight->Show(minigameID, std::to_string(level), coin, minigame3D, _characterAnimator.Get(), _timingBarAnimator.Get(),
              arrow, speed, barText,
              [self, serial, finish](bool win, bool showFS, int coinReward) {
                if (!self || self->fightSerial_ != serial) return;
                self->OnFightEnd(win, showFS, coinReward, finish);
              },
              playerCharFaceHandler.Get());
}

void GameMiniManager::OnFightEnd(bool win, bool showFS, int coinReward, FightFinish finish) {
  _Minigame* fight = _minigame.Get();
  const GameState* state = GameManager::CurrentState();
  if (!state || state->Progress < 2) {
    if (fight) fight->HideSpecialMove(_Minigame::P_OutroWinKey);
    ResetMinigameBossPosition();
    if (finish) finish(win, showFS, coinReward);
    return;
  }
  const int diamonds = fight ? fight->CoinReward() : 0;
  if (GameState* s = GameManager::CurrentState()) {
    s->AddCoin(diamonds);
    if (HeadMenu* bar = HeadMenu::Instance()) bar->UpdateCoinValue(s->GetCoin(), true, false, 1.0f, false);
  }
  if (fight && fight->Id != "BossBattlePass")
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance())
      analytics->EventCoinReceive(
          fight->Id == "Punch" ? CoinReceivePosition::story_training : CoinReceivePosition::story_boss, coinReward);
  if (MenuManager* hub = MenuManager::Instance()) hub->DisplayGroup(VISIBLE_GROUP_TYPE::minigames, false, true);
  GameMiniManagerHide(nullptr);
  if (finish) finish(win, showFS, coinReward);
  if (GameRoomManager* room = GameRoomManager::Instance()) room->UpdateExercise(Exercise::Training);
}

void GameMiniManager::GameMiniManagerHide(std::function<void()> finish) {
  _minigame = nullptr;
  engine::GameObject* parent = _characterParent.Get();
  if (!parent)
    if (GameRoomManager* room = GameRoomManager::Instance()) parent = room->ExerciseArea(Exercise::Training);
  if (engine::GameObject* character = _character.Get(); character && parent) {
    character->transform().SetParent(&parent->transform(), false);
    character->transform().SetLocalPosition({});
    character->transform().SetLocalRotation(engine::Quat::Identity());
  }
  FadeLoading(0.7f, std::move(finish));
}

void GameMiniManager::ShowTheLoading() {
  HBLoadingScreenHUD* loading = HBLoadingScreenHUD::Instance();
  if (!loading) return;
  loading->Show(true, nullptr, LoadingScreenType::LOADING_SCREEN, SplashScreenTheme::SUMMER);
  loading->UpdateLoadingBar(0);
}

void GameMiniManager::FadeLoading(float duration, std::function<void()> onHideComplete) {
  ShowTheLoading();
  engine::Ref<GameMiniManager> self(this);
  Timer::DelayedCall(duration, [self, onHideComplete] {
    if (self) self->HideTheLoading(onHideComplete);
  }, this, /*forceEvenIfObjectIsInactive=*/true);
}

void GameMiniManager::HideTheLoading(std::function<void()> onHideComplete) {
  HBLoadingScreenHUD* loading = HBLoadingScreenHUD::Instance();
  if (!loading) {
    // Nothing to fade: the flow that waits on the fade goes on.
    if (onHideComplete) onHideComplete();
    return;
  }
  engine::Ref<GameMiniManager> self(this);
  engine::Ref<HBLoadingScreenHUD> screen(loading);
  loading->UpdateLoadingBar(1, [self, screen, onHideComplete] {
    if (!self) return;
    Timer::DelayedCall(0.2f, [self, screen, onHideComplete] {
      if (screen) screen->Hide(true);
      if (!self) return;
      Timer::DelayedCall(1.0f, [onHideComplete] {
        if (onHideComplete) onHideComplete();
      }, self.Get(), /*forceEvenIfObjectIsInactive=*/true);
    }, self.Get(), /*forceEvenIfObjectIsInactive=*/true);
  });
}

void GameMiniManager::AlertObservers(const std::string& key, const std::string& value) {
  if (_Minigame* fight = _minigame.Get()) fight->AlertObservers(key, value);
}

void GameMiniManager::ResetMinigameBossPosition() {
  _Minigame* fight = _minigame.Get();
  engine::GameObject* enemy = fight ? fight->EnemyTrans.Get() : nullptr;
  if (!enemy) return;
  enemy->transform().SetLocalPosition(fight->TargetOriginPosition);
  enemy->transform().SetLocalEulerAngles(fight->TargetOriginRotation);
}

void GameMiniManager::ResetMinigameBoss(bool isNeedToManualSetMaxProgress) {
  _Minigame* fight = _minigame.Get();
  if (!fight) return;
  if (MenuManager* hub = MenuManager::Instance()) hub->DisplayGroup(VISIBLE_GROUP_TYPE::minigames, false, true);
  ResetMinigameBossPosition();
  if (engine::GameObject* avatar = fight->Target.Avatar.Get()) avatar->SetActive(false);
  fight->Hide();
  GameMiniManagerHide(nullptr);
  if (GameRoomManager* room = GameRoomManager::Instance()) {
    room->UpdateExercise(Exercise::Training);
    room->OnLevelUpFightAbandoned();
  }
  if (GameAdsManager* ads = GameAdsManager::Instance()) ads->CheckShowBannerAds();
  if (isNeedToManualSetMaxProgress)
    if (HeadMenu* bar = HeadMenu::Instance()) bar->UpdateProgress(1);
}

bool GameMiniManager::CanPlayFinishMove() const {
  return _minigame && engine::FindObjectOfType<FinishMoveManager>(true) != nullptr;
}

void GameMiniManager::PlayFinishMoveTimeline(std::function<void()> completeCallback) {
  FinishMoveManager* moves = engine::FindObjectOfType<FinishMoveManager>(true);
  _Minigame* fight = _minigame.Get();
  if (!moves || !fight) return;
  isPlayFinishMove = true;
  engine::GameObject* arena = nullptr;
  if (GameRoomManager* room = GameRoomManager::Instance()) {
    const auto marked = room->FindSceneMiniToHideObjs();
    if (!marked.empty() && room->IsActiveTrainingRoom) {
      for (SceneMiniToHide* m : marked)
        if (m && m->gameObject().CompareTag("3DMap") && m->gameObject().activeInHierarchy()) {
          arena = &m->gameObject();
          break;
        }
    } else if (!marked.empty()) {
      if (auto* config = engine::FindObjectOfType<SceneMapConfig>(true)) arena = config->battleArea.Get();
    }
  }
  engine::GameObject* me = fight->Me.Avatar.Get();
  engine::GameObject* boss = fight->Target.Avatar.Get();
  engine::Ref<engine::GameObject> meParent(me && me->transform().parent() ? &me->transform().parent()->gameObject() : nullptr);
  engine::Ref<engine::GameObject> bossParent(boss && boss->transform().parent() ? &boss->transform().parent()->gameObject()
                                                                                : nullptr);
  engine::Ref<engine::GameObject> meRef(me), bossRef(boss);
  engine::Ref<GameMiniManager> self(this);
  moves->PlayFinishMove(me, boss, arena, [self, meRef, bossRef, meParent, bossParent, completeCallback] {
    if (self) self->isPlayFinishMove = false;
    auto home = [](const engine::Ref<engine::GameObject>& avatar, const engine::Ref<engine::GameObject>& parent) {
      if (!avatar || !parent) return;
      avatar->transform().SetParent(&parent->transform(), false);
      avatar->transform().SetLocalPosition({});
      avatar->transform().SetLocalEulerAngles({});
    };
    home(meRef, meParent);
    home(bossRef, bossParent);
    if (bossRef) bossRef->SetActive(false);
    if (completeCallback) completeCallback();
  });
}

void GameMiniManager::PlayCheatFinishMove() {
  if (auto* boss = dynamic_cast<Boss*>(_minigame.Get())) boss->PlayCheatFinishMove();
}
