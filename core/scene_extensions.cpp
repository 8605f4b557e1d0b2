/*
 * Answers whether the engine's build list holds a scene of a given name by reducing each listed
 * path to its bare file name.
 */
#include "core/scene_extensions.h"

#include <algorithm>
#include <cctype>

#include "engine/engine.h"

namespace {
// The folder is cut first, so a dot in a folder name is never taken for the extension:
// "a.b/Main.x" gives "Main".
std::string FileName(const std::string& path) {
  const auto slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

// The size check keeps std::equal inside b; the casts are needed because std::tolower is undefined
// for negative chars.
bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

bool SceneExtensions::DoesSceneExist(const std::string& name) {
  if (name.empty()) return false;
  for (const std::string& scene : engine::Engine::Current().scenes().buildList())
    if (EqualsIgnoreCase(FileName(scene), name)) return true;
  return false;
}
