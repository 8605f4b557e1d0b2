// The popup hub's reward effects: icons that fly from where a reward was earned to the counter
// that holds it, the money burst at the character, the upgrade burst, and the ad-free badges.
// The icons come from the pooled effects; the finish of every effect is the hub's own delayed
// call, so it runs on time even when no icon could fly.
#include <algorithm>
#include <stdexcept>

#include "core/canvas_extensions.h"
#include "core/timer.h"
#include "engine/animation.h"
#include "engine/camera.h"
#include "fights/check_free_ads_ui.h"
#include "room/head_menu.h"
#include "shop/shop_popup_model.h"
#include "ui/game_pooling_manager.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"

namespace {

// Reward effects share one pattern: choose the layer the icons live in, convert the start point
// and the counter's anchor to local coordinates, start a pooled effect without a callback, and run
// finish from a timer of the same duration. The upgrade burst differs in handing finish to the
// pool, and the burst at the character goes through the camera and canvas instead of a layer.
// While upgrade coins fly, a flag on the hub holds back the top bar. The rest keeps the ticket
// count and a dictionary of badges, keyed by id, up to date.
engine::Transform* TransformOf(const engine::Ref<engine::GameObject>& go) {
  engine::GameObject* o = go.Get();
  return o ? &o->transform() : nullptr;
}

// A world point in the layer's own coordinates (the world point itself without a layer).
engine::Vec3 InLayer(engine::Transform* layer, engine::Vec3 world) {
  return layer ? layer->InverseTransformPoint(world) : world;
}

engine::Vec3 AnchorIn(engine::Transform* layer, const engine::Ref<engine::GameObject>& anchor) {
  engine::Transform* t = TransformOf(anchor);
  // An anchor that is not set gives the zero vector, so the icons fly to the layer's origin
  // instead of the effect being dropped.
  return t ? InLayer(layer, t->position()) : engine::Vec3{};
}

// The popup layer, or the hub itself until the scene sets one.
engine::Transform* PopupLayer(MenuManager& hub) {
  engine::Transform* layer = TransformOf(hub.popupTransform);
  return layer ? layer : &hub.transform();
}

bool ShopTabOpen() {
  const MainMenu* main = MainMenu::Instance();
  // Without a main menu the shop counts as closed, and the callers then aim at the ordinary
  // counters.
  return main && main->currentOpenRoute == MenuTabRoute::Shop;
}

}  // namespace

void MenuManager::DisplayMoneyRewardEffect(std::function<void()> finish) {
  if (HeadMenu* bar = HeadMenu::Instance()) bar->UpdateMoneyTxtUI(false);
  engine::Camera* camera = engine::Camera::main();
  GamePoolingManager* pooling = GamePoolingManager::Instance();
  engine::Canvas* canvas = m_canvas.Get();
  // The main screen switches the main camera off while a tab popup covers the room.
  if (!camera || !pooling || !canvas) {
    // With nothing to draw on, finish runs at once and the money text does not pulse. Callers must
    // therefore accept finish being called before this method returns.
    if (finish) finish();
    return;
  }
  engine::Transform* chest = TransformOf(characterPowerAnchor);
  // The character's world point is first projected to the viewport and then placed on the canvas.
  // If the anchor is not set, the world origin is projected instead.
  const engine::Vec3 viewport = camera->WorldToViewportPoint(chest ? chest->position() : engine::Vec3{});
  const engine::Vec3 at = CanvasExtensions::ViewportToCanvasPosition(*canvas, viewport);
  pooling->AddMoneyRewardEffect(at, CASH_FLY_ANIMATION_DURATION, nullptr);
  // The pulse comes when the cash has finished flying and before finish, so the counter is already
  // animating when the caller goes on.
  Timer::DelayedCall(CASH_FLY_ANIMATION_DURATION, [this, finish = std::move(finish)] {
    PulseMoneyText();
    if (finish) finish();
  }, this);
}

void MenuManager::PulseMoneyText() const {
  engine::RectTransform* text = GetMoneyTextAnchor();
  if (auto* clip = text ? text->gameObject().GetComponent<engine::Animation>() : nullptr) {
    // Rewound first, so a pulse that arrives while the last one is still playing starts again from
    // the beginning.
    clip->Rewind();
    clip->Play();
  }
}

