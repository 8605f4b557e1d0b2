#pragma once
// One cell of the flag picker: the flag ("icon_flag"), a selection marker ("Select") and a button
// that selects it.
#include <optional>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

class SelectFlagPopupMenu;

class FlagItem : public engine::Component {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/FlagItem";

  engine::Ref<engine::Image> icon;
  engine::Ref<engine::GameObject> selectMarker;
  engine::Ref<engine::Button> button;

  // Shows the flag, unselected; the cell is named after the flag's code ("Flag_de").
  void OnSetupItem(const engine::Sprite& flagSprite, SelectFlagPopupMenu* parent);
  // Shows or hides the marker; selecting tells the picker.
  void OnSelectFlag(bool isSelected);
  bool IsSelected() const { return selected_; }
  const std::optional<engine::Sprite>& FlagSprite() const { return sprite_; }

  // A cell with its children, under the parent.
  static FlagItem* Build(engine::GameObject& root);
  static void RegisterTemplate(engine::Engine& engine);

 private:
  std::optional<engine::Sprite> sprite_;
  engine::Ref<SelectFlagPopupMenu> parent_;
  bool selected_ = false;
};
