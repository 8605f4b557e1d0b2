/*
 * Finds a form's template path through a map filled once from the set, so the set must be complete
 * before the first lookup.
 */
#include "room/character_training.h"

const std::map<std::string, CharacterTraningData>& CharacterTraining::data() {
  if (!built_) {
    built_ = true;
    // Records without a path are left out, so TemplateOf returns "" for them.
    for (const CharacterTraningData& record : set)
      if (!record.go.empty()) data_.emplace(TemplateObjectName(record.go), record);
  }
  return data_;
}

std::string CharacterTraining::TemplateOf(const std::string& formName) {
  const auto& forms = data();
  auto it = forms.find(formName);
  return it == forms.end() ? std::string() : it->second.go;
}

std::string CharacterTraining::TemplateObjectName(const std::string& templatePath) {
  const auto slash = templatePath.rfind('/');
  return slash == std::string::npos ? templatePath : templatePath.substr(slash + 1);
}
