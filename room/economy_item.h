#pragma once
// One generator's upgrade row: level text, experience slider, cost and the upgrade button in one
// of three looks. A tap runs the row's action once; holding repeats it. Leaving a level that
// carries a diamond reward grants the diamonds and flies them to the top bar.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/cached_text.h"
#include "core/main_database.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

class _EconomyDatabase;

class EconomyItem : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerExitHandler,
                    public engine::IPointerClickHandler,
                    public engine::IPointerUpHandler {
 public:
  enum class Status { None = 0, Complete = 1 };
  enum class CurrentSpriteOfUpdateBtn { Interactable = 0, OfferAds = 1, Uninteractable = 2 };

  // ---- Set with the scene ----
  engine::Ref<_EconomyDatabase> _economyDatabase;
  engine::Ref<engine::Text> m_TaskCost;
  engine::Ref<engine::Text> m_Level;
  engine::Ref<engine::Slider> m_Exp;
  engine::Ref<engine::Image> m_ExpFillImg;
  engine::Ref<engine::Image> m_upgrade;
  std::vector<engine::Ref<engine::Button>> m_TaskStatus;
  engine::Ref<engine::Button> itemBtn;
  bool m_HoldToUpgrade = true;
  float m_HoldDelay = 0.3f;
  float m_UpgradeCycle = 1.0f / 30.0f;
  std::string m_UpgradeInteractable = "Sprites/UI/btn_upgrade";
  std::string m_UpgradeUninteractable = "Sprites/UI/btn_upgrade_off";
  std::string m_UpgradeOfferAds = "Sprites/UI/btn_upgrade_ads";
  engine::Color expSliderNormalColor = engine::Color::White();
  engine::Color expSliderMaxColor{1, 0.8f, 0.2f, 1};
  engine::Ref<engine::GameObject> taskCostMax;
  engine::Ref<engine::GameObject> upgradeableIconArrow;
  engine::Color m_TextUpgradeEnough = engine::Color::White();
  engine::Color m_TextUpgradeNotEnough{1, 0.3f, 0.3f, 1};
  engine::Ref<engine::GameObject> normalAdsObj;
  engine::Ref<engine::GameObject> offerAdsObj;
  engine::Ref<engine::Text> offerAdsRWTxt;
  engine::Ref<engine::GameObject> coinIcon;
  engine::Ref<engine::GameObject> coinJumpEffect;
  float coinJumpEffectDuration = 1;

  // ---- Called by the generator ----
  void Set(std::function<void()> call);
  void Set(const InfoDatabase& info, bool isMaxLevel, double cost, const std::string& progress, float amount,
           bool tween);
  void Set(double cost);
  void SetEnoughMoney(bool enough, bool isMaxLevel);
  void SetInteractable(bool interactable, bool isMaxLevel, bool isOfferAds, int offerRWValue);
  void SetComplete(bool interactable);
  // Set(cost), SetEnoughMoney(enough, isMaxLevel) and SetInteractable(interactable, isMaxLevel,
  // isOfferAds, ...), run in that order, would change nothing on the row, its objects or what it
  // reports. May answer false when they would not (the caller then runs them); never true when
  // they would.
  bool BuyLookHolds(double cost, bool enough, bool isMaxLevel, bool interactable, bool isOfferAds) const;
  void PlayUpgradeAnim() { ++upgradeAnimPlays; }
  void NotEnoughMoney() { ++notEnoughMoneyPlays; }

  bool Holding = false;
  bool IsOfferAdState() const { return _isOfferAdState; }
  void SetOfferAdState(bool on) { _isOfferAdState = on; }
  engine::Button* ItemBtn() const { return itemBtn.Get(); }
  Status CurrentStatus() const { return _status; }
  CurrentSpriteOfUpdateBtn CurrentLook() const { return _currentSpriteOfUpdateBtn; }
  bool IsMaxState() const { return isActiveMaxState; }
  bool IsCoinEffectPlaying() const { return isCoinEffectPlaying; }
  int ID() const { return _info ? _info->ID : 0; }
  bool IsCompleted() const { return _status == Status::Complete; }

  // (found, diamonds) of the room's reward table for a generator level row id.
  static std::pair<bool, int> GetCoinRewardDetail(int level);
  void CheckActiveAddCoinReward(int taskLevel);

  // ---- Pointer input ----
  void OnPointerDown(engine::PointerEventData&) override { OnPointerDown(); }
  void OnPointerExit(engine::PointerEventData&) override { OnPointerExit(); }
  void OnPointerClick(engine::PointerEventData&) override { OnPointerClick(); }
  void OnPointerUp(engine::PointerEventData&) override { OnPointerUp(); }
  void OnPointerDown();
  void OnPointerExit() { Holding = false; }
  void OnPointerClick();
  void OnPointerUp() { Holding = false; }
  void UpgradeProcess();

  // What the presentation was asked to play (the driver and tests read these).
  int upgradeAnimPlays = 0;
  int notEnoughMoneyPlays = 0;

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  void CheckToRewardCoin(const InfoDatabase& info);
  void StartCoinEffect(int quantity);
  engine::Routine C_DelayPlayCoinEffect(int quantity);
  void UpdateExpMaxLevelStatus(bool on);
  bool CurrentLevelHasReward() const;
  void ShowLook(CurrentSpriteOfUpdateBtn look);

  Status _status = Status::None;
  CachedText<double> costText_;  // the price is shown again at every payout
  std::optional<InfoDatabase> _info;
  std::function<void()> upgradeTask;
  float upgradeDeltaTime = 0;
  float holdDeltaTime = 0;
  float holdingTutorialTimeCounter = 0;
  float timeToFinishHoldingTutorial = 1;
  bool _isOfferAdState = false;
  CurrentSpriteOfUpdateBtn _currentSpriteOfUpdateBtn = CurrentSpriteOfUpdateBtn::Interactable;
  float currentExpProgressValue = 0;
  bool isActiveMaxState = false;
  bool isCoinEffectPlaying = false;
  // The top bar's refresh is held by this row's diamond reward until its flight lands.
  bool holdsTopUI_ = false;
  engine::RoutineId coinRoutine_;
};
