#include "engine/renderer.h"

namespace engine {

void Material::SetTexture(std::string_view property, TexturePtr texture) {
  if (!texture) {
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

}  // namespace engine
