#pragma once
// The minigames' scene data: the shortcut strip of the main screen, the trivia quiz's popup and
// the Minigames popup templates.
#include "engine/game_object.h"

namespace engine {
class Engine;
}  // namespace engine

namespace minigames_scene {

void RegisterTemplates(engine::Engine& engine);
// The strip of shortcut icons under the main screen's object.
void BuildShortcutStrip(engine::GameObject& screen);

}  // namespace minigames_scene
