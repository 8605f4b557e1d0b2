#pragma once
// Creates popups, cutscene objects and minigame targets from the templates in the built-in
// resource folders, by name.
#include <string>

#include "core/singleton.h"
#include "engine/game_object.h"

class PopupMenu;

class HBAssetLoader : public Singleton<HBAssetLoader> {
 public:
  static constexpr const char* kPopupFolder = "Prefabs/Popup/";
  static constexpr const char* kCutsceneFolder = "Prefabs/Cutscenes/";
  static constexpr const char* kToolFolder = "Prefabs/Tool/";
  static constexpr const char* kPunchTargetFolder = "Prefabs/PunchTarget/";

  // A switched-off copy of "Prefabs/Popup/<name>" under the parent, as its popup component;
  // nullptr when there is no such template (or the copy carries no such component).
  template <typename TPopup = PopupMenu>
  TPopup* LoadPopup(const std::string& popupName, engine::Transform* parent) {
    engine::GameObject* go = LoadPopupObject(popupName, parent);
    return go ? go->GetComponent<TPopup>() : nullptr;
  }
  // The copy itself, switched off; nullptr without the template.
  engine::GameObject* LoadPopupObject(const std::string& popupName, engine::Transform* parent);
  // A switched-on copy of "Prefabs/Cutscenes/<name>" under the parent.
  engine::GameObject* LoadSceneObject(const std::string& name, engine::Transform* parent);
  // The template path "Prefabs/Tool/<name>" when it exists (templates are builders: callers
  // instantiate it themselves); "" when it does not.
  std::string LoadTool(const std::string& toolName);
  // A switched-on copy of "Prefabs/PunchTarget/<name>" under the parent, as its transform.
  engine::Transform* LoadTargetMiniGame(const std::string& targetMiniGameName, engine::Transform* parent);
};
