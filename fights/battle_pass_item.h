#pragma once
// One rung of the battle-pass ladder as the list shows it: its boss, its two tickets and the
// connector to the rung below, filled once the rung is beaten.
#include <string>
#include <vector>

#include "core/minigame_database.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "fights/ticket_item.h"

class BattlePassItem : public engine::Component {
 public:
  static constexpr const char* kAvatarFolder = "Sprites/Avatars/";

  int ID = 0;
  engine::Ref<engine::Text> txtLevel;
  engine::Ref<engine::Image> imgAvatar;
  engine::Ref<engine::Image> progressCircle;
  engine::Ref<engine::Slider> progressBar;
  engine::Ref<engine::GameObject> effect, selected;
  engine::Ref<TicketItem> vipTicket, freeTicket;
  std::vector<engine::Sprite> rewardImages;
  float duration = 0.3f;

  // Each time the list gives this cell a row; keeps nothing of the row before.
  void OnSetup(const BattlePassDataSet& row);
  static engine::Sprite LoadSprite(const std::string& avatar);
  void emptyProgressBar();
  void fullProgressBar();
  void fillProgressBar();
  // Rung rows are named after their rung, for the player's eye and the driver.
  static std::string CellName(int id) { return "Rung_" + std::to_string(id); }
};
