#pragma once
// A group icon of the dress-up room: opening it turns the group's camera on and shows the icons
// of the slots gathered behind it; back hides them again.
#include <functional>
#include <string>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/image.h"

class GroupEconomyOnScreenItem : public engine::Component {
 public:
  engine::Ref<engine::Image> m_Icon;
  engine::Ref<engine::GameObject> m_Selected;
  engine::Ref<engine::GameObject> m_Deselected;

  void Set(const std::string& taskName, std::function<void()> call, std::function<void()> back,
           engine::GameObject* groupFocus);
  void Selected(bool value);
  void Clicked();
  void Back();
  engine::GameObject* GetIconObject() const { return m_Deselected.Get(); }

 private:
  engine::Ref<engine::GameObject> _groupFocus;
  std::function<void()> _confirmAction;
  std::function<void()> _backAction;
};
