#pragma once
// Timelines: an asset of named tracks with a duration, played by a director component.
//
// Nothing is animated; the director keeps time, bindings and mute flags, raises the asset's
// signals when their time is passed, and says when it stops.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ref.h"

namespace engine {

enum class TrackKind { Animation, Activation, Audio, Signal, Control, Cinemachine, Group };

struct TrackAsset {
  std::string name;  // the output's stream name
  TrackKind kind = TrackKind::Animation;
  bool muted = false;
  int parent = -1;  // index of the group track holding this one
};

struct TimelineSignal {
  double time = 0;
  std::string name;
};

class TimelineAsset {
 public:
  TimelineAsset() = default;
  explicit TimelineAsset(std::string name, double duration = 0) : name(std::move(name)), duration(duration) {}
  static std::shared_ptr<TimelineAsset> Create(std::string name, double duration) {
    return std::make_shared<TimelineAsset>(std::move(name), duration);
  }

  std::string name;
  double duration = 0;

  // Returns the new track's index.
  int AddTrack(std::string trackName, TrackKind kind = TrackKind::Animation, int parentGroup = -1);
  TimelineAsset& AddSignal(double time, std::string signalName);
  std::vector<TrackAsset>& tracks() { return tracks_; }
  const std::vector<TrackAsset>& tracks() const { return tracks_; }
  TrackAsset* FindTrack(std::string_view trackName);
  const TrackAsset* FindTrack(std::string_view trackName) const;
  TrackAsset* GetParentGroup(const TrackAsset& track);
  // Muted itself or through one of its groups.
  bool IsMutedInHierarchy(const TrackAsset& track) const;
  const std::vector<TimelineSignal>& signals() const { return signals_; }

 private:
  std::vector<TrackAsset> tracks_;
  std::vector<TimelineSignal> signals_;
};

using TimelineAssetPtr = std::shared_ptr<TimelineAsset>;

enum class DirectorWrapMode { Hold, Loop, None };
enum class DirectorUpdateMode { GameTime, UnscaledGameTime, Manual };
enum class PlayState { Paused, Playing };

class PlayableDirector : public Component {
 public:
  void SetPlayableAsset(TimelineAssetPtr asset);
  const TimelineAssetPtr& playableAsset() const { return asset_; }

  bool playOnAwake = true;  // plays each time the director is enabled
  DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
  DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;
  double initialTime = 0;

  double duration() const { return asset_ ? asset_->duration : 0; }
  double time() const { return time_; }
  void SetTime(double t) { time_ = t < 0 ? 0 : t; }
  PlayState state() const { return state_; }
  bool isPlaying() const { return state_ == PlayState::Playing; }

  // Plays from the current time (initialTime after a stop); nothing without an asset.
  void Play();
  void Play(TimelineAssetPtr asset);
  void Pause();
  void Resume();
  // Back to initialTime; raises `stopped` when it was playing or paused.
  void Stop();
  // Applies the current time: raises nothing here; kept for callers that rebuild and evaluate.
  void Evaluate() {}
  void RebuildGraph() {}
  // Advances the time by hand (timeUpdateMode Manual, or tests).
  void Advance(double seconds);

  // Bindings by track (output) name; a binding to a destroyed object reads as none.
  void SetGenericBinding(std::string_view trackName, Object* target);
  Object* GetGenericBinding(std::string_view trackName) const;
  void ClearGenericBinding(std::string_view trackName);
  template <typename T>
  T* GetBinding(std::string_view trackName) const {
    return dynamic_cast<T*>(GetGenericBinding(trackName));
  }
  // The asset's track by name (mute through it); nullptr without one.
  TrackAsset* GetTrack(std::string_view trackName) const;

  Event<PlayableDirector&> played;
  Event<PlayableDirector&> paused;
  Event<PlayableDirector&> stopped;
  Event<const std::string&> signal;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Binding {
    std::string track;
    Ref<Object> target;
  };
  void ReachEnd();

  TimelineAssetPtr asset_;
  std::vector<Binding> bindings_;
  double time_ = 0;
  PlayState state_ = PlayState::Paused;
  bool graphLive_ = false;  // played and not stopped since
  bool fresh_ = false;      // signals at the start time are still due
};

}  // namespace engine
