/*
 * Fills the starter pack popup, runs its header animation and countdown, and hands a purchase to
 * the menu hub. Set prepares the texts and the availability flag that the per-frame update relies
 * on, so it belongs before the popup is shown. Moving onscreen starts the delayed switch to the
 * idle animation, and going back cancels it.
 */
#include "shop/starter_pack_popup.h"

#include "ads/game_ads_manager.h"
#include "core/currency.h"
#include "core/game_manager.h"
#include "shop/game_iap_manager.h"
#include "shop/progression_pack_popup.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"

void StarterPackPopup::SetImpressionParams(IAPImpressionSource source, IAPImpressionPosition position) {
  P_IAPImpressionSource = source;
  P_IAPImpressionPosition = position;
  if (IAPImpressionEvents* tag = iapImpressionEvents.Get()) tag->OnShow(source, position);
}

void StarterPackPopup::Set(std::function<void()> back) {
  if (priceTxt)
    if (const GameManager* gm = GameManager::Instance(); gm && gm->GameIAPManager)
      priceTxt->SetText(gm->GameIAPManager->GetLocalizedPriceString(IAPItem::IAP_STARTER_PACK));
  // Sampled once here; Update reads the stored flag, so a later change in availability is not
  // noticed until the next Set.
  isStarterPackAvailable = MainMenu::IsStarterPackAvailable();
  if (const GameAdsManager* ads = GameAdsManager::Instance()) {
    if (itemNameTxt) itemNameTxt->SetText(ProgressionPackPopup::EquipmentName(ads->starterPackItemRewardID));
    if (coinReward) coinReward->SetText(std::to_string(ads->starterPackCoinReward));
    if (moneyReward) moneyReward->SetText(Currency::KiloFormat(ads->FetchStarterPackInstantMoneyReward()));
  }
  if (engine::Animation* header = animHeader.Get(); header && header->GetClip(startAnim)) header->Play(startAnim);
  onBack = std::move(back);
}

void StarterPackPopup::MoveOnscreen(bool autokill) {
  PopupMenu::MoveOnscreen(autokill);
  // Restarts the two-second wait if the popup is shown again, so one idle switch is pending at a
  // time.
  if (idleRoutine_.Valid()) StopRoutine(idleRoutine_);
  idleRoutine_ = StartRoutine(C_Idle());
}

engine::Routine StarterPackPopup::C_Idle() {
  co_await engine::WaitSeconds{2.0};
  if (engine::Animation* header = animHeader.Get(); header && header->GetClip(idleAnim)) header->Play(idleAnim);
}

void StarterPackPopup::Update() {
  PopupMenu::Update();
  if (isStarterPackAvailable) MainMenu::UpdateTimeCountdownStarterPack(timeCountdown.Get());
}

// The pending routine is stopped before the header, otherwise it could start the idle clip on a
// closing popup. The callback is copied first, so it may replace onBack while running.
void StarterPackPopup::OnBack() {
  if (idleRoutine_.Valid()) StopRoutine(idleRoutine_);
  idleRoutine_ = {};
  if (engine::Animation* header = animHeader.Get()) header->Stop();
  if (auto back = onBack) back();
  OnPopupClose.Invoke();
  MoveOffscreen(nullptr);
}

void StarterPackPopup::PurchaseClicked() {
  MenuManager* hub = MenuManager::Instance();
  // Without a hub the click is not reported to the impression tag either.
  if (!hub) return;
  if (IAPImpressionEvents* tag = iapImpressionEvents.Get()) tag->OnClick();
  hub->ShowLoadingPopup(true);
  // With no buy button the purchase starts from the zero position.
  const engine::Vec3 from = buyBtn ? buyBtn->transform().position() : engine::Vec3{};
  hub->HandleStarterPackPurchase(from, false, nullptr);
}
