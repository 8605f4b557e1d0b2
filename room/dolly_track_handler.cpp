/*
 * Hides the dolly tracks it passes until it reaches the requested one; null slots are skipped,
 * even one at the index itself.
 */
#include "room/dolly_track_handler.h"

engine::CameraPath* DollyTrackHandler::ActiveDollyTrack(int index) {
  for (std::size_t i = 0; i < dollyTracks.size(); ++i) {
    engine::CameraPath* track = dollyTracks[i].Get();
    if (!track) continue;
    if (static_cast<int>(i) == index) {
      track->gameObject().SetActive(true);
      return track;
    }
    track->gameObject().SetActive(false);
  }
  return dollyTracks.empty() ? nullptr : dollyTracks.front().Get();
}
