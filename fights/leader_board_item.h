#pragma once
// One row of a leaderboard: rank (a medal for the top ranks), flag, name and score; the player's
// own row is highlighted and plays "SlotPlayer" when it climbs, a passed rival's row "SlotRank".
#include <vector>

#include "core/leader_board_profile.h"
#include "engine/animation.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class LeaderBoardItem : public engine::Component {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/LeaderBoardItem";
  static constexpr int kMedals = 3;

  engine::Ref<engine::Text> txtName, txtScore, txtRank;
  std::vector<engine::Ref<engine::GameObject>> lsMedals;
  engine::Ref<engine::GameObject> goHighLight, goNewRank, goNoRank;
  engine::Ref<engine::Image> imgFlag, imgBG;
  engine::Color colorText{0.2f, 0.2f, 0.3f, 1};
  engine::Color colorBG{0.1f, 0.5f, 0.9f, 1};
  // On the child "Container".
  engine::Ref<engine::Animation> animation;

  void OnSetupItem(const LeaderBoardProfile& profile, bool isMine, int indexRank, const engine::Sprite* flag);
  void ChangeRank(bool isMine, int indexRank);
  void PlayAnimation(bool isMine);
  void DisableAnimmation();
  void PlayEffectNoChangeRank();
  void UpdateName(const std::string& name, const engine::Sprite* flag);
  void DisableEffect();

  static void RegisterTemplate(engine::Engine& engine);

 private:
  void ShowFlag(const engine::Sprite* flag);
  engine::Ref<engine::GameObject> curMedal_;
};
