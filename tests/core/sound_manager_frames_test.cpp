// Frames of the sound layer: whatever the frames and the looks in between, every audio stands
// exactly where the plain frame-by-frame walk over every audio puts it.
#include "core/sound_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The walk as the layer once did it each frame, on plain copies.
struct Walked {
  // The tests fill this struct with positional brace lists, so the order of the fields matters:
  // id, music, loop, volume, currentVolume, fadeIn, fadeOut, position, length.
  int id;
  bool music, loop;
  float volume, currentVolume, fadeIn, fadeOut, position = 0, length;
  bool paused = false, stopping = false, finished = false;
};

// Without a fade, or when already silent, the audio finishes at once. Otherwise it is only marked,
// and WalkFrame lowers its volume and calls back here with 0 at silence. A finished entry stays in
// the list until WalkFrame erases it.
void WalkStop(Walked& a, float fadeOutSeconds) {
  if (fadeOutSeconds <= 0 || a.currentVolume <= 0) {
    a.currentVolume = 0;
    a.finished = true;
    return;
  }
  a.fadeOut = fadeOutSeconds;
  a.stopping = true;
}

void WalkFrame(std::vector<Walked>& audios, float dt) {
  for (Walked& a : audios) {
    if (a.finished || a.paused) continue;
    if (a.stopping) {
      // The fade removes the full volume over fadeOut seconds, whatever the current volume is: 0.8
      // with a fade of 1 s loses about 0.013 per frame of 1/60 s. The lower bound avoids dividing
      // by zero.
      a.currentVolume -= a.volume * dt / std::max(a.fadeOut, 1e-6f);
      if (a.currentVolume <= 0) WalkStop(a, 0);
      // A fading audio keeps its position, so it neither loops nor reaches its end while it fades.
      continue;
    }
    if (a.currentVolume < a.volume)
      a.currentVolume = a.fadeIn > 0 ? std::min(a.volume, a.currentVolume + a.volume * dt / a.fadeIn) : a.volume;
    a.position += dt;
    if (a.position >= a.length) {
      // Subtracting in a loop copes with a frame longer than the clip; a position of 0.71 in a
      // clip of 0.7 wraps to about 0.01. The length test prevents an endless loop on an empty
      // clip.
      if (a.loop && a.length > 0) {
        while (a.position >= a.length) a.position -= a.length;
      } else {
        WalkStop(a, 0);
      }
    }
  }
  // Erasing after the loop leaves the iteration undisturbed, and an audio that ended in this frame
  // is already gone at the next comparison.
  std::erase_if(audios, [](const Walked& a) { return a.finished; });
}

enum class Op { Frame, Look, Music, Sound, PauseAll, ResumeAll, FadeMusicOut };
struct Step {
  Op op;
  float value = 0;  // frame length, clip length or fade seconds
  // Read only by Frame, which repeats its step this many times.
  int times = 1;
};

// Floats are compared exactly, so the layer must round as the walk does, frame for frame. A closed
// formula that is merely close would fail.
void ExpectSame(SoundManager& layer, const std::vector<Walked>& walked, const std::string& where) {
  const auto& audios = layer.audios();
  ASSERT_EQ(audios.size(), walked.size()) << where;
  for (std::size_t i = 0; i < walked.size(); ++i) {
    const Audio& a = *audios[i];
    EXPECT_EQ(a.audioID, walked[i].id) << where;
    EXPECT_EQ(a.position, walked[i].position) << where << ", audio " << a.audioID;
    EXPECT_EQ(a.currentVolume, walked[i].currentVolume) << where << ", audio " << a.audioID;
    EXPECT_EQ(a.Paused(), walked[i].paused) << where;
    EXPECT_EQ(a.Stopping(), walked[i].stopping) << where;
  }
}

