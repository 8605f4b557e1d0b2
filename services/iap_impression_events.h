#pragma once
// Offer tags: IAPEventEnable reports an offer button as it shows; IAPIconEvents an offer icon a
// moment after it shows (once the first tutorial is done) and its clicks; IAPImpressionEvents an
// offer cell's impression, directly or once it has rested fully visible in its scroll view, and
// its clicks.
#include <string>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "services/analytics_enums.h"
#include "ui/iap_impression_source.h"

class IAPEventEnable : public engine::Component {
 public:
  std::string offer;
  std::string position = "main_screen";

 protected:
  void OnEnable() override;
};

class IAPIconEvents : public engine::Component {
 public:
  bool isManualFireEventEnable = false;
  IconEventList iconOffer = IconEventList::shop_menu;
  void OnClick();

 protected:
  void OnEnable() override;

 private:
  engine::Routine C_Show();
};

class IAPImpressionEvents : public engine::Component {
 public:
  bool isNeedCheckScrollViewState = false;
  float deltaTimeToChecking = 0.5f;
  engine::Ref<engine::ScrollRect> scrollView;
  IAPImpressionItem impressionItem = IAPImpressionItem::none;
  bool isManualFireEventEnable = true;
  bool isSetParamsDirectly = false;
  IAPImpressionSource impressionSourceDirect = IAPImpressionSource::unknown;
  IAPImpressionPosition impressionPopupPositionDirect = IAPImpressionPosition::none;

  void OnShow(IAPImpressionSource source, IAPImpressionPosition position);
  void OnClick();

  IAPImpressionSource impressionSource = IAPImpressionSource::unknown;
  IAPImpressionPosition impressionPopupPosition = IAPImpressionPosition::none;

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::RectTransform> _rect;
  bool _isCanFireEvent = false;
  float _timeCount = 0;
};

// An icon's show (a moment after it shows, once the first tutorial is done) and clicks.
class IconEvents : public engine::Component {
 public:
  std::string iconName;
  void OnClick();

 protected:
  void OnEnable() override;

 private:
  engine::Routine C_Show();
  engine::RoutineId _showEvent;
};
