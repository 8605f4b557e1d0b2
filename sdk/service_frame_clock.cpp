/*
 * Reads UTC time through whichever engine is current, caching nothing between calls.
 */
#include "sdk/service_frame_clock.h"

#include "engine/engine.h"

namespace sdk {

std::int64_t ServiceClockMicros() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return e ? e->clock().UtcNowMicros() : 0;
}

}  // namespace sdk
