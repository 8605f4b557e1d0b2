#pragma once
// The game scene's training room: the room controller, the offline earnings, the main screen's
// tap zone, the top bar and the two upgrade rows; the room scenes "C{n}" and the popups they use.
#include "engine/game_object.h"
#include "engine/scene.h"

// `managers` is the parent of the game's managers, `canvas` the popup hub's canvas object.
void BuildTrainingRoom(engine::Scene& scene, engine::GameObject* managers, engine::GameObject* canvas);
