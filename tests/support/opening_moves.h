#pragma once
// The driver lines a player enters for the tutorial step on screen: a tap at the centre of a
// fight's timing window, a result popup's button, the story's continue button, a tap through the
// dialogue, the control a pointer step points at. Shared by the scenarios and the benchmarks that
// play a fresh game's opening.
#include <string>
#include <vector>

// Empty when the step waits for nothing the player can do. The lines go in order; a failing one
// ends the move.
std::vector<std::string> OpeningMoves();