TEST(SoundManagerFramesTest, PositionsAndVolumesMatchTheFrameByFrameWalk) {
  constexpr float k60 = 1.0f / 60, k30 = 1.0f / 30;
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // The looks are spaced differently on purpose, since reading the audios must not change where
  // they stand later.
  const Case cases[] = {
      {"a looping track looked at once, after a long while",
       {{Op::Music, 0.7f}, {Op::Frame, k60, 5000}, {Op::Look}}},
      {"looked at often and seldom",
       {{Op::Music, 0.7f}, {Op::Frame, k60, 100}, {Op::Look}, {Op::Frame, k60, 1}, {Op::Look},
        {Op::Frame, k60, 333}, {Op::Look}, {Op::Frame, k60, 7}, {Op::Look}}},
      {"frames change length",
       {{Op::Music, 0.55f}, {Op::Frame, k60, 200}, {Op::Frame, k30, 90}, {Op::Frame, 0, 3}, {Op::Frame, k60, 41},
        {Op::Look}}},
      {"paused and resumed while frames pass",
       {{Op::Music, 0.9f}, {Op::Frame, k60, 150}, {Op::PauseAll}, {Op::Frame, k60, 80}, {Op::Look}, {Op::ResumeAll},
        {Op::Frame, k60, 120}, {Op::Look}}},
      {"a sound over the track ends on its own frame",
       {{Op::Music, 0.8f}, {Op::Frame, k60, 300}, {Op::Sound, 0.25f}, {Op::Frame, k60, 10}, {Op::Look},
        {Op::Frame, k60, 40}, {Op::Look}, {Op::Frame, k60, 500}, {Op::Look}}},
      {"a new track fades the old one out",
       {{Op::Music, 0.8f}, {Op::Frame, k60, 400}, {Op::Music, 1.3f}, {Op::Frame, k60, 30}, {Op::Look},
        {Op::Frame, k60, 400}, {Op::Look}}},
      {"the track fades out after a long while",
       {{Op::Music, 0.6f}, {Op::Frame, k60, 2000}, {Op::FadeMusicOut, 0.5f}, {Op::Frame, k60, 20}, {Op::Look},
        {Op::Frame, k60, 20}, {Op::Look}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundManager layer;
    std::vector<Walked> walked;
    int frames = 0;
    for (const Step& s : c.steps) {
      const std::string where = "after frame " + std::to_string(frames);
      switch (s.op) {
        case Op::Frame:
          // Both sides receive the same frame lengths in the same order, and the counter only
          // serves the failure text.
          for (int i = 0; i < s.times; ++i, ++frames) {
            layer.Update(s.value);
            WalkFrame(walked, s.value);
          }
          break;
        case Op::Look: ExpectSame(layer, walked, where); break;
        case Op::Music: {
          // Starting music fades out the music still playing, each track with its own fadeOut. A
          // track already stopping is left to finish its running fade.
          for (Walked& a : walked)
            if (a.music && !a.stopping) WalkStop(a, a.fadeOut);
          const int id = layer.PlayMusic(AudioClip::Create("track", s.value), 0.8f, true, false);
          // The id comes from the layer, so later comparisons can match it. The music starts
          // silent and takes 1 s to fade in or out.
          walked.push_back({id, true, true, 0.8f, 0, 1, 1, 0, s.value});
          break;
        }
        case Op::Sound: {
          const int id = layer.PlaySound(AudioClip::Create("hit", s.value), 1);
          // A sound starts at full volume with no fades. The clip of 0.25 s lasts about 15 frames
          // of 1/60 s: it is still there at the look after 10 frames and gone at the one 40 frames
          // later.
          walked.push_back({id, false, false, 1, 1, 0, 0, 0, s.value});
          break;
        }
        case Op::PauseAll:
          layer.PauseAll();
          for (Walked& a : walked) a.paused = true;
          break;
        case Op::ResumeAll:
          layer.ResumeAll();
          for (Walked& a : walked) a.paused = false;
          break;
        case Op::FadeMusicOut:
          layer.StopAllMusic(s.value);
          for (Walked& a : walked)
            if (a.music) WalkStop(a, s.value);
          // A frame of zero length erases whatever WalkStop finished immediately, without moving
          // any position.
          WalkFrame(walked, 0);
          break;
      }
    }
    ExpectSame(layer, walked, "at the end");
  }
}

}  // namespace
