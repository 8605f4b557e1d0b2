#pragma once
// The main screen's daily cells in the game scene: the calendar icon with its dot, the mission
// cell with its clips, the fly anchors and the developer overlays; and the calendar's popup.
#include "engine/game_object.h"

class MainMenu;

void BuildMainScreenDailyCells(engine::GameObject* screenObject, MainMenu* screen);
