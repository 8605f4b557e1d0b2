#pragma once
// One reward ticket of a battle-pass rung: its state from the ladder's progress and the claim
// records, its amount text, and its tap (the reward popup, or the VIP ticket offer).
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/type_of_ticket.h"

enum class TicketStatus { Done = 0, Lock = 1, Unlock = 2, Claim = 3 };

class TicketItem : public engine::Component {
 public:
  engine::Ref<engine::Image> avatar;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> value;
  engine::Ref<engine::GameObject> status_Done, status_Lock, status_Claim, claimed_Panel;
  engine::Ref<engine::Button> button;
  TicketStatus status = TicketStatus::Lock;

  // First rule that applies: not bought, above the progress -> Lock; the progress -> Unlock;
  // below it, claimed -> Done, else Claim.
  static TicketStatus StatusOf(bool boughtTicket, int id, int progress, bool claimed);
  // "+{0}%" for "percent", the amount of seconds of income for "time", the amount otherwise.
  static std::string ValueText(const std::string& typeOfValue, double amount, double incomePerSecond);
  // The first sprite of `sprites` with that name; none when nothing matches.
  static std::optional<engine::Sprite> FindSprite(const std::vector<engine::Sprite>& sprites, const std::string& name);

  void Setup(int id, TypeOfTicket type, std::optional<engine::Sprite> avatarSprite,
             std::optional<engine::Sprite> iconSprite, const std::string& typeOfReward, const std::string& typeOfValue,
             bool isClaimed, double amount, bool boughtTicket);
  void GetReward(int id, TypeOfTicket type, const std::string& typeOfReward, const std::string& typeOfValue,
                 double amount);
  void ClaimReward(int id, TypeOfTicket type);
  // The ticket's tap, when it is claimable.
  void CallClickRewardButton();
  void ShowVipTicketOffer();

  int Id() const { return id_; }
  TypeOfTicket Type() const { return type_; }

 private:
  void OnTap();

  int id_ = 0;
  TypeOfTicket type_ = TypeOfTicket::Undefine;
  std::string typeOfReward_, typeOfValue_;
  double amount_ = 0;
  bool boughtTicket_ = true;
};
