/*
 * Tells which form the avatar wears from its face material's name, or gives an empty string if a
 * link on the way is missing.
 */
#include "character_fixture.h"

#include "room/character_face_handler.h"

std::string CharacterFixture::AvatarForm() const {
  engine::GameObject* avatar = Avatar();
  if (!avatar) return "";
  auto* face = avatar->GetComponent<CharacterFaceHandler>();
  if (!face || !face->faceRenderer || !face->faceRenderer->sharedMaterial()) return "";
  std::string name = face->faceRenderer->sharedMaterial()->name;
  // Cuts at the last "_Face"; a name without it is returned whole.
  const auto cut = name.rfind("_Face");
  return cut == std::string::npos ? name : name.substr(0, cut);
}
