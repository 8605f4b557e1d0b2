#pragma once
// The cat's body poses and moods.
enum class PetAnimStatus { Idle = 0, Walk = 1, Sit = 2, Lie = 3, Sleep = 4, Lick = 5 };
enum class PetEmotionStatus { Normal = 0, Happy = 1, Sad = 2 };
