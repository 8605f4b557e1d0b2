/*
 * Switches one image between listed sprites and remembers the chosen index, so that a repeated
 * request changes nothing.
 */
#include "room/image_state.h"

void ImageState::Start() {
  if (mainImg && defaultState) mainImg->sprite = defaultState;
}

void ImageState::SetState(int index) {
  if (index < 0 || index >= static_cast<int>(lstState.size()) || index == currentState) return;
  // Stored even when the entry has no sprite.
  currentState = index;
  if (mainImg && lstState[index]) mainImg->sprite = lstState[index];
}

void ImageState::SetColor(engine::Color color) {
  if (mainImg) mainImg->color = color;
}
