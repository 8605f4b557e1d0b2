// Saving and loading a large late-game player state (four times the size the game's saves had when
// this was first measured), each beside its floor:
//   BM_SaveGame   (serialise + the backup rename + the atomic write)  vs  BM_WriteBytesFloor (one
//                 write, one fsync and one rename of the same bytes); BM_WriteBytesAtomicWithFolderSync
//                 shows the general atomic write, which syncs the folder as well;
//   BM_SaveAgainstFloor  a save and the floor's write of its bytes taken in turn, each timed, so
//                 both meet the same disk (a shared disk's fsync varies far more between runs than
//                 the save differs from its floor): the ratio of their total wall times, and the
//                 median of the pairs' ratios;
//   BM_SaveWriteAgainstFloor  the save's own atomic write of the same bytes against the floor, in
//                 turn: the write's share of a save's time over its floor;
//   BM_FolderSyncCost  the save's write with the folder's sync after the rename and without it,
//                 in turn: what that sync costs a save;
//   BM_LoadState  (read the file + build the state)                   vs  BM_ParseFloor (parsing the
//                 same text into the JSON object model alone); BM_LoadAgainstParse takes the two in
//                 turn, as BM_SaveAgainstFloor does.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/game_state.h"
#include "core/save_file_format.h"
#include "core/save_manager.h"
#include "engine/engine.h"
#include "engine/files.h"

