#pragma once
// What a person would see on the UI, as text: the driver's `ui` command and scenario tests read it.
//
// Visible means active, under an enabled canvas, with a canvas-group alpha above 0. Entries are
// grouped by the screen or popup they belong to (the children of a root canvas), in stacking
// order: lower canvases first, so the last group is on top.
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"

namespace engine {

class Button;
class Text;
class InputField;

struct ScreenGroup {
  std::string name;  // the path of the screen or popup object
  int sortingOrder = 0;
  std::vector<std::string> lines;  // "path: text", "[button] path", ...
};

class ScreenReadout {
 public:
  static std::vector<ScreenGroup> Read();
  // The groups as text, one "== name" heading a group; "(nothing on screen)" when empty.
  static std::string Format(const std::vector<ScreenGroup>& groups);
  static std::string Text() { return Format(Read()); }

  // NAME is an object name, its full path, or the end of its path ("Popup(Clone)/Close").
  static bool Matches(const GameObject& go, std::string_view name);
  // The first active, enabled button named so that can be used (interactable, groups allow it).
  static Button* FindButton(std::string_view name);
  // The first active, enabled button named so, interactable or not.
  static Button* FindAnyButton(std::string_view name);
  static engine::Text* FindText(std::string_view name);
  // The first active, interactable input field of that name.
  static InputField* FindInputField(std::string_view name);
  static GameObject* FindObject(std::string_view name);
};

}  // namespace engine
