/*
 * Copies the set into a keyed map on the first read; entries added to the set afterwards stay out.
 */
#include "room/character_transformation.h"

const std::map<std::string, CharacterTransformationData>& CharacterTransformation::data() {
  if (!built_) {
    built_ = true;
    for (std::size_t i = 0; i < set.size(); ++i) {
      const std::string key = set[i].go ? set[i].go->name() : "form" + std::to_string(i + 1);
      data_.emplace(key, set[i]);
    }
  }
  return data_;
}
