/*
 * Stores a material's texture and float properties in maps keyed by property name, where a missing
 * entry reads as null or 0.
 */
#include "engine/renderer.h"

namespace engine {

void Material::SetTexture(std::string_view property, TexturePtr texture) {
  if (!texture) {
    // The map's transparent comparator finds the string_view directly; a std::string key is built
    // only when a value is stored.
    auto it = textures_.find(property);
    if (it != textures_.end()) textures_.erase(it);
    return;
  }
  textures_[std::string(property)] = std::move(texture);
}

TexturePtr Material::GetTexture(std::string_view property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? nullptr : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
  auto it = floats_.find(property);
  if (it == floats_.end())
    floats_.emplace(std::string(property), value);
  else
    it->second = value;
}

float Material::GetFloat(std::string_view property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

}  // namespace engine
