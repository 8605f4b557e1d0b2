#pragma once
// The dress-up room's scene data: the additive scene "Room_00" (the room character with its
// bones, the slots, the home objects, the catalogue cameras and icon anchors), the item
// templates, the room overlay on the hub's canvas (tabs, icon layers, picker, top bar), the
// level-up popup's template, the home screen's entry icon, and the host's post-load set-up that
// opens the room.
namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace submain_scene {

inline constexpr const char* kIconTemplate = "Prefabs/Submain/IconOnscreen";
inline constexpr const char* kGroupIconTemplate = "Prefabs/Submain/GroupIconOnscreen";
inline constexpr const char* kExpIconTemplate = "Prefabs/Effects/SubmainExpIcon";
inline constexpr int kTiles = 10;

// Before the host's stand-ins: the scene "Room_00" and its post-load set-up.
void RegisterScene(engine::Engine& engine);
// Once the main screen's frame exists: the overlay under the hub's canvas, the entry icon and the
// popup template.
void BuildOverlay(engine::GameObject& canvas);

}  // namespace submain_scene
