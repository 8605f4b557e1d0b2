/*
 * Runs one boss fight of the battle pass on top of Boss. Init copies the boss row into Dataset,
 * prepares the boss and the arena, and then hands over to InitFight. The overrides below give that
 * fight its numbers, its end animations and its result popup. Popups, timelines and ads answer
 * later through callbacks, so those that act on the fight hold a weak reference to it, and those
 * that settle or resume it also compare fightSerial_. Boss holders and arenas stay in maps by
 * name, and a fight switches on the ones it needs.
 */
#include "fights/boss_battle_pass.h"

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_sound_manager.h"
#include "core/game_state.h"
#include "core/main_database.h"
#include "core/minigame_database.h"
#include "core/save_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/timeline.h"
#include "fights/game_mini_manager.h"
#include "room/character_face_handler.h"
#include "room/game_room_manager.h"
#include "services/game_analytics_manager.h"
#include "ui/menu_manager.h"

namespace {

// Null at either step, a missing root or a path that leads nowhere, gives null, so callers need a
// single check.
engine::GameObject* Find(engine::GameObject* root, const std::string& path) {
  engine::Transform* t = root ? root->transform().Find(path) : nullptr;
  return t ? &t->gameObject() : nullptr;
}

// A null anchor means the parent's origin with no rotation. The local scale is left as it is.
void PlaceLocal(engine::GameObject& object, const engine::Transform* at) {
  object.transform().SetLocalPosition(at ? at->localPosition() : engine::Vec3{});
  object.transform().SetLocalRotation(at ? at->localRotation() : engine::Quat::Identity());
}

constexpr const char* kName = "bossbattlepass";

}  // namespace

int BossBattlePass::PlayerHPFor(const GameState& state) {
  return MainDatabase::GetCharacterHP(state.CurrentCustomer(), state.Progress) + state.GetBonusHPPlayer();
}

// The bonus shifts both ends of the range and keeps its width: a range of 10 to 15 with a bonus of
// 3 becomes 13 to 18.
engine::Vec2 BossBattlePass::PlayerDamageFor(const GameState& state) {
  const auto bonus = static_cast<float>(state.GetBonusDamagePlayer());
  const engine::Vec2 range = MainDatabase::GetCharacterDamage(state.CurrentCustomer(), state.Progress);
  return {range.x + bonus, range.y + bonus};
}

// The two unnamed flags are ignored, because this fight passes its own fixed values to InitFight.
// A missing row, an empty attack ratio or a missing boss template returns false before InitFight
// runs, while a missing arena only logs a warning.
bool BossBattlePass::Init(int id, engine::GameObject* area, engine::Animator* characterAnimator,
                          CharacterFaceHandler* charFaceHandler, bool, bool) {
  Id = std::string(ToString(MinigameType::BossBattlePass));
  fightId_ = id;
  const auto row = MinigameDatabase::GetBossBattlePass(id);
  if (!row) return false;
  if (row->TargetAttackRatio.empty()) {
    engine::Log::Error("[BossBattlePass] Boss {} has no TargetAttackRatio", row->ID);
    return false;
  }
  // The fight works on its own copy of the row. Row() casts Dataset back to BossBattlePassDataSet
  // without a check, so the object stored here has to be of that type. It must also be set before
  // InitBoss, which reads Target from it.
  Dataset = std::make_shared<BossBattlePassDataSet>(*row);
  lastHitPlaying_ = false;
  if (!InitBoss(area)) return false;
  InitStage(area);
  // The versus screen covers the start; its close shows the HUD and the boosters and lets the
  // bar and the first turn begin, so nothing is played behind it.
  holdStartUntilUncovered_ = true;
  InitFight(area, characterAnimator, charFaceHandler, /*isTakeControlShowFightingPopup=*/true, /*isPlayerIntro=*/false);
  return true;
}

