/*
 * Asks the current engine to quit as its only action.
 */
#include "core/end_scene_controller.h"

#include "engine/engine.h"

void EndSceneController::Start() { engine::Engine::Current().SendApplicationQuit(); }
