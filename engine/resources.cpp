/*
 * Turns resource paths into text, sprites and newly built objects. Text and sprite files share one
 * route: IsSafePath judges the spelling, candidate extensions are tried under the root, and
 * InsideRoot checks where the file really lies. Instantiate reads no files; it looks up a
 * registered builder and runs it on a new object.
 */
#include "engine/resources.h"

#include <filesystem>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"

namespace engine {

std::string BuiltInResourceDir() { return CAVOLTA_RESOURCE_DIR; }

namespace fs = std::filesystem;

bool Resources::IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto slash = path.find('/', start);
    const std::string_view part = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
    // Only a whole ".." segment is refused: "a/..b" passes, while "a/../b" fails even though it
    // would stay inside the root.
    if (part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

namespace {
// Follows links too: the file found must lie inside the root.
bool InsideRoot(const fs::path& root, const fs::path& file) {
  std::error_code ec;
  const fs::path r = fs::weakly_canonical(root, ec);
  if (ec) return false;
  const fs::path f = fs::weakly_canonical(file, ec);
  if (ec) return false;
  // Compares whole path components, so for root "/data/res" the file "/data/res2/x" stops at "res"
  // and is outside.
  auto [ri, fi] = std::mismatch(r.begin(), r.end(), f.begin(), f.end());
  return ri == r.end();
}
}  // namespace

std::optional<std::string> Resources::LoadText(std::string_view path) const {
  if (!IsSafePath(path)) {
    Log::Error("[Resources] Refused resource path '{}'", path);
    return std::nullopt;
  }
  const fs::path base = fs::path(root_) / std::string(path);
  // The empty extension comes first, so an exact file name wins over "<path>.json". A candidate
  // that resolves outside the root ends the search instead of moving on to the next extension.
  for (const char* ext : {"", ".json", ".txt", ".bytes"}) {
    fs::path candidate = base;
    candidate += ext;
    std::error_code ec;
    if (!fs::is_regular_file(candidate, ec)) continue;
    if (!InsideRoot(root_, candidate)) {
      Log::Error("[Resources] Refused resource path '{}'", path);
      return std::nullopt;
    }
    return files::ReadFile(candidate.string());
  }
  return std::nullopt;
}

std::optional<Sprite> Resources::LoadSprite(std::string_view path) const {
  if (!IsSafePath(path)) {
    Log::Error("[Resources] Refused sprite path '{}'", path);
    return std::nullopt;
  }
  const std::string key(path);
  // A registered name is enough by itself; no file is looked for.
  if (sprites_.count(key)) return Sprite{key};
  const fs::path base = fs::path(root_) / key;
  for (const char* ext : {".png", ".jpg", ".sprite"}) {
    fs::path candidate = base;
    candidate += ext;
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec) && InsideRoot(root_, candidate)) return Sprite{key};
  }
  return std::nullopt;
}

GameObject* Resources::Instantiate(std::string_view path, GameObject* parent) const {
  auto it = templates_.find(std::string(path));
  if (it == templates_.end()) {
    Log::Warning("[Resources] No template at '{}'", path);
    return nullptr;
  }
  // "Prefabs/Popup/X" gives "X(Clone)"; a path without a slash is used whole.
  const auto slash = path.rfind('/');
  const std::string base(slash == std::string_view::npos ? path : path.substr(slash + 1));
  BuildScope scope;
  GameObject* root = GameObject::Create(base + "(Clone)", parent);
  it->second(*root);
  return root;
}

}  // namespace engine