bool BossBattlePass::InitBoss(engine::GameObject* minigame3D) {
  const std::string& name = Dataset->Target;
  engine::GameObject* targets = Find(minigame3D, "Target");
  const engine::Transform* dummy = targets ? targets->transform().Find("BossDummy") : nullptr;
  auto it = bossesExist.find(name);
  if (it != bossesExist.end() && !it->second) it = bossesExist.erase(it);
  if (it != bossesExist.end()) {
    PlaceLocal(*it->second, dummy);
    if (engine::GameObject* avatar = Find(it->second.Get(), "Avatar")) PlaceLocal(*avatar, nullptr);
  } else {
    auto& resources = engine::Engine::Current().resources();
    const std::string path = kArenaFolder + name;
    // Tested before anything is created, so a refused boss leaves no empty holder in the scene or
    // in the map.
    if (!targets || name.empty() || !resources.HasTemplate(path)) {
      engine::Log::Error("[BossBattlePass] No boss template '{}'; the fight does not start", path);
      return false;
    }
    // The pose goes on the holder and the avatar is zeroed inside it. A reused boss is reset the
    // same way, which undoes any drift of the avatar during its last fight.
    engine::GameObject* holder = engine::GameObject::Create(name, targets);
    PlaceLocal(*holder, dummy);
    engine::GameObject* avatar = resources.Instantiate(path, holder);
    if (avatar) {
      avatar->SetName("Avatar");
      PlaceLocal(*avatar, nullptr);
    }
    bossesExist[name] = holder;
  }
  // Bosses of earlier fights stay in the map but are switched off, so two of them never stand in
  // the arena together.
  for (auto& [key, holder] : bossesExist)
    if (holder) holder->SetActive(key == name);
  return true;
}

void BossBattlePass::InitStage(engine::GameObject* minigame3D) { LoadFullArena(FullArenaObjName, minigame3D); }

void BossBattlePass::LoadFullArena(const std::string& fullArenaObjName, engine::GameObject* minigame3D) {
  auto it = stageExist.find(fullArenaObjName);
  // An entry whose object has been destroyed counts as absent; the arena is then built again and
  // the assignment below replaces the dead reference.
  if (it == stageExist.end() || !it->second) {
    auto& resources = engine::Engine::Current().resources();
    const std::string path = kArenaFolder + fullArenaObjName;
    engine::GameObject* loader = Find(minigame3D, "ArenaLoader");
    // Both the loader object and the template are needed. Without either one the fight still goes
    // on, only with no arena behind it.
    engine::GameObject* arena = loader && resources.HasTemplate(path) ? resources.Instantiate(path, loader) : nullptr;
    if (arena) {
      stageExist[fullArenaObjName] = arena;
      crowdedObj = Find(arena, CrowdedObjName);
      battle3DObj = arena;
    } else {
      engine::Log::Warning("[BossBattlePass] No arena '{}' under the area's ArenaLoader", path);
    }
  }
  for (auto& [key, arena] : stageExist)
    if (arena) arena->SetActive(key == fullArenaObjName);
}

// Null until a row has been loaded. The pointer leads into Dataset, so it must not be kept after
// the next Init replaces that row.
const std::vector<int>* BossBattlePass::AttackRatio() const { return Row() ? &Row()->TargetAttackRatio : nullptr; }
const std::vector<int>* BossBattlePass::AttackDelta() const { return Row() ? &Row()->TargetAttackDelta : nullptr; }

void BossBattlePass::NewGameSetup() {
  // Set ahead of the base setup so that the level's values are in place when it runs. With no
  // current state the previous values stay.
  if (const GameState* state = GameManager::CurrentState()) {
    playerHP_ = PlayerHPFor(*state);
    playerDamage_ = PlayerDamageFor(*state);
  }
  _Minigame::NewGameSetup();
  // The HUD's opponent is the boss the ladder's rung names; a fight past the last rung keeps its own.
  const auto rung = MinigameDatabase::GetBattlePass(fightId_);
  // Null when the rung is missing or names a boss that has no row; both cases fall back to the
  // avatar and HP in Dataset.
  const auto shown = rung ? MinigameDatabase::GetBossBattlePass(rung->BossID) : nullptr;
  if (FightingPopupMenu* hud = m_fightingPopup.Get())
    hud->SetTarget(shown ? shown->Avatar : Dataset->Avatar, shown ? shown->TargetHP : Dataset->TargetHP, 1);
}

void BossBattlePass::NewTurnSetup() {
  // Written again from the row for each turn, so a change made to the boss's damage in one turn
  // does not carry into the next.
  Target.Damage = Dataset->TargetDamage;
  TimingText(0);
}

