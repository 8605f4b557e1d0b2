#pragma once
// Built-in resources by path: text documents and settings assets from the resource folder,
// sprites by name, and templates (builders registered under their path, e.g. "Prefabs/Popup/X").
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The source tree's resources/ folder, fixed at configure time (defined in one source only, so
// the rest of the build does not depend on where the tree lies).
std::string BuiltInResourceDir();

class GameObject;

struct Sprite {
  std::string name;  // the resource path it was loaded from
  bool operator==(const Sprite&) const = default;
};

class Resources {
 public:
  using TemplateBuilder = std::function<void(GameObject& root)>;

  void SetRoot(std::string root) { root_ = std::move(root); }
  const std::string& root() const { return root_; }

  // A path is safe when it is relative and stays inside the resource root.
  static bool IsSafePath(std::string_view path);

  // The text of "<root>/<path>" or, without an extension, of "<path>.json" or "<path>.txt".
  std::optional<std::string> LoadText(std::string_view path) const;
  // A sprite exists when an image file or a registered name has this path.
  std::optional<Sprite> LoadSprite(std::string_view path) const;
  void RegisterSprite(const std::string& path) { sprites_[path] = true; }

  void RegisterTemplate(const std::string& path, TemplateBuilder builder) { templates_[path] = std::move(builder); }
  bool HasTemplate(std::string_view path) const { return templates_.count(std::string(path)) != 0; }
  // Builds the template under the parent (or as a scene root), named "<last path part>(Clone)";
  // nullptr when there is no such template.
  GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr) const;

 private:
  std::string root_;
  std::map<std::string, TemplateBuilder> templates_;
  std::map<std::string, bool> sprites_;
};

}  // namespace engine
