#pragma once
// The badge on a rewarded-ad button: the free tag with the ad-free ticket count in place of the ad
// icon when the player will not watch the ad (gold member, or tickets held while tickets are on).
#include <string>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/text.h"

class CheckFreeAdsUI : public engine::Component {
 public:
  engine::Ref<engine::GameObject> adsImg;
  engine::Ref<engine::GameObject> adsTagFreeImg;
  engine::Ref<engine::Text> adsSkipTicketAmountTxt;
  // Set on the template: no refresh of its own when it becomes visible.
  bool isManualShow = false;

  void CheckFreeUI();
  // Whether the ad behind this button will be skipped.
  static bool IsFreeAdsValid();
  void UpdateFreeTicketAmount();
  // False hides both the ad icon and the free tag, for a button that offers no ad now.
  void ToggleActivation(bool isActive);
  bool IsShowing() const;
  void CreateUniqueID();
  bool IsFree() const { return isFree; }
  const std::string& Id() const { return id; }
  // "x{count}", "x999+" from 1000 on.
  static std::string TicketText(int tickets);

  bool isFree = false;

 protected:
  void Start() override { CreateUniqueID(); }
  void OnEnable() override;
  void OnDestroy() override;

 private:
  std::string id;
};
