#pragma once
// What the device reports and offers beyond scenes and time: screen, input, device identity,
// quality settings and opened links.
#include <string>
#include <vector>

namespace engine {

struct Platform {};

}  // namespace engine
