#pragma once
// Which reward popup a lucky-spin multiplier bar belongs to.
enum class LuckySpinType { LEVEL_UP = 0, OFFLINE_EARNING = 1, MINIGAME = 2, BATTLEPASS = 3, TRIVIA = 4 };
