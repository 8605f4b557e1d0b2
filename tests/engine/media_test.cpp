/*
 * Checks how particle systems, sounds and videos play, pause and end while the test moves time by
 * hand. Each test builds its own engine, puts the component on a new object and advances with
 * RunFor or Step, so every end falls at a known moment without real waiting. Listeners that count
 * the end notices show that an end is reported once and not again after it.
 */
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/video.h"

using namespace engine;

TEST(Particles, StopThemselvesAfterTheirDurationUnlessLooping) {
  Engine engine;
  auto* go = GameObject::Create("LevelUp");
  auto* fx = go->AddComponent<ParticleSystem>();
  auto* child = GameObject::Create("Sparks", go)->AddComponent<ParticleSystem>();
  EXPECT_TRUE(fx->isPlaying());  // plays on awake
  fx->main.loop = false;
  fx->main.duration = 1;
  child->main.loop = true;
  int stopped = 0;
  fx->stopped.Add([&](ParticleSystem&) { ++stopped; });
  engine.RunFor(1.0);
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_EQ(stopped, 1);
  EXPECT_TRUE(child->isPlaying());
  fx->Stop();  // with its children
  EXPECT_FALSE(child->isPlaying());
  fx->Play(false);
  EXPECT_TRUE(fx->isPlaying());
  EXPECT_FALSE(child->isPlaying());
  fx->Pause();
  // Twice the duration passes, yet a paused system neither ends nor reports a stop.
  engine.RunFor(2.0);
  EXPECT_TRUE(fx->isPaused());
  EXPECT_EQ(stopped, 1);
}

TEST(Audio, NonLoopingClipEndsAndListenerPauses) {
  Engine engine;
  auto* src = GameObject::Create("Music")->AddComponent<AudioSource>();
  src->clip = AudioClip::Create("upgrade", 0.5f);
  src->Play();
  engine.time().timeScale = 0;  // sound keeps real time
  engine.RunFor(0.25);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.25f, 1e-4);
  AudioListener::SetPause(true);
  engine.RunFor(1.0);
  EXPECT_TRUE(src->isPlaying());
  AudioListener::SetPause(false);
  // The paused second did not count: 0.25 + 0.3 = 0.55 s is past the clip's 0.5 s.
  engine.RunFor(0.3);
  EXPECT_FALSE(src->isPlaying());
  src->loop = true;
  src->Play();
  engine.RunFor(1.2);
  EXPECT_TRUE(src->isPlaying());
  // Out of range on purpose: the volume is clamped to 1.
  AudioListener::SetVolume(2);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

TEST(Video, RaisesLoopPointOnceAtItsEnd) {
  Engine engine;
  auto* vp = GameObject::Create("Video3D")->AddComponent<VideoPlayer>();
  vp->clip = VideoClip::Create("beginning", 2.0);
  int ends = 0;
  vp->loopPointReached.Add([&](VideoPlayer&) { ++ends; });
  vp->Play();
  engine.RunFor(1.0);
  vp->Pause();
  engine.RunFor(5.0);
  EXPECT_EQ(ends, 0);
  vp->Play();
  EXPECT_NEAR(vp->time(), 1.0, 1e-6);  // resumes where it paused
  engine.RunFor(1.0);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(vp->isPlaying());
  engine.RunFor(1.0);
  EXPECT_EQ(ends, 1);
  vp->isLooping = true;
  vp->Play();
  // One long frame from 0 over a 2 s clip passes its end at 2 and at 4, so the count goes from 1
  // to 3.
  engine.Step(4.5);
  EXPECT_EQ(ends, 3);
  EXPECT_TRUE(vp->isPlaying());
}
