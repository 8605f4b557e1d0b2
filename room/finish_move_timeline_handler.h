#pragma once
// One finishing-move timeline: mutes the tracks that do not fit the fight, binds the fighter,
// the boss and the arena, and plays from 3.2 s in.
#include <functional>
#include <string>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/timeline.h"

class FinishMoveTimelineHandler : public engine::Component {
 public:
  static constexpr float kStartTime = 3.2f;

  engine::Ref<engine::GameObject> CharacterParent, BossParent, BossBattlePassParent;
  engine::Ref<engine::PlayableDirector> playableDirector;
  std::string CharacterAnimationTrackName = "CharacterAnimTrack";
  std::string BossAnimationTrackName = "BossAnimTrack";
  std::string ArenaTrackName = "ArenaTrack";
  int MCTrackActiveIndex = 1;
  bool IsBattlePass = false;

  void InitReference();
  void GetMCTrackActiveIndex();
  // Form by level: up to 16 -> 1, 17-28 -> 2, 29-39 -> 3, 40 and above -> 4.
  static int FormForLevel(int level);
  void PlayFinishMoveTimeline(engine::GameObject* character, engine::GameObject* boss, engine::GameObject* arena,
                              std::function<void()> completeCallback);
  void SetupMCTrack(int MCTrackIndex, engine::TrackAsset* track);
  void SetupBossBattlePass(engine::TrackAsset* track, bool isMute);
  void MuteBossDefaultTrack(engine::TrackAsset* track, bool isMute);
  engine::PlayableDirector* FinishPlayableDirector() const { return playableDirector.Get(); }

 protected:
  void Awake() override { InitReference(); }

 private:
  void MuteParent(engine::TrackAsset* track, bool mute);
};
