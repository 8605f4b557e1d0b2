/*
 * Stores timeline assets and runs a clock over them that raises signals as their times are passed.
 * Update feeds the frame length to Advance, which moves time_, raises the signals in the interval
 * just crossed and applies the wrap mode at the end. graphLive_ separates a paused run, which
 * continues where it was, from a stopped one, which starts again at initialTime. Handlers run in
 * the middle of these calls and may stop, swap or destroy the director, so state is set before
 * events are raised.
 */
#include "engine/timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

namespace {
constexpr double kEps = 1e-6;  // frames of 1/60 s summed to the end reach it
}

// ---- asset ----

int TimelineAsset::AddTrack(std::string trackName, TrackKind kind, int parentGroup) {
  TrackAsset t;
  t.name = std::move(trackName);
  t.kind = kind;
  // An index that is not an existing track becomes -1. A parent given here therefore precedes its
  // child, so the walk up in IsMutedInHierarchy ends.
  t.parent = parentGroup >= 0 && parentGroup < static_cast<int>(tracks_.size()) ? parentGroup : -1;
  tracks_.push_back(std::move(t));
  return static_cast<int>(tracks_.size()) - 1;
}

TimelineAsset& TimelineAsset::AddSignal(double time, std::string signalName) {
  TimelineSignal s{time, std::move(signalName)};
  // Inserts after signals of equal time, so the list stays sorted and ties are raised in the order
  // they were added.
  auto at = std::upper_bound(signals_.begin(), signals_.end(), s.time,
                             [](double t, const TimelineSignal& x) { return t < x.time; });
  signals_.insert(at, std::move(s));
  return *this;
}

// The first match wins. The pointer leads into the track vector, so a later AddTrack can
// invalidate it.
TrackAsset* TimelineAsset::FindTrack(std::string_view trackName) {
  for (auto& t : tracks_)
    if (t.name == trackName) return &t;
  return nullptr;
}

const TrackAsset* TimelineAsset::FindTrack(std::string_view trackName) const {
  for (const auto& t : tracks_)
    if (t.name == trackName) return &t;
  return nullptr;
}

TrackAsset* TimelineAsset::GetParentGroup(const TrackAsset& track) {
  return track.parent >= 0 ? &tracks_[static_cast<std::size_t>(track.parent)] : nullptr;
}

bool TimelineAsset::IsMutedInHierarchy(const TrackAsset& track) const {
  for (const TrackAsset* t = &track; t; t = t->parent >= 0 ? &tracks_[static_cast<std::size_t>(t->parent)] : nullptr)
    if (t->muted) return true;
  return false;
}

// ---- director ----

void PlayableDirector::SetPlayableAsset(TimelineAssetPtr asset) {
  // Stopped before the swap, so `stopped` handlers still see the old asset.
  if (graphLive_) Stop();
  asset_ = std::move(asset);
}

void PlayableDirector::Play() {
  if (!asset_) {
    Log::Warning("[Timeline] {}: no timeline to play", gameObject().name());
    return;
  }
  if (state_ == PlayState::Playing) return;
  // Only a run that was stopped or not yet started is rewound; a paused one continues from time_.
  if (!graphLive_) {
    time_ = initialTime;
    fresh_ = true;
  }
  graphLive_ = true;
  state_ = PlayState::Playing;
  played.Invoke(*this);
}

void PlayableDirector::Play(TimelineAssetPtr asset) {
  // Passing the current asset resumes a paused run, while a different one stops it and starts
  // over.
  if (asset != asset_) SetPlayableAsset(std::move(asset));
  Play();
}

void PlayableDirector::Pause() {
  if (state_ != PlayState::Playing) return;
  state_ = PlayState::Paused;
  paused.Invoke(*this);
}

void PlayableDirector::Resume() {
  if (graphLive_ && state_ == PlayState::Paused) {
    state_ = PlayState::Playing;
    played.Invoke(*this);
  }
}

void PlayableDirector::Stop() {
  const bool wasLive = graphLive_;
  // Cleared before the event, so a handler that calls Stop again does not raise `stopped` twice.
  graphLive_ = false;
  state_ = PlayState::Paused;
  time_ = initialTime;
  fresh_ = false;
  if (wasLive) stopped.Invoke(*this);
}

