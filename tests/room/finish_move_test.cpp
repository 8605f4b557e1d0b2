/*
 * Checks the finishing-move timelines: which form's tracks play for a level, which tracks a story
 * fight and a battle-pass fight mute, and when the completion runs. The fight tests set the level,
 * and for a battle pass also the room's exercise, before PlayFinishMove, because the tracks are
 * chosen from them. They then take the handler that was used from LastHandler and inspect its
 * director.
 */
#include <gtest/gtest.h>

#include "character_fixture.h"
#include "core/timer.h"
#include "room/finish_move_manager.h"
#include "room/finish_move_timeline_handler.h"
#include "room/game_room_manager.h"

namespace {

class FinishMoveTest : public CharacterFixture {
 protected:
  FinishMoveManager* Moves() {
    return manager_->gameObject().transform().Find("FinishMove")->gameObject().GetComponent<FinishMoveManager>();
  }
  // The mute flag is read from the group that holds the track, not from the track itself, so the
  // name must be that of a track inside a group.
  static bool GroupMuted(engine::PlayableDirector* d, const char* track) {
    auto* t = d->GetTrack(track);
    return d->playableAsset()->GetParentGroup(*t)->muted;
  }
};

TEST_F(FinishMoveTest, FormTrackByLevel) {
  // The pairs sit on both sides of each boundary: form 2 starts at 17, form 3 at 29 and form 4 at
  // 40, and level 100 still gives form 4.
  for (auto [level, form] : {std::pair{1, 1}, {16, 1}, {17, 2}, {28, 2}, {29, 3}, {39, 3}, {40, 4}, {100, 4}})
    EXPECT_EQ(FinishMoveTimelineHandler::FormForLevel(level), form) << level;
}

TEST_F(FinishMoveTest, StoryFightMutesTheBattlePassTracksBindsTheFightersAndEndsAfterTheRest) {
  // Level 17 is the lowest that gives form 2, hence the active index 2 and the unmuted MC_Y_2
  // below.
  SetLevel(17);
  Frames(1);
  auto* fighter = engine::GameObject::Create("Fighter");
  fighter->AddComponent<engine::Animator>();
  auto* boss = engine::GameObject::Create("Boss");
  boss->AddComponent<engine::Animator>();
  int done = 0;
  Moves()->PlayFinishMove(fighter, boss, nullptr, [&] { ++done; });
  FinishMoveTimelineHandler* handler = Moves()->LastHandler();
  ASSERT_NE(handler, nullptr);
  engine::PlayableDirector* d = handler->FinishPlayableDirector();
  EXPECT_TRUE(handler->gameObject().activeSelf());
  EXPECT_TRUE(Moves()->_cameraFinishMove->activeSelf());
  EXPECT_EQ(handler->MCTrackActiveIndex, 2);
  EXPECT_FALSE(handler->IsBattlePass);
  EXPECT_FALSE(GroupMuted(d, "MC_Y_2"));
  for (const char* other : {"MC_Y_1", "MC_Y_3", "MC_Y_4"}) EXPECT_TRUE(GroupMuted(d, other)) << other;
  EXPECT_TRUE(GroupMuted(d, "BossBattlePass"));
  EXPECT_FALSE(GroupMuted(d, "BossDefault"));
  EXPECT_FALSE(d->GetTrack("CAM")->muted);
  EXPECT_TRUE(d->GetTrack("CAM_BP")->muted);
  EXPECT_EQ(d->GetGenericBinding("CharacterAnimTrack"), fighter->GetComponent<engine::Animator>());
  EXPECT_EQ(d->GetGenericBinding("BossAnimTrack"), boss->GetComponent<engine::Animator>());
  // Both fighters are moved under nodes of the timeline, here and in the next check.
  EXPECT_EQ(fighter->parent()->name(), "Y_axis");
  EXPECT_EQ(boss->parent()->name(), "Shake");
  EXPECT_TRUE(d->isPlaying());
  EXPECT_GE(d->time(), FinishMoveTimelineHandler::kStartTime);

  // Playback starts at kStartTime instead of 0, so only the remainder of the duration passes
  // before the completion. The two waits below end 0.1 s before and 0.1 s after that point.
  const double rest = d->duration() - FinishMoveTimelineHandler::kStartTime;
  Seconds(rest - 0.1);
  EXPECT_EQ(done, 0);
  Seconds(0.2);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(handler->gameObject().activeSelf());
  EXPECT_FALSE(Moves()->_cameraFinishMove->activeSelf());
  Seconds(5);
  EXPECT_EQ(done, 1);
}

TEST_F(FinishMoveTest, WithoutTimelinesTheFightStillGoesOn) {
  // With no timeline to wait for, the completion has to run inside the call, or the fight would
  // never continue.
  Moves()->_handlerTimelineList.clear();
  int done = 0;
  Moves()->PlayFinishMove(nullptr, nullptr, nullptr, [&] { ++done; });
  EXPECT_EQ(done, 1);
}

}  // namespace

namespace {

TEST_F(FinishMoveTest, BattlePassFightPlaysFormFourWithItsBossAndCamera) {
  auto* room = engine::GameObject::Create("GameRoomManager")->AddComponent<GameRoomManager>();
  // The battle exercise has to be set before the finishing move is played, since it is what turns
  // the handler to its battle-pass tracks.
  room->UpdateExercise(Exercise::Battle);
  // By level alone this would be form 1; the battle pass overrides it with form 4.
  SetLevel(5);
  auto* boss = engine::GameObject::Create("Boss");
  Moves()->PlayFinishMove(nullptr, boss, nullptr, nullptr);
  FinishMoveTimelineHandler* handler = Moves()->LastHandler();
  engine::PlayableDirector* d = handler->FinishPlayableDirector();
  EXPECT_TRUE(handler->IsBattlePass);
  EXPECT_EQ(handler->MCTrackActiveIndex, 4);
  EXPECT_FALSE(GroupMuted(d, "MC_Y_4"));
  EXPECT_FALSE(GroupMuted(d, "BossBattlePass"));
  EXPECT_TRUE(GroupMuted(d, "BossDefault"));
  EXPECT_TRUE(d->GetTrack("CAM")->muted);
  EXPECT_FALSE(d->GetTrack("CAM_BP")->muted);
  // The boss hangs four levels below Boss_BP, so the walk up the parents shows which of the boss
  // branches it was put in.
  EXPECT_EQ(boss->parent()->parent()->parent()->parent()->name(), "Boss_BP");
  EXPECT_EQ(Moves()->transform().localPosition(), Moves()->bossBattlePassPos);
}

}  // namespace
