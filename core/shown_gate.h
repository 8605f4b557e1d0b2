#pragma once
// A group of show/hide calls asked every frame: a pass that found every object already as its
// inputs asked finds the same again while those inputs are the same and no object's active flag
// or place changed since, so that pass is skipped. Only the show/hide calls (and what they alone
// decide) may sit in a gated pass.
#include <cstdint>

#include "engine/game_object.h"

class ShownGate {
 public:
  // Runs `pass` unless the last pass under the same `inputs` changed nothing and no object's
  // active flag or place moved since.
  template <typename Pass> void Run(std::uint32_t inputs, Pass&& pass) {
    if (Quiet(inputs)) return;
    const std::uint64_t before = engine::ActivityGeneration();
    pass();
    inputs_ = inputs;
    // A pass that switched something is run again next time: a switch's hooks may move others.
    quietAt_ = engine::ActivityGeneration() == before ? before : 0;
  }
  // Run(inputs, ...) would skip its pass. Asked before building a pass that captures much, so a
  // quiet frame builds nothing.
  bool Quiet(std::uint32_t inputs) const { return engine::ActivityGeneration() == quietAt_ && inputs == inputs_; }
  // The next Run runs its pass.
  void Forget() { quietAt_ = 0; }

 private:
  std::uint32_t inputs_ = 0;
  std::uint64_t quietAt_ = 0;  // 0: no quiet pass known (the generation starts above 0)
};
