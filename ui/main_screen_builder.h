#pragma once
// The main screen's frame in the game scene: the tab bar with its five buttons, the banner strip
// with the remove-ads offer, the content area and layer of the tab popups, the settings button,
// and the popup templates the frame owns.
#include "engine/game_object.h"

// `canvas` is the popup hub's canvas object; the main screen under it is reused when it exists.
void BuildMainScreenFrame(engine::GameObject* canvas);
