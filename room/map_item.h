#pragma once
// One level node of the top bar's map strip.
#include "engine/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class MapItem : public engine::Component {
 public:
  static constexpr const char* DEFAULT_LEVEL_TXT = "?";

  engine::Ref<engine::GameObject> activeObj;  // the marker of a passed level
  engine::Ref<engine::GameObject> selectedObj;
  engine::Ref<engine::GameObject> readyObj;
  engine::Ref<engine::Text> txtLevel;
  engine::Ref<engine::Text> txtCurrentLevel;
  engine::Ref<engine::Image> imgAvatar;  // may be absent

  void SetLevel(int level);
  void SetDefaultLevel();
  // The portrait of punch or story-boss row `id`; nothing without an avatar image or a row.
  void LoadSpriteBoss(int id);
  void LoadSpritePunch(int id);
  void ActiveReadyEffect(bool on);
  bool IsReady = false;

 private:
  void LoadAvatar(const std::string& avatar);
};
