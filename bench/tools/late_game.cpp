// Helper for the measurement scripts beside it (not a benchmark):
//   late_game save DIR [PURCHASES]      writes the late-game save into DIR
//   late_game frames fresh|late N       boots the room (fresh or late game) and runs N idle frames
// The frames run inside cavolta_measured_frames, so an instruction counter can count them alone
// (callgrind --toggle-collect=cavolta_measured_frames).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/late_game_state.h"

extern "C" [[gnu::noinline]] void cavolta_measured_frames(engine::Engine* e, long frames) {
  for (long i = 0; i < frames; ++i) e->Step(1.0 / 60);
}

int main(int argc, char** argv) {
  const std::string verb = argc > 1 ? argv[1] : "";
  if (verb == "save" && argc >= 3) {
    const int purchases = argc > 3 ? std::atoi(argv[3]) : bench::kLateGamePurchases;
    if (!bench::WriteLateGameSave(argv[2], purchases)) {
      std::fprintf(stderr, "late_game: the late-game save could not be written\n");
      return 1;
    }
    return 0;
  }
  if (verb == "frames" && argc >= 4) {
    const std::string kind = argv[2];
    const long frames = std::atol(argv[3]);
    const std::string dir = std::filesystem::temp_directory_path().string() + "/cavolta_late_game_frames";
    if (kind == "late") {
      if (!bench::WriteLateGameSave(dir)) return 1;
    } else {
      std::filesystem::remove_all(dir);
      engine::files::EnsureDirectory(dir);
    }
    bench::BootedGame game(dir);
    if (!game.room) return 1;
    cavolta_measured_frames(game.engine.get(), frames);
    std::printf("%s: %ld frames, room %s, level %d, map %d, %zu purchase records, %zu equipment items\n", kind.c_str(), frames, GameRoomManager::Instance()->SceneLoaded().c_str(),
                GameManager::CurrentState()->Progress, GameManager::CurrentState()->Map,
                GameManager::CurrentState()->Purchasings.size(), GameManager::CurrentState()->EquipmentItems.size());
    return 0;
  }
  std::fprintf(stderr, "usage: late_game save DIR [PURCHASES] | late_game frames fresh|late N\n");
  return 2;
}