void BossBattlePass::KillBlow() {
  if (engine::Animator* animator = Target.Animator.Get()) {
    animator->SetBool("isWin", false);
    animator->SetBool("isLose", true);
  }
  GameMiniManager* host = GameMiniManager::Instance();
  // The shared finish move takes priority. Its callback brings the result, so this path returns
  // before the boss's own camera is tried.
  if (host && host->isUseNewFinishMove && host->CanPlayFinishMove()) {
    engine::Ref<BossBattlePass> self(this);
    const int fight = fightSerial_;
    host->PlayFinishMoveTimeline([self, fight] {
      // The timeline may end after this object is gone or another fight has begun; a different
      // serial means the result is no longer wanted.
      if (self && self->fightSerial_ == fight) self->RunResult();
    });
    return;
  }
  // The boss's own finishing camera, when it has one; the result then comes from "Finished".
  engine::GameObject* cam = Find(Target.GO.Get(), "FinishCam");
  engine::PlayableDirector* director = cam ? cam->GetComponent<engine::PlayableDirector>() : nullptr;
  if (!director) return;
  cam->SetActive(true);
  // The camera belongs to the boss and can be destroyed before the delay ends, so the timer holds
  // a weak reference.
  engine::Ref<engine::GameObject> ref(cam);
  After(static_cast<float>(director->duration()), [ref] {
    if (ref) ref->SetActive(false);
  }, false);
}

// A win calls finish when the outro move ends, a loss after m_resultDelay. The boss's flags are
// set here only for a loss, as KillBlow sets its losing ones.
void BossBattlePass::PlayResult(bool isWin, std::function<void()> finish) {
  if (engine::Animator* animator = Me.Animator.Get()) {
    animator->SetBool("isWin", isWin);
    animator->SetBool("isLose", !isWin);
  }
  if (isWin) {
    const GameRoomManager* room = GameRoomManager::Instance();
    if (GameSoundManager* sound = GameSoundManager::Instance(); sound && room)
      sound->PlaySfx(room->victorySFX._audio, room->victorySFX._audioVolume);
    engine::Ref<BossBattlePass> self(this);
    PlaySpecialMove(P_OutroWinKey, false, [self, finish] {
      if (!self) return;
      if (CharacterFaceHandler* face = self->Me.CharFaceHandler.Get()) face->SetWinnerFace();
      if (finish) finish();
    });
    return;
  }
  if (engine::Animator* animator = Target.Animator.Get()) {
    animator->SetBool("isWin", true);
    animator->SetBool("isLose", false);
  }
  After(m_resultDelay, std::move(finish));
}

void BossBattlePass::ShowResult(bool isPlayerWin) {
  MenuManager* hub = MenuManager::Instance();
  engine::Ref<BossBattlePass> self(this);
  const int fight = fightSerial_;
  // Settles the fight and reports whether it did. For a stale fight it returns false, and the win
  // handler then skips the save and the ad counter.
  auto end = [self, fight](bool win) {
    if (!self || self->fightSerial_ != fight) return false;
    self->RaiseFinish(win, true, 0);
    self->Hide();
    return true;
  };
  if (isPlayerWin) {
    // Either answer saves the rung just won (the caller has moved the ladder on by then).
    auto won = [end] {
      if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->MinigameWin(kName, 0, 0);
      if (!end(true)) return;
      if (SaveManager* saves = SaveManager::InstanceOrNull()) saves->SaveGame();
      if (GameAdsManager* ads = GameAdsManager::Instance()) ads->AddBattlePassWin();
    };
    // Without a menu there is nobody to ask, so the win is settled at once.
    if (!hub) {
      won();
      return;
    }
    hub->ShowResultWinVS(won, won);
    return;
  }
  auto ok = [self, fight, end] {
    if (!self || self->fightSerial_ != fight) return;
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) {
      analytics->MinigameLose(kName, 0, 1);
      analytics->MinigameLoseAds(kName, 0);
    }
    // Checked again because the ad runs between the tap and this call. The result flag is cleared
    // first, since the fight goes on and will need a result again.
    auto more = [self, fight] {
      if (!self || self->fightSerial_ != fight) return;
      self->resultStarted_ = false;
      self->OneMoreTurn();
    };
    auto giveUp = [end] { end(false); };
    // With no ads manager the extra turn cannot be earned, so accepting it ends the fight as a
    // loss, just as a failed ad does.
    if (GameAdsManager* ads = GameAdsManager::Instance())
      ads->ShowRewardedVideo(more, giveUp);
    else
      giveUp();
  };
  auto back = [end] {
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->MinigameLose(kName, 0, 0);
    end(false);
  };
  if (!hub) {
    back();
    return;
  }
  const GameMiniManager* host = GameMiniManager::Instance();
  if (host && host->isBattlePassEvent)
    hub->ShowResultLoseEvent(0, ok, back);
  else
    hub->ShowResultLose(0, 1, ok, back);
}
