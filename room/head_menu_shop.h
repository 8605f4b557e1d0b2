#pragma once
// The shop's small top bar: money with the income per cycle, diamonds and the multiplier badge,
// shown while the shop tab is open. Its texts follow the main bar's rules.
#include "core/cached_text.h"
#include "core/game_state_types.h"
#include "core/singleton.h"
#include "engine/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/counting_text.h"

class HeadMenuShop : public Singleton<HeadMenuShop> {
 public:
  engine::Ref<engine::RectTransform> _shopMoneyIconAnchor;
  engine::Ref<engine::Text> _shopMoneyValue;
  engine::Ref<engine::Text> _shopMoneySecondValue;
  engine::Ref<engine::GameObject> _shopMultiplier;
  engine::Ref<engine::Text> _shopMultiplierTxt;
  engine::Ref<engine::RectTransform> _shopCoinIconAnchor;
  engine::Ref<engine::Text> _shopCoinValue;

  // Money without a tween and diamonds, from the player state.
  void UpdateCurrency();
  void UpdateMoneyValue(double oldValue, double newValue, bool tween, float tweenDuration);
  void UpdateCoinValue(int endValue, bool tween, bool isDoubleCheck, float tweenDuration, bool isCheckingUpdateEquipment);
  engine::RectTransform* ShopMoneyIconAnchor() const { return _shopMoneyIconAnchor.Get(); }
  engine::RectTransform* ShopCoinIconAnchor() const { return _shopCoinIconAnchor.Get(); }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void UpdateOffer();
  int _oldCoinValue = -1;
  CachedText<double> moneyText_, incomeText_;
  CountingText moneyCount_, coinCount_;
  CachedText<IncomeMultiplier> multiplierText_;
};
