// The flying money icons and the cat's follow move, alone in an engine:
// - BM_FlyingIcons: icons flying under a canvas by their anchored position for 1 s, one started
//   every 11 frames from a pool and given back when it lands, as the late room's payouts do
//   (about five in the air each frame); /0 makes a new move per flight, /1 makes each icon's
//   ended move again in place (DOAnchorPosAgain), as the game's pools do;
// - BM_FollowMove/0: a kill by target and a new 0.2 s move every frame (the cat's screen icon
//   before), /1 the same through DOMoveAgain, which restarts the kept move in place; both among
//   the flights' tweens.
#include <benchmark/benchmark.h>

#include <unordered_map>
#include <vector>

#include "engine/engine.h"
#include "engine/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/tween_ui.h"

namespace {

constexpr int kFramesBetweenFlights = 11;

struct Flights {
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  std::vector<engine::GameObject*> pool;
  long frame = 0, landed = 0;
  // With reuse, each icon's move is made again once it has ended (DOAnchorPosAgain), as the game's
  // pools do; without, every flight makes a new move and callback.
  bool reuse = false;
  std::unordered_map<engine::GameObject*, engine::TweenPtr> kept;

  explicit Flights(bool reuseMoves = false) : reuse(reuseMoves) {
    canvas->AddComponent<engine::Canvas>();
    engine::RectOf(*canvas);
    for (int i = 0; i < 8; ++i) {
      auto* icon = engine::GameObject::Create("Icon", canvas);
      engine::RectOf(*icon);
      icon->SetActive(false);
      pool.push_back(icon);
    }
  }
  void Frame() {
    if (frame++ % kFramesBetweenFlights != 0 || pool.empty()) return;
    engine::GameObject* icon = pool.back();
    pool.pop_back();
    engine::RectTransform& rect = engine::RectOf(*icon);
    rect.SetAnchoredPosition({-120, -300});
    icon->SetActive(true);
    engine::Ref<engine::GameObject> flying(icon);
    auto land = [this, flying] {
      if (engine::GameObject* go = flying.Get()) {
        go->SetActive(false);
        pool.push_back(go);
      }
      ++landed;
    };
    if (!reuse) {
      engine::DOAnchorPos(rect, {310, 520}, 1.0f)->OnComplete(land);
      return;
    }
    engine::TweenPtr& move = kept[icon];
    if (!engine::DOAnchorPosAgain(move, rect, {310, 520}, 1.0f)) move->OnComplete(land);
  }
};

void BM_FlyingIcons(benchmark::State& state) {
  engine::Engine e;
  Flights flights(state.range(0) == 1);
  for (int i = 0; i < 120; ++i) {  // into the steady state
    flights.Frame();
    e.Step(1.0 / 60);
  }
  for (auto _ : state) {
    flights.Frame();
    e.Step(1.0 / 60);
  }
  if (flights.landed == 0) state.SkipWithError("no icon landed");
  state.counters["tweens"] = engine::Tweens::TotalActiveTweens();
}
BENCHMARK(BM_FlyingIcons)->Arg(0)->Arg(1);

void BM_FollowMove(benchmark::State& state) {
  const bool again = state.range(0) == 1;
  engine::Engine e;
  Flights flights;
  auto* follower = engine::GameObject::Create("CatIcon");
  engine::TweenPtr kept;
  float x = 0;
  auto follow = [&] {
    x += 1.5f;
    const engine::Vec3 to{x, 200 - x, 0};
    if (again) {
      engine::DOMoveAgain(kept, follower->transform(), to, 0.2f);
    } else {
      engine::DOKill(follower->transform());
      engine::DOMove(follower->transform(), to, 0.2f);
    }
  };
  for (int i = 0; i < 120; ++i) {
    flights.Frame();
    e.Step(1.0 / 60);
    follow();
  }
  for (auto _ : state) {
    flights.Frame();
    e.Step(1.0 / 60);
    follow();
  }
  benchmark::DoNotOptimize(follower->transform().position());
}
BENCHMARK(BM_FollowMove)->Arg(0)->Arg(1);

}  // namespace
