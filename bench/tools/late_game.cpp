// Helper for the measurement scripts beside it (not a benchmark):
//   late_game save DIR [PURCHASES]      writes the late-game save into DIR
//   late_game opening DIR               plays a fresh game's opening in DIR and saves it
//   late_game frames fresh|fight|late|level N
//                                       boots the room and runs N frames: the fresh player back in
//                                       the idle room after the opening, the opening's first fight
//                                       on a new data folder, the late game, or the last-level
//                                       player (the late game without its equipment)
// The frames run inside cavolta_measured_frames, so an instruction counter can count them alone
// (callgrind --toggle-collect=cavolta_measured_frames).
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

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
  if (verb == "opening" && argc >= 3) {
    if (!bench::WriteOpeningPlayedSave(argv[2])) {
      std::fprintf(stderr, "late_game: the opening could not be played through\n");
      return 1;
    }
    return 0;
  }
  if (verb == "frames" && argc >= 4) {
    const std::string kind = argv[2];
    const long frames = std::atol(argv[3]);
    // One folder per run, so measurements run side by side do not share a save.
    const std::string dir =
        std::filesystem::temp_directory_path().string() + "/cavolta_late_game_frames_" + std::to_string(::getpid());
    const bench::Player player = kind == "late"    ? bench::Player::Late
                                 : kind == "fight" ? bench::Player::OpeningFight
                                 : kind == "level" ? bench::Player::LastLevel
                                                   : bench::Player::Fresh;
    if (kind != "late" && kind != "fight" && kind != "fresh" && kind != "level") return 2;
    int status = 1;
    if (bench::PrepareFolder(player, dir)) {
      bench::BootedGame game(dir);
      if (game.room) {
        cavolta_measured_frames(game.engine.get(), frames);
        const GameState& state = *GameManager::CurrentState();
        std::printf("%s: %ld frames, room %s, level %d, map %d, %zu purchase records, %zu equipment items, %zu tutorials done\n",
                    kind.c_str(), frames, GameRoomManager::Instance()->SceneLoaded().c_str(), state.Progress, state.Map,
                    state.Purchasings.size(), state.EquipmentItems.size(), state.FinishedNewTutorial.size());
        status = 0;
      }
    }
    std::filesystem::remove_all(dir);
    return status;
  }
  std::fprintf(stderr, "usage: late_game save DIR [PURCHASES] | late_game opening DIR | late_game frames fresh|fight|late|level N\n");
  return 2;
}