void MenuManager::DisplayMoneyRewardEffect(engine::Vec3 worldPoint, std::function<void()> finish) {
  engine::Transform* layer = PopupLayer(*this);
  // With the Shop tab open the icons go to the shop's own money counter, otherwise to the one in
  // the main interface.
  const auto& target = ShopTabOpen() ? shopMoneyIconAnchor : moneyIconAnchor;
  if (GamePoolingManager* pooling = GamePoolingManager::Instance())
    pooling->AddMoneyRewardEffect(layer, TransformOf(m_pooling), InLayer(layer, worldPoint), AnchorIn(layer, target),
                                  CURRENCY_PARTICLE_QUANTITY, CURRENCY_FLY_ANIMATION_DURATION, nullptr);
  // Outside the pooling check on purpose: without a pool no icons fly, but finish still comes
  // after the same delay.
  Timer::DelayedCall(CURRENCY_FLY_ANIMATION_DURATION, [finish = std::move(finish)] {
    if (finish) finish();
  }, this);
}

void MenuManager::DisplayCoinRewardEffect(engine::Vec3 worldPoint, std::function<void()> finish) {
  engine::Transform* layer = PopupLayer(*this);
  // Chosen at the moment of the call, so changing tabs during the flight does not redirect the
  // coins.
  const auto& target = ShopTabOpen() ? shopCoinIconAnchor : coinIconAnchor;
  if (GamePoolingManager* pooling = GamePoolingManager::Instance())
    pooling->AddCoinCollectEffect(layer, TransformOf(m_pooling), InLayer(layer, worldPoint), AnchorIn(layer, target),
                                  CURRENCY_PARTICLE_QUANTITY, CURRENCY_FLY_ANIMATION_DURATION, nullptr);
  Timer::DelayedCall(CURRENCY_FLY_ANIMATION_DURATION, [finish = std::move(finish)] {
    if (finish) finish();
  }, this);
}

void MenuManager::DisplayCoinEconomyUpgradeRewardEffect(engine::Vec3 worldPoint, int quantity,
                                                        std::function<void()> finish) {
  engine::Transform* layer = PopupLayer(*this);
  // A negative quantity is raised to 0, so -3 asks for no coins while finish keeps its timing. The
  // target is the ordinary coin counter, whichever tab is open.
  if (GamePoolingManager* pooling = GamePoolingManager::Instance())
    pooling->AddCoinEconomyUpgradeEffect(layer, TransformOf(m_pooling), InLayer(layer, worldPoint),
                                         AnchorIn(layer, coinIconAnchor), std::max(quantity, 0),
                                         ECONOMY_UPGRADE_COIN_EFFECT_DURATION, nullptr,
                                         ECONOMY_UPGRADE_COIN_EFFECT_DURATION);
  // The timer is told to fire even if the hub is inactive. ShowCoinRewardEconomyUpgradeEffect
  // relies on this call to release the top bar, which would otherwise stay held back.
  Timer::DelayedCall(ECONOMY_UPGRADE_COIN_EFFECT_DURATION, [finish = std::move(finish)] {
    if (finish) finish();
  }, this, /*forceEvenIfObjectIsInactive=*/true);
}

void MenuManager::ShowCoinRewardEconomyUpgradeEffect(engine::Vec3 buttonPosition, int quantity,
                                                     std::function<void()> finish) {
  // Set before the effect starts and cleared in its completion, so the coin text does not jump
  // ahead of the flying coins.
  IsPreventUpdateTopUI = true;
  // Limits the icons, not the reward: a quantity above ECONOMY_UPGRADE_COIN_CAP shows exactly the
  // cap, and a negative one shows none.
  const int shown = std::clamp(quantity, 0, ECONOMY_UPGRADE_COIN_CAP);
  DisplayCoinEconomyUpgradeRewardEffect(buttonPosition, shown, [finish = std::move(finish)] {
    // The flag is cleared before the coin text is refreshed, and finish comes last, when the bar
    // is free to update again. The hub is looked up anew because this runs after a delay.
    if (MenuManager* hub = MenuManager::Instance()) hub->IsPreventUpdateTopUI = false;
    if (HeadMenu* bar = HeadMenu::Instance()) bar->RefreshCoinText();
    if (finish) finish();
  });
}

