#pragma once
// The character's body skin; outfit ids 1 to 8 map to the same numbers. Saved as a number.
#include <cstdint>

enum class BodyAvatarType : std::int32_t {
  NONE = -1,
  DEFAULT = 0,
  MIDAS = 1,
  BRUTE = 2,
  PIRATE = 3,
  SPARTA_WARRIOR = 4,
  ARABIAN_KNIGHT = 5,
  NINJA = 6,
  SHAOLIN_MONK = 7,
  TITAN = 8,
};
