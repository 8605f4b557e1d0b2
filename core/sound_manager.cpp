/*
 * Keeps a list of playing audios and advances their fades and positions frame by frame. Plays add
 * to the list through Start; Stop only marks an audio finished or fading, and Step later drops the
 * finished ones. When a full Step finds nothing but paused or steadily looping audios, Update just
 * counts frames, and Settle applies them later. So whatever reads or changes an audio must call
 * Touch or Settle first.
 */
#include "core/sound_manager.h"

#include <algorithm>

Audio& SoundManager::Start(Audio::AudioType type, AudioClipPtr clip, float volume, bool loop, bool persist, float fadeIn,
                           float fadeOut) {
  // Settled before the new audio joins the list, or it would be moved by frames that passed before
  // it started.
  Touch();
  auto audio = std::make_unique<Audio>();
  // Handles count up from 1, so the -1 returned for a null clip never matches one.
  audio->audioID = ++nextId_;
  audio->audioType = type;
  audio->clip = std::move(clip);
  audio->volume = volume;
  audio->loop = loop;
  audio->persist = persist;
  audio->fadeInSeconds = fadeIn;
  audio->fadeOutSeconds = fadeOut;
  audio->currentVolume = fadeIn > 0 ? 0 : volume;
  audio->playing_ = true;
  // Indexed by AudioType, so the order must follow that enum.
  static constexpr const char* kKinds[] = {"music ", "sound ", "ui "};
  if (played_.size() >= kPlayedKept) played_.erase(played_.begin());
  played_.push_back(kKinds[static_cast<int>(type)] + (audio->clip ? audio->clip->name : std::string()));
  audios_.push_back(std::move(audio));
  return *audios_.back();
}

int SoundManager::PlayMusic(AudioClipPtr clip, float volume, bool loop, bool persist, float fadeInSeconds,
                            float fadeOutSeconds) {
  if (!clip) return -1;
  // Each old track fades by its own fade-out time; the new track's applies when it is stopped in
  // turn.
  for (auto& a : audios_)
    if (a->audioType == Audio::AudioType::Music && !a->stopping_) Stop(*a, a->fadeOutSeconds);
  return Start(Audio::AudioType::Music, std::move(clip), volume, loop, persist, fadeInSeconds, fadeOutSeconds).audioID;
}

int SoundManager::PlaySound(AudioClipPtr clip, float volume, bool loop) {
  if (!clip) return -1;
  return Start(Audio::AudioType::Sound, std::move(clip), volume, loop, false, 0, 0).audioID;
}

int SoundManager::PlayUISound(AudioClipPtr clip, float volume) {
  if (!clip) return -1;
  return Start(Audio::AudioType::UISound, std::move(clip), volume, false, true, 0, 0).audioID;
}

Audio* SoundManager::GetAudio(int handle) {
  Touch();
  for (auto& a : audios_)
    if (a->audioID == handle && !a->finished_) return a.get();
  return nullptr;
}

void SoundManager::Stop(Audio& audio, float fadeOutSeconds) {
  Touch();
  // A silent audio has nothing to fade, so it ends at once even when a fade was asked for.
  if (fadeOutSeconds <= 0 || audio.currentVolume <= 0) {
    audio.currentVolume = 0;
    audio.playing_ = false;
    audio.finished_ = true;
    anyFinished_ = true;
    return;
  }
  audio.fadeOutSeconds = fadeOutSeconds;
  audio.stopping_ = true;
}

void SoundManager::StopAllMusic() {
  for (auto& a : audios_)
    if (a->audioType == Audio::AudioType::Music) Stop(*a, 0);
  // A zero-length update drops the finished tracks now instead of at the next frame.
  Update(0);
}

void SoundManager::StopAllMusic(float fadeOutSeconds) {
  for (auto& a : audios_)
    if (a->audioType == Audio::AudioType::Music) Stop(*a, fadeOutSeconds);
  Update(0);
}

void SoundManager::PauseAllMusic() {
  Touch();
  for (auto& a : audios_)
    if (a->audioType == Audio::AudioType::Music && a->playing_) a->paused_ = true;
}

void SoundManager::ResumeAllMusic() {
  Touch();
  for (auto& a : audios_)
    if (a->audioType == Audio::AudioType::Music) a->paused_ = false;
}

void SoundManager::PauseAll() {
  Touch();
  for (auto& a : audios_)
    if (a->playing_) a->paused_ = true;
}

void SoundManager::ResumeAll() {
  Touch();
  for (auto& a : audios_) a->paused_ = false;
}

void SoundManager::Settle() const {
  if (owedFrames_ == 0) return;
  for (const auto& a : audios_) {
    if (a->finished_ || a->paused_) continue;
    // No null check is needed: frames are owed only while every unpaused audio has a clip of
    // positive length.
    const float length = a->clip->length;
    // Added one frame at a time, not multiplied, so float rounding matches that of stepping every
    // frame.
    for (std::uint64_t n = owedFrames_; n != 0; --n) {
      a->position += steadyDt_;
      while (a->position >= length) a->position -= length;
    }
  }
  owedFrames_ = 0;
}

void SoundManager::Step(float dt) {
  Settle();
  for (auto& a : audios_) {
    if (a->finished_ || a->paused_) continue;
    if (a->stopping_) {
      // The rate comes from the target volume: at volume 0.8 with a 2 s fade, a 0.5 s step takes
      // off 0.2. A track stopped halfway through its fade-in is therefore silent in half the time.
      a->currentVolume -= a->volume * dt / std::max(a->fadeOutSeconds, 1e-6f);
      if (a->currentVolume <= 0) Stop(*a, 0);
      continue;
    }
    if (a->currentVolume < a->volume)
      a->currentVolume = a->fadeInSeconds > 0 ? std::min(a->volume, a->currentVolume + a->volume * dt / a->fadeInSeconds) : a->volume;
    a->position += dt;
    const float length = a->clip ? a->clip->length : 0;
    // An audio without a clip has length 0 and ends here on its first full step, looping or not.
    if (a->position >= length) {
      if (a->loop && length > 0) {
        while (a->position >= length) a->position -= length;
      } else {
        Stop(*a, 0);
      }
    }
  }
  if (anyFinished_) {
    anyFinished_ = false;
    std::erase_if(audios_, [](const auto& a) { return a->finished_; });
  }
  // With every audio paused or looping at full volume (a clip's length is fixed once made), the
  // next frames of this length only move positions.
  steady_ = std::all_of(audios_.begin(), audios_.end(), [](const auto& a) {
    return a->paused_ || (!a->stopping_ && !(a->currentVolume < a->volume) && a->loop && a->clip && a->clip->length > 0);
  });
  steadyDt_ = dt;
}

void SoundManager::OnSingleSceneLoaded() {
  Touch();
  for (auto& a : audios_)
    if (!a->persist) Stop(*a, 0);
  Update(0);
}