namespace {

// Many levels, maps and years of play: long lists everywhere the game appends, `scale` times the
// lists first measured (111.8 KB of save text at scale 1).
constexpr int kScale = 4;
void FillLateGame(GameState& s, int scale = kScale) {
  s.Init("2.4.1");
  s.Progress = 480;
  s.Map = 9;
  s.TotalPlayedTime = 3.6e6;
  s.TotalMoneyEarned = 4.5e27;
  s.GetUserProperty()->Money = 1.234567890123e25;
  for (int i = 0; i < 26; ++i) s.GetUserProperty()->TutorialViewed.push_back(static_cast<TutorialStates>(i));
  for (int i = 0; i < 300 * scale; ++i) {
    s.ClaimVipTicket(i);
    s.ClaimFreeTicket(i);
    s.ClaimVipTicketEvent(i);
    s.ClaimFreeTicketEvent(i);
    s.EarningSpeedUpConstant(i % 7);
    s.EarningSpeedUpPercent(i % 5);
    s.AddHPPlayer(i);
    s.AddDamagePlayer(i);
    s.AddDecreasePercentSpeed(0.01f * static_cast<float>(i));
  }
  for (int c = 1; c <= 3; ++c)
    for (const char* g : {"Power", "Weight"}) s.UpdateTask("C" + std::to_string(c), g, 99, 12);
  for (int i = 0; i < 200 * scale; ++i) s.Purchasing(static_cast<IAPItem>(1 + i % 20), "receipt-" + std::string(120, 'r'));
  for (int i = 0; i < 80 * scale; ++i) s.AddNewEquipmentItem(i, 10 + i % 5, 0.05f * static_cast<float>(i % 9), 0.013f * static_cast<float>(i % 7));
  for (int i = 0; i < 9; ++i) s.AddNewOutfitItem(i, "Outfit " + std::to_string(i), "Sprites/Outfit/" + std::to_string(i));
  for (int i = 0; i < 150 * scale; ++i) {
    s.Submain.Purchased(i);
    s.Submain.Update("Node" + std::to_string(i), i % 4);
    s.AddNewModel("Skin_" + std::to_string(i));
    s.CompletedDailyMissionID.push_back("mission_" + std::to_string(i));
    s.DaysReceiveReward.push_back(i);
    s.CountFTUEStep_4.push_back(i);
  }
  for (int i = 0; i < 15; ++i) s.FinishedNewTutorial.emplace_back(ToString(static_cast<NewTutorialName>(i)));
  s.LastPlayTime = DateTime::UtcNow();
  s.CurrentPlayingGameDate = DateTime::Now();
}

struct Folder {
  Folder() {
    char tmpl[] = "/tmp/bench_save_XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

engine::EngineOptions Options(const std::string& dir) {
  engine::EngineOptions o;
  o.dataDir = dir;
  return o;
}

// A data folder with the engine over it, a late-game state and its save text at "game-save.json"'s path.
struct LateSave {
  Folder folder;
  engine::Engine engine{Options(folder.path)};
  GameState state;
  std::string text;
  std::string path = folder.path + "/game-save.json";
  LateSave() {
    FillLateGame(state);
    text = SaveFileFormat::Write(state);
  }
};

// The floor of a save: one open, one write, one fsync and one rename of the bytes.
void WriteFloor(const std::string& tmp, const std::string& path, const std::string& text) {
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  benchmark::DoNotOptimize(::write(fd, text.data(), text.size()));
  ::fsync(fd);
  ::close(fd);
  std::rename(tmp.c_str(), path.c_str());
}

void BM_SaveGame(benchmark::State& st) {
  Folder folder;
  engine::Engine engine(Options(folder.path));
  SaveManager* manager = SaveManager::Instance();
  FillLateGame(*manager->LoadGame());
  for (auto _ : st) benchmark::DoNotOptimize(manager->SaveGame());
  st.counters["bytes"] = static_cast<double>(engine::files::ReadFile(SaveManager::SavePath())->size());
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMicrosecond);

void BM_WriteBytesFloor(benchmark::State& st) {
  LateSave save;
  for (auto _ : st) WriteFloor(save.path + ".tmp", save.path, save.text);
  st.counters["bytes"] = static_cast<double>(save.text.size());
}
BENCHMARK(BM_WriteBytesFloor)->Unit(benchmark::kMicrosecond);

// Times `work` and `floor` in turn, each iteration one pair, so both meet the machine in the same
// state, and reports `<name>_us`, `floor_us`, `over_us` (what the work adds), `ratio` (of the
// total times) and `median_ratio` (of the pairs, which one stall of the disk does not move).
// Which goes first swaps every pair: the one that follows meets the other's journal commit and
// cold caches, and neither may always be the one that pays them.
// `before`, untimed, runs ahead of each pair.
template <typename Work, typename Floor, typename Before = void (*)()>
void TimePaired(benchmark::State& st, const char* name, Work work, Floor floor, Before before = [] {}) {
  using Clock = std::chrono::steady_clock;
  using Us = std::chrono::duration<double, std::micro>;
  Us workTotal{}, floorTotal{};
  std::vector<double> ratios;
  bool workFirst = true;
  for (auto _ : st) {
    st.PauseTiming();
    before();
    st.ResumeTiming();
    const auto t0 = Clock::now();
    workFirst ? work() : floor();
    const auto t1 = Clock::now();
    workFirst ? floor() : work();
    const auto t2 = Clock::now();
    const Us w = workFirst ? t1 - t0 : t2 - t1;
    const Us f = workFirst ? t2 - t1 : t1 - t0;
    workTotal += w;
    floorTotal += f;
    if (f.count() > 0) ratios.push_back(w / f);
    workFirst = !workFirst;
  }
  const auto n = static_cast<double>(st.iterations());
  st.counters[std::string(name) + "_us"] = workTotal.count() / n;
  st.counters["floor_us"] = floorTotal.count() / n;
  st.counters["over_us"] = (workTotal - floorTotal).count() / n;
  st.counters["ratio"] = floorTotal.count() > 0 ? workTotal / floorTotal : 0;
  if (!ratios.empty()) {
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2), ratios.end());
    st.counters["median_ratio"] = ratios[ratios.size() / 2];
  }
}

// Argument 0: the same state each save, as between two saves where only a few values moved; 1:
// every long list changed before each save (none of the last save's list texts can serve).
void BM_SaveAgainstFloor(benchmark::State& st) {
  Folder folder;
  engine::Engine engine(Options(folder.path));
  SaveManager* manager = SaveManager::Instance();
  GameState& state = *manager->LoadGame();
  FillLateGame(state);
  manager->SaveGame();  // the first save of a run also keeps the backup
  std::string text = SaveFileFormat::Write(state);  // the bytes the next save writes
  const std::string floorPath = folder.path + "/floor.json";
  const std::string floorTmp = floorPath + ".tmp";
  const bool changeLists = st.range(0) != 0;
  int round = 0;
  TimePaired(
      st, "save", [&] { benchmark::DoNotOptimize(manager->SaveGame()); },
      [&] { WriteFloor(floorTmp, floorPath, text); },
      [&] {
        if (!changeLists) return;
        const int v = ++round % 10;
        for (auto* list : {&state.VipTicketsClaimed, &state.FreeTicketsClaimed, &state.VipTicketsEventClaimed,
                           &state.FreeTicketsEventClaimed, &state.EarningSpeedConstantModifies,
                           &state.EarningSpeedPercentModifies, &state.lsBonusHPs, &state.lsBonusDamages,
                           &state.DaysReceiveReward, &state.CountFTUEStep_4})
          list->front() = v;
        state.lsPercentDecreaseSpeeds.front() = static_cast<float>(v);
        state.Purchasings.front().Receipt.back() = static_cast<char>('0' + v);
        state.EquipmentItems.front().CurrentLevel = 10 + v;
        state.lsSkinModels.front().back() = static_cast<char>('0' + v);
        state.CompletedDailyMissionID.front().back() = static_cast<char>('0' + v);
        // The floor writes the same new bytes: a disk may well store a repeated block for less.
        text = SaveFileFormat::Write(state);
      });
}
BENCHMARK(BM_SaveAgainstFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The save's own write of the bytes (`WriteFileAtomic` as the save calls it: a fresh temporary,
// the file's sync, the rename, the folder's sync) and the floor's, in turn: what of a save's time
// over its floor is the write's rather than the text's.
void BM_SaveWriteAgainstFloor(benchmark::State& st) {
  LateSave save;
  const std::string floorPath = save.folder.path + "/floor.json";
  TimePaired(
      st, "write", [&] { benchmark::DoNotOptimize(engine::files::WriteFileAtomic(save.path, save.text)); },
      [&] { WriteFloor(floorPath + ".tmp", floorPath, save.text); });
}
BENCHMARK(BM_SaveWriteAgainstFloor)->Unit(benchmark::kMicrosecond);

// What the folder's sync after the rename costs a save: the save's write with it and without it,
// in turn (`over_us` is the sync's cost).
void BM_FolderSyncCost(benchmark::State& st) {
  LateSave save;
  TimePaired(
      st, "synced", [&] { benchmark::DoNotOptimize(engine::files::WriteFileAtomic(save.path, save.text)); },
      [&] { benchmark::DoNotOptimize(engine::files::WriteFileAtomic(save.path, save.text, false)); });
}
BENCHMARK(BM_FolderSyncCost)->Unit(benchmark::kMicrosecond);

void BM_WriteBytesAtomicWithFolderSync(benchmark::State& st) {
  LateSave save;
  for (auto _ : st) benchmark::DoNotOptimize(engine::files::WriteFileAtomic(save.path, save.text));
}
BENCHMARK(BM_WriteBytesAtomicWithFolderSync)->Unit(benchmark::kMicrosecond);

void BM_SerialiseOnly(benchmark::State& st) {
  engine::Engine engine;
  GameState state;
  FillLateGame(state);
  for (auto _ : st) benchmark::DoNotOptimize(SaveFileFormat::Write(state));
}
BENCHMARK(BM_SerialiseOnly)->Unit(benchmark::kMicrosecond);

void BM_LoadState(benchmark::State& st) {
  LateSave save;
  engine::files::WriteFileAtomic(save.path, save.text);
  for (auto _ : st) {
    const auto text = engine::files::ReadFile(save.path);
    benchmark::DoNotOptimize(SaveFileFormat::Read(*text));
  }
}
BENCHMARK(BM_LoadState)->Unit(benchmark::kMicrosecond);

void BM_ParseFloor(benchmark::State& st) {
  engine::Engine engine;
  GameState state;
  FillLateGame(state);
  const std::string text = SaveFileFormat::Write(state);
  for (auto _ : st) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
}
BENCHMARK(BM_ParseFloor)->Unit(benchmark::kMicrosecond);

// A load (read the file, build the state) and the parse of the same text alone, in turn.
void BM_LoadAgainstParse(benchmark::State& st) {
  LateSave save;
  engine::files::WriteFileAtomic(save.path, save.text);
  TimePaired(
      st, "load",
      [&] {
        const auto read = engine::files::ReadFile(save.path);
        benchmark::DoNotOptimize(SaveFileFormat::Read(*read));
      },
      [&] { benchmark::DoNotOptimize(nlohmann::ordered_json::parse(save.text)); });
}
BENCHMARK(BM_LoadAgainstParse)->Unit(benchmark::kMicrosecond);

}  // namespace
