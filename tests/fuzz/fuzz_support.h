#pragma once
// What every fuzz target shares: one engine for the whole run, logs silenced, and a failure that
// stops the run with the input kept.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/log.h"

namespace fuzz {

// The engine the game's code reaches through Engine::Current(); built once per process.
inline engine::Engine& SharedEngine(const std::string& dataDir = {}) {
  static engine::Engine* e = [&] {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    engine::EngineOptions o;
    o.dataDir = dataDir;
    return new engine::Engine(o);
  }();
  return *e;
}

// A folder of this process's own, emptied for each input; on tmpfs where there is one, since
// every write of the game's files is synced, which a disk makes slow.
inline std::string ScratchFolder(const std::string& tag) {
  static const std::filesystem::path base =
      std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  const std::string dir = base / ("cavolta_fuzz_" + tag + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// A broken promise of the code under test: abort so libFuzzer keeps the input as a crash.
inline void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace fuzz
