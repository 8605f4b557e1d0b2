#pragma once
// The room state and exercise area.
enum class Exercise {
  Idle = 0,
  Training = 1,
  Punch = 2,
  Boss = 3,
  Transform = 4,
  Submain = 5,
  Mini_Punch = 6,
  Mini_Hammer = 7,
  Battle = 8,
  Mini_Trivia = 9,
  Model_Review = 10,
};