void PlayableDirector::Advance(double seconds) {
  if (state_ != PlayState::Playing || !asset_ || seconds < 0) return;
  TimelineAssetPtr asset = asset_;  // a handler may swap it
  auto token = Token();
  const double len = asset->duration;
  // Signals at the start time itself would fail the strict lower bound below, so a fresh run
  // begins 1e-5 earlier. Even Advance(0) then raises them.
  double from = fresh_ ? time_ - 10 * kEps : time_;
  fresh_ = false;
  double to = time_ + seconds;
  auto raiseUpTo = [&](double a, double b) {
    for (const auto& s : asset->signals()) {
      // Both bounds are shifted by the same tolerance, so adjoining intervals neither miss nor
      // repeat a signal: after a step from 1.0 to 1.5, one at 1.5000005 is raised now and skipped
      // next time.
      if (s.time > a + kEps && s.time <= b + kEps) {
        signal.Invoke(s.name);
        // The token is tested first, because the members must not be read once a handler has
        // destroyed the director.
        if (!token->alive || asset_ != asset || state_ != PlayState::Playing) return false;
      }
    }
    return true;
  };
  if (to + kEps < len) {
    // Set before raising, so handlers read the new time and a Stop or SetTime made by them is not
    // overwritten.
    time_ = to;
    raiseUpTo(from, to);
    return;
  }
  switch (extrapolationMode) {
    case DirectorWrapMode::Hold:
      // The state stays Playing at the end; later calls cover an empty interval and raise nothing.
      time_ = len;
      raiseUpTo(from, len);
      return;
    case DirectorWrapMode::None:
      time_ = len;
      // A handler that pauses at the end leaves the director there instead of stopping it.
      if (!raiseUpTo(from, len)) return;
      ReachEnd();
      return;
    case DirectorWrapMode::Loop:
      // Without a length, `to` would not shrink and the loop below would not end.
      if (len <= 0) {
        time_ = 0;
        return;
      }
      // Every pass crossed raises its signals again.
      while (to + kEps >= len) {
        if (!raiseUpTo(from, len)) return;
        // With length 2, going from 1.5 by 3 seconds gives 4.5, then 2.5, then 0.5: two ends are
        // crossed and time_ becomes 0.5. The maximum absorbs a slightly negative rest when the end
        // was reached only within the tolerance.
        to = std::max(0.0, to - len);
        from = -10 * kEps;
      }
      time_ = to;
      raiseUpTo(from, to);
      return;
  }
}

void PlayableDirector::ReachEnd() { Stop(); }

// Names are not checked against the asset, and bindings stay when the asset is swapped. A null
// target keeps its entry.
void PlayableDirector::SetGenericBinding(std::string_view trackName, Object* target) {
  for (auto& b : bindings_)
    if (b.track == trackName) {
      b.target = target;
      return;
    }
  bindings_.push_back({std::string(trackName), Ref<Object>(target)});
}

Object* PlayableDirector::GetGenericBinding(std::string_view trackName) const {
  for (const auto& b : bindings_)
    if (b.track == trackName) return b.target.Get();
  return nullptr;
}

void PlayableDirector::ClearGenericBinding(std::string_view trackName) {
  std::erase_if(bindings_, [&](const Binding& b) { return b.track == trackName; });
}

// The track belongs to the shared asset, so muting it affects other directors that play the same
// asset.
TrackAsset* PlayableDirector::GetTrack(std::string_view trackName) const {
  return asset_ ? asset_->FindTrack(trackName) : nullptr;
}

void PlayableDirector::OnEnable() {
  if (playOnAwake && asset_) Play();
}

// Stopping here makes the next enable start from initialTime instead of continuing.
void PlayableDirector::OnDisable() { Stop(); }

void PlayableDirector::Update() {
  if (timeUpdateMode == DirectorUpdateMode::Manual) return;
  const TimeState& t = Engine::Current().time();
  Advance(timeUpdateMode == DirectorUpdateMode::UnscaledGameTime ? t.unscaledDeltaTime : t.deltaTime);
}

}  // namespace engine
