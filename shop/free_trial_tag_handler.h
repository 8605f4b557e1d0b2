#pragma once
// The free-trial tag of the no-ads subscription ("3 Days Trial"), shown while a trial is offered.
#include "engine/game_object.h"
#include "engine/ref.h"

namespace engine {
class Text;
}  // namespace engine

class FreeTrialTagHandler : public engine::Component {
 public:
  static constexpr const char* DAY_TRIAL = "Days Trial";
  // Set with the layout: the tag (this object when unset) and its text.
  engine::Ref<engine::GameObject> tagObject;
  engine::Ref<engine::Text> freeTrialDurationText;

  void Refresh();

 protected:
  void OnEnable() override { Refresh(); }
};