void MenuManager::DisplayAdFreeTicketRewardEffect(engine::Vec3 worldPoint, AdFreeTicketDestinationType destination,
                                                  std::function<void()> finish) {
  engine::Transform* layer = nullptr;
  engine::Vec3 target{};
  engine::Transform* canvas = m_canvas ? &m_canvas->transform() : nullptr;
  switch (destination) {
    case AdFreeTicketDestinationType::BOTTOM_MENU:
      layer = TransformOf(popupTopFooterTransform);
      target = AnchorIn(canvas, shopButtonAnchor);
      break;
    case AdFreeTicketDestinationType::SHOP:
      layer = PopupLayer(*this);
      // Without a loaded shop the tickets fly to the tab bar's Shop button.
      target = shopTicketAmountAnchor ? AnchorIn(layer, shopTicketAmountAnchor) : AnchorIn(canvas, shopButtonAnchor);
      break;
    default:
      // Thrown before any effect or timer starts, so an unknown destination never runs finish.
      throw std::out_of_range("adFreeTicketDestinationType");
  }
  // Only the bottom menu case can arrive here without a layer, since PopupLayer falls back to the
  // hub itself.
  if (!layer) layer = &transform();
  if (GamePoolingManager* pooling = GamePoolingManager::Instance())
    pooling->AddAdFreeTicketCollectEffect(layer, TransformOf(m_pooling), InLayer(layer, worldPoint), target,
                                          CURRENCY_PARTICLE_QUANTITY, CURRENCY_FLY_ANIMATION_DURATION, nullptr);
  Timer::DelayedCall(CURRENCY_FLY_ANIMATION_DURATION, [finish = std::move(finish)] {
    if (finish) finish();
  }, this);
}

void MenuManager::DisplayEconomyUpgradeEffect(engine::Vec3 buttonPos, std::function<void()> finish) {
  GamePoolingManager* pooling = GamePoolingManager::Instance();
  if (!pooling) {
    // Without a pool finish runs immediately. Otherwise it is handed over, and its timing belongs
    // to the pool rather than to a timer here.
    if (finish) finish();
    return;
  }
  engine::Transform* layer = TransformOf(popupTopFooterTransform);
  if (!layer) layer = &transform();
  pooling->AddUpgradeEffect(layer, TransformOf(m_pooling), InLayer(layer, buttonPos), std::move(finish));
}

void MenuManager::UpdateAdFreeTicketValue(int endValue, bool tween, bool isDoubleCheck, float tweenDuration) {
  // With 5 already recorded, a call with 5 and isDoubleCheck set stops here, while the same call
  // without it draws the number again.
  if (isDoubleCheck && endValue == _oldAdFreeTicketValue) return;
  _oldAdFreeTicketValue = endValue;
  if (auto* shop = dynamic_cast<ShopPopupModel*>(shopPopup.Get()))
    ticketCount_.ShowWhole(shop->GetAdFreeTicketAmountTxt(), endValue, tween, tweenDuration);
}

void MenuManager::UpdateCheckFreeUILst(const std::string& id, CheckFreeAdsUI* badge) {
  // The first badge registered under an id stays. To put another badge under that id, call
  // RemoveCheckFreeUILst first, even if the old badge has been destroyed.
  if (!checkFreeAdsUIDict.count(id)) checkFreeAdsUIDict.emplace(id, engine::Ref<CheckFreeAdsUI>(badge));
}

void MenuManager::RemoveCheckFreeUILst(const std::string& id) { checkFreeAdsUIDict.erase(id); }

void MenuManager::UpdateFreeTicketUIAmount() {
  ++freeTicketRefreshes_;
  // Destroyed badges are skipped, not removed.
  for (auto& [id, badge] : checkFreeAdsUIDict)
    if (CheckFreeAdsUI* b = badge.Get()) b->CheckFreeUI();
}
