#pragma once
// A room scene's background variants: only the variant of the configured 3D background shows,
// with its outro cutscene, fog and special objects. A minigame scene shows the same variant of
// its own backgrounds.
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ref.h"

struct SceneMapSpecialGO {
  std::string name;
  engine::Ref<engine::GameObject> GO;
};

struct SceneMap {
  std::string sceneName;
  int ID = 0;  // background variant number
  engine::Ref<engine::GameObject> map3D;
  bool isHaveEndCutScene = false;
  engine::Ref<engine::GameObject> endCutscene;
  bool isHaveEnableFog = false;
  engine::Color fogColor = engine::Color::White();
  bool isHaveSpecialObjects = false;
  std::vector<SceneMapSpecialGO> specialObjectLst;
};

class SceneMapConfig : public engine::Component {
 public:
  static constexpr const char* kTag = "SceneConfig";
  bool isHaveTutorialBattle = false;
  engine::Ref<engine::GameObject> battleArea;
  std::vector<SceneMap> _sceneMaps;

  bool IsHaveTutorialBattle() const { return isHaveTutorialBattle; }
  engine::GameObject* BattleArea() const { return battleArea.Get(); }
  std::vector<SceneMap>& SceneMaps() { return _sceneMaps; }
};

// On a minigame scene's backgrounds: when enabled, each variant shows exactly when it is the
// room's configured one.
class SceneMapConfigMinigame : public engine::Component {
 public:
  engine::Ref<SceneMapConfig> sceneMapConfig;

 protected:
  void OnEnable() override;
};
