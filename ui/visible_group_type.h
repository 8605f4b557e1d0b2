#pragma once
// The groups of main-screen objects that hide while a mode runs.
enum class VISIBLE_GROUP_TYPE { cut_scene = 0, minigames = 1, level_up = 2, shop = 3 };
