#pragma once
// On the training virtual camera: the dolly tracks, of which one is shown and used.
#include <vector>

#include "engine/camera.h"
#include "engine/ref.h"

class DollyTrackHandler : public engine::Component {
 public:
  std::vector<engine::Ref<engine::CameraPath>> dollyTracks;

  // Hides the tracks before `index`, shows and returns the one at it; later ones are left alone.
  // An index outside the list hides them all and returns the first (or nullptr).
  engine::CameraPath* ActiveDollyTrack(int index);
};
