#pragma once
// The training room's controller, as the player state reaches it. Least behaviour for now: the
// generators' income is 0 and the character and tool calls change nothing; the training room's own
// work completes this class in place.
#include <string>

#include "core/body_avatar_type.h"
#include "core/singleton.h"

class PetPatrolHandler;

class GameRoomManager : public Singleton<GameRoomManager> {
 public:
  // Income per training cycle of the generators alone.
  double TotalMoneyPerSecondByTask() const { return baseIncome_; }
  void UpdateAccessory(const std::string& accessory, bool isNew);
  void UpdateAccessoryEquipmentCam() {}
  void UpdateCharacterBodyModelSkin(BodyAvatarType type) { shownBodyType_ = type; }
  // The cat's patrol handler, once the pet exists.
  ::PetPatrolHandler* PetPatrolHandler() const { return _petPatrolHandler; }

  // What the stand-in was last asked to show (tests).
  const std::string& ShownAccessory() const { return shownAccessory_; }
  BodyAvatarType ShownBodyType() const { return shownBodyType_; }
  void SetBaseIncomeForTest(double income) { baseIncome_ = income; }
  void SetPetPatrolHandlerForTest(::PetPatrolHandler* handler) { _petPatrolHandler = handler; }

 private:
  ::PetPatrolHandler* _petPatrolHandler = nullptr;
  double baseIncome_ = 0;
  std::string shownAccessory_;
  BodyAvatarType shownBodyType_ = BodyAvatarType::DEFAULT;
};
