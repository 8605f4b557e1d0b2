/*
 * Prepares one finishing-move timeline for the current fight and plays it. The room's exercise and
 * the player's progress decide which form and boss variant apply; the fighter and boss are then
 * moved under the timeline's holders, unsuitable tracks are muted, and the animators and arena are
 * bound to their tracks by name. Playback begins only after this setup, and a timer sized to the
 * remaining length reports the end.
 */
#include "room/finish_move_timeline_handler.h"

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/timer.h"
#include "room/game_room_manager.h"

namespace {
engine::GameObject* Child(engine::GameObject& root, const char* path) {
  engine::Transform* t = root.transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}
}  // namespace

// Fills only the references left empty, so those set in the scene win over the fixed child paths.
void FinishMoveTimelineHandler::InitReference() {
  if (!CharacterParent) CharacterParent = Child(gameObject(), "MC/Y_axis");
  if (!BossParent) BossParent = Child(gameObject(), "Boss/MoveBOSS/Y_Boss/Shake");
  if (!BossBattlePassParent) BossBattlePassParent = Child(gameObject(), "Boss_BP/MoveBOSS/Y_Boss/Shake");
  if (!playableDirector) playableDirector = GetComponent<engine::PlayableDirector>();
}

int FinishMoveTimelineHandler::FormForLevel(int level) {
  if (level <= 16) return 1;
  if (level <= 28) return 2;
  if (level <= 39) return 3;
  return 4;
}

// A Battle fight takes index 4 whatever the progress. Otherwise the progress picks the form, and a
// missing game state counts as level 1, giving form 1.
void FinishMoveTimelineHandler::GetMCTrackActiveIndex() {
  const GameRoomManager* room = GameRoomManager::Instance();
  if (room && room->CurrentExercise() == Exercise::Battle) {
    MCTrackActiveIndex = 4;
    IsBattlePass = true;
    return;
  }
  IsBattlePass = false;
  const GameManager* game = GameManager::Instance();
  MCTrackActiveIndex = FormForLevel(game && game->GameState ? game->GameState->Progress : 1);
}

// The flag goes on the group holding the track, not on the track itself; a track without a parent
// group is left as it is.
void FinishMoveTimelineHandler::MuteParent(engine::TrackAsset* track, bool mute) {
  if (!track || !playableDirector || !playableDirector->playableAsset()) return;
  if (engine::TrackAsset* parent = playableDirector->playableAsset()->GetParentGroup(*track)) parent->muted = mute;
}

// For "MC_Y_2" the parts are "MC", "Y" and "2": index 2 unmutes its group, index 3 mutes it. A
// name with fewer than three parts, such as "MC_Y", changes nothing.
void FinishMoveTimelineHandler::SetupMCTrack(int MCTrackIndex, engine::TrackAsset* track) {
  if (!track) return;
  // "MC_Y_<n>": the third part is the form's number.
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const auto cut = track->name.find('_', start);
    parts.push_back(track->name.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
    if (cut == std::string::npos) break;
    start = cut + 1;
  }
  if (parts.size() < 3) return;
  char* end = nullptr;
  const long n = std::strtol(parts[2].c_str(), &end, 10);
  // The whole part must be a number, so "2a" is rejected. The empty test is needed because strtol
  // on an empty string also stops at the terminator and would pass as 0.
  if (parts[2].empty() || *end != '\0') return;
  MuteParent(track, n != MCTrackIndex);
}

void FinishMoveTimelineHandler::SetupBossBattlePass(engine::TrackAsset* track, bool isMute) { MuteParent(track, isMute); }
void FinishMoveTimelineHandler::MuteBossDefaultTrack(engine::TrackAsset* track, bool isMute) { MuteParent(track, isMute); }

void FinishMoveTimelineHandler::PlayFinishMoveTimeline(engine::GameObject* character, engine::GameObject* boss,
                                                       engine::GameObject* arena,
                                                       std::function<void()> completeCallback) {
  // Has to run first: IsBattlePass chooses the boss's holder below, and both results drive the
  // muting.
  GetMCTrackActiveIndex();
  engine::Animator* characterAnimator = nullptr;
  engine::Animator* bossAnimator = nullptr;
  if (character) {
    character->SetActive(true);
    if (CharacterParent) character->transform().SetParent(&CharacterParent->transform(), true);
    characterAnimator = character->GetComponentInChildren<engine::Animator>(true);
  }
  if (boss) {
    boss->SetActive(true);
    engine::GameObject* parent = IsBattlePass ? BossBattlePassParent.Get() : BossParent.Get();
    if (parent) boss->transform().SetParent(&parent->transform(), true);
    bossAnimator = boss->GetComponentInChildren<engine::Animator>(true);
  }
  engine::PlayableDirector* director = playableDirector.Get();
  if (!director || !director->playableAsset()) return;
  for (engine::TrackAsset& track : director->playableAsset()->tracks()) {
    if (track.name.rfind("MC_Y", 0) == 0) SetupMCTrack(MCTrackActiveIndex, &track);
    else if (track.name == "BossBattlePass") SetupBossBattlePass(&track, !IsBattlePass);
    else if (track.name == "BossDefault") MuteBossDefaultTrack(&track, IsBattlePass);
    else if (track.name == "CAM") track.muted = IsBattlePass;
    else if (track.name == "CAM_BP") track.muted = !IsBattlePass;

    // A separate test from the muting chain above, so a track can be handled by both.
    if (track.name == CharacterAnimationTrackName) {
      if (characterAnimator) {
        director->ClearGenericBinding(track.name);
        director->SetGenericBinding(track.name, characterAnimator);
      }
    } else if (track.name == BossAnimationTrackName) {
      // Unlike the fighter's track, this one is rebound even when no animator was found, which
      // leaves it bound to null.
      director->ClearGenericBinding(track.name);
      director->SetGenericBinding(track.name, bossAnimator);
    } else if (track.name == ArenaTrackName && arena) {
      director->ClearGenericBinding(track.name);
      director->SetGenericBinding(track.name, arena);
    }
  }
  // The mutes and bindings are all in place before the graph is rebuilt, so it is built from them.
  // The start offset is likewise set before the rebuild and Play.
  director->SetTime(0);
  director->Stop();
  director->initialTime = kStartTime;
  director->RebuildGraph();
  director->Evaluate();
  director->Play();
  // Playback skips the opening, so the wait is shorter than the timeline: a duration of 8 s leaves
  // 4.8 s. A timeline shorter than the offset gives a negative rest, which becomes 0.
  const float rest = static_cast<float>(director->duration()) - kStartTime;
  Timer::DelayedCall(rest > 0 ? rest : 0, [completeCallback] { if (completeCallback) completeCallback(); }, this);
}
