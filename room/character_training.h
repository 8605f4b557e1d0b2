#pragma once
// In the room scene: the avatar form templates, found by the template's object name.
#include <map>
#include <string>
#include <vector>

#include "engine/game_object.h"

struct CharacterTraningData {
  std::string name;
  // The form's template path ("Prefabs/Character/Form_1"); its object name is the last part.
  std::string go;
};

class CharacterTraining : public engine::Component {
 public:
  std::vector<CharacterTraningData> set;

  // Built on the first read; the names within a set are unique.
  const std::map<std::string, CharacterTraningData>& data();
  // The template path of the named form, or "" when the set has none.
  std::string TemplateOf(const std::string& formName);

  // The object name a template's copy starts from: the last part of its path.
  static std::string TemplateObjectName(const std::string& templatePath);

 private:
  std::map<std::string, CharacterTraningData> data_;
  bool built_ = false;
};
