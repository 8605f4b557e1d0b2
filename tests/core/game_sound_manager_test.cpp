/*
 * Plays music, interface sounds and effects through a sound manager on a running engine and checks
 * what stays in its list of audios. Playing music or a sound adds an entry and hands back an
 * integer handle; GetAudio turns the handle into the entry, or null once it is gone. Ended entries
 * leave the list as frames run, so the tests step the engine between stopping a sound and looking
 * for it.
 */
#include "core/game_sound_manager.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {

class SoundTest : public ::testing::Test {
 protected:
  engine::Engine engine;
  GameSoundManager* sound = engine::GameObject::Create("Sound")->AddComponent<GameSoundManager>();
  // Thirty seconds long, so it does not run out within these tests.
  AudioClipPtr room = std::make_shared<AudioClip>(AudioClip{"room_theme", 30});
  // Counts entries that are playing now; one that is stopped but still listed adds 0.
  int Count(Audio::AudioType type) {
    int n = 0;
    for (const auto& a : sound->sounds().audios()) n += a->audioType == type && a->IsPlaying();
    return n;
  }
};

TEST_F(SoundTest, MusicOffRemembersTheTrackAndTurningItOnStartsIt) {
  sound->SetMusicEnabled(false);
  // -1 means nothing was started, yet the clip and the loop flag are kept for the call without
  // arguments below.
  EXPECT_EQ(sound->PlayBackgroundMusic(room, 0.8f, true), -1);
  EXPECT_EQ(Count(Audio::AudioType::Music), 0);
  sound->SetMusicEnabled(true);
  sound->PlayBackgroundMusic();
  ASSERT_EQ(Count(Audio::AudioType::Music), 1);
  EXPECT_EQ(sound->sounds().audios().front()->clip, room);
  EXPECT_TRUE(sound->sounds().audios().front()->loop);
}

TEST_F(SoundTest, SwitchingMusicOffDoesNotStopAPlayingTrackButTheFadeDoes) {
  const int handle = sound->PlayBackgroundMusic(room, 1, true);
  ASSERT_NE(sound->GetAudio(handle), nullptr);
  sound->SetMusicEnabled(false);
  engine.RunFor(2);
  EXPECT_TRUE(sound->GetAudio(handle)->IsPlaying());
  sound->StopAllBackgroundMusic(0.5f);
  engine.RunFor(0.6);
  EXPECT_EQ(sound->GetAudio(handle), nullptr);
}

TEST_F(SoundTest, InterfaceSoundsKeepTheFirstClipOfEachName) {
  auto first = std::make_shared<AudioClip>(AudioClip{"click", 0.2f});
  // Another object with the same name: the second play has to use the first clip, which the lookup
  // by name then finds too.
  auto second = std::make_shared<AudioClip>(AudioClip{"click", 0.2f});
  sound->PlayUISoundByAudioClip(first, 1);
  sound->PlayUISoundByAudioClip(second, 1);
  for (const auto& a : sound->sounds().audios()) EXPECT_EQ(a->clip, first);
  EXPECT_EQ(Count(Audio::AudioType::UISound), 2);
  sound->PlaySfxByName("click");
  sound->PlaySfxByName("unknown");
  EXPECT_EQ(Count(Audio::AudioType::Sound), 1);
  sound->SetSfxEnabled(false);
  sound->PlaySfxByName("click");
  EXPECT_EQ(Count(Audio::AudioType::Sound), 1);
  engine.RunFor(0.5);
  EXPECT_TRUE(sound->sounds().audios().empty());  // finished sounds are dropped
}

// However an audio ends (stopped between frames, by a fade, or its clip running out), the next
// frame drops it and keeps the others.
TEST_F(SoundTest, EveryWayAnAudioEndsDropsItAtTheNextFrame) {
  auto click = std::make_shared<AudioClip>(AudioClip{"click", 0.2f});
  const int music = sound->PlayBackgroundMusic(room, 1, true);
  const int stopped = sound->sounds().PlaySound(click, 1, true);
  sound->sounds().Stop(*sound->GetAudio(stopped), 0);
  EXPECT_EQ(sound->sounds().audios().size(), 2u) << "kept until the next frame";
  engine.RunFrames(1);
  EXPECT_EQ(sound->sounds().audios().size(), 1u);
  const int faded = sound->sounds().PlaySound(click, 1, true);
  engine.RunFrames(1);
  sound->sounds().Stop(*sound->GetAudio(faded), 0.1f);
  // The fade needs 0.1 s and this clip 0.2 s, so both are over within the 0.3 s run below.
  const int once = sound->sounds().PlaySound(click, 1);
  engine.RunFor(0.3);
  EXPECT_EQ(sound->GetAudio(faded), nullptr);
  EXPECT_EQ(sound->GetAudio(once), nullptr);
  ASSERT_EQ(sound->sounds().audios().size(), 1u);
  EXPECT_EQ(sound->sounds().audios().front()->audioID, music);
}

TEST_F(SoundTest, PauseAllAndResumeAllRestoreFullVolume) {
  const int handle = sound->PlayBackgroundMusic(room, 1, true);
  sound->sounds().SetGlobalVolume(0.3f);
  sound->PauseAll();
  EXPECT_FLOAT_EQ(sound->sounds().globalVolume(), 0);
  EXPECT_TRUE(sound->GetAudio(handle)->Paused());
  sound->ResumeAll();
  // Back to 1 and not to the 0.3 set before the pause.
  EXPECT_FLOAT_EQ(sound->sounds().globalVolume(), 1);
  EXPECT_TRUE(sound->GetAudio(handle)->IsPlaying());
}

TEST_F(SoundTest, MusicEndsWithASingleSceneLoad) {
  engine.scenes().RegisterBuilder("Next", [](engine::Scene&) {});
  // Keeps the manager alive through the load, which would otherwise destroy its object and leave
  // the sound pointer dangling.
  engine::DontDestroyOnLoad(&sound->gameObject());
  const int handle = sound->PlayBackgroundMusic(room, 1, true);
  engine.scenes().LoadScene("Next");
  EXPECT_EQ(sound->GetAudio(handle), nullptr);
}

}  // namespace
