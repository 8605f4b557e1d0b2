/*
 * Asks the current engine whether its network is reachable, on each call.
 */
#include "core/network_utils.h"

#include "engine/engine.h"

bool NetworkUtils::HasConnection() { return engine::Engine::Current().network().reachable(); }
