// One engine frame with 1,000 updating components and 1,000 routines waiting on time, against
// a bare loop that makes the same 1,000 virtual update calls. The engine should cost at most
// twice the bare loop (docs/performance.md).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/engine.h"

namespace {

constexpr int kComponents = 1000;

struct Ticking : engine::Component {
  long count = 0;
  void Update() override { ++count; }
  engine::Routine Sleep() { co_await engine::WaitSeconds{1e9}; }
};

// The bare loop's own base: same shape of call, no engine.
struct Updatable {
  virtual ~Updatable() = default;
  virtual void Update() = 0;
};
struct BareTicking : Updatable {
  long count = 0;
  void Update() override { ++count; }
};
// A second implementation keeps the compiler from guessing the target and inlining the call:
// the engine's calls are true virtual calls, so the bare loop's must be too.
struct BareIdle : Updatable {
  void Update() override {}
};

void BM_EngineFrame(benchmark::State& state) {
  engine::Engine e;
  std::vector<Ticking*> all;
  for (int i = 0; i < kComponents; ++i) {
    auto* go = engine::GameObject::Create("c" + std::to_string(i));
    auto* t = go->AddComponent<Ticking>();
    t->StartRoutine(t->Sleep());
    all.push_back(t);
  }
  e.Step(1.0 / 60);  // the starts
  for (auto _ : state) e.Step(1.0 / 60);
  benchmark::DoNotOptimize(all.front()->count);
  if (e.routines().RunningCount() != kComponents) state.SkipWithError("routines ended early");
  state.counters["updates/frame"] = kComponents;
}
BENCHMARK(BM_EngineFrame);

void BM_BareUpdateLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<Updatable>> all;
  for (int i = 0; i < kComponents; ++i) all.push_back(std::make_unique<BareTicking>());
  all.push_back(std::make_unique<BareIdle>());
  all.back()->Update();
  all.pop_back();
  std::vector<Updatable*> list;
  for (auto& u : all) list.push_back(u.get());
  for (auto _ : state) {
    benchmark::DoNotOptimize(list.data());
    for (Updatable* u : list) u->Update();
    benchmark::ClobberMemory();
  }
  state.counters["updates/frame"] = kComponents;
}
BENCHMARK(BM_BareUpdateLoop);

}  // namespace
