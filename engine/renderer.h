#pragma once
// Renderers as state: the materials a mesh is drawn with, and the texture properties of each
// material. Nothing is drawn; shared materials are shared pointers, so a change to one shows on
// every renderer that uses it.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"

namespace engine {

struct Texture {
  std::string name;
};
using TexturePtr = std::shared_ptr<Texture>;

class Material {
 public:
  explicit Material(std::string name = {}) : name(std::move(name)) {}
  static std::shared_ptr<Material> Create(std::string name) { return std::make_shared<Material>(std::move(name)); }

  std::string name;
  // A null texture clears the property.
  void SetTexture(std::string_view property, TexturePtr texture);
  TexturePtr GetTexture(std::string_view property) const;
  // Float properties of the shader; an unset one reads 0.
  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property) const;

 private:
  std::map<std::string, TexturePtr, std::less<>> textures_;
  std::map<std::string, float, std::less<>> floats_;
};
using MaterialPtr = std::shared_ptr<Material>;

class Renderer : public Component {
 public:
  // The renderer's material array; assigning it back replaces the whole array.
  std::vector<MaterialPtr> sharedMaterials;
  MaterialPtr sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials.front(); }
  bool rendererEnabled = true;
};

class MeshRenderer : public Renderer {};
class SkinnedMeshRenderer : public Renderer {};

}  // namespace engine
