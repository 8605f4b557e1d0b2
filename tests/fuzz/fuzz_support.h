#pragma once
// What every fuzz target shares: one engine for the whole run, logs silenced, and a failure that
// stops the run with the input kept.
#include <cstdio>
#include <cstdlib>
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

// A broken promise of the code under test: abort so libFuzzer keeps the input as a crash.
inline void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace fuzz
