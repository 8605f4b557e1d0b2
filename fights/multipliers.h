#pragma once
// An "x{0}" multiplier badge that grows in when shown and shrinks out when hidden.
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

enum class MultiplierType { MONEY = 0 };

class Multipliers : public engine::Component {
 public:
  engine::Ref<engine::GameObject> root;
  engine::Ref<engine::Text> txtMultiplier;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  MultiplierType Type = MultiplierType::MONEY;

  void Show(int multiplier);
  void Hide();
  bool IsShown() const { return isShown_; }

 protected:
  void Awake() override;

 private:
  bool isShown_ = false;
  float originScale_ = 1;
};
