/*
 * Presents the monthly membership offer, with texts and gifts worked out from what the player
 * already owns. Set only supplies the price text and callbacks; the amounts, gifts and policy are
 * recomputed on every enable, so a purchase made in between shows at the next opening. Gifts
 * already owned are hidden and replaced by extra diamonds in the instant reward. The skin preview
 * leaves the offer and carries a callback that reopens the tab it came from.
 */
#include "shop/gold_membership_popup.h"

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "room/character_manager.h"
#include "services/game_analytics_manager.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"
#include "ui/menu_tab_btn_ui_handler.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}
// Replaces the first match only, and returns the text unchanged when there is none.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  if (const auto at = text.find(from); at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}
}  // namespace

void GoldMembershipPopup::Set(const std::string& cost, const std::string& productId,
                              std::function<void(const std::string&)> accept, std::function<void()> back) {
  offerTxt = cost + "/month";
  PurchasingPopupMenu::Set(offerTxt, productId, std::move(accept), std::move(back));
}

void GoldMembershipPopup::OnEnable() {
  PurchasingPopupMenu::OnEnable();
  SetActiveGifts();
  GetReward();
  UpdatePolicyContent();
}

void GoldMembershipPopup::SetActiveGifts() {
  const GameState* state = GameManager::CurrentState();
  if (!state) return;
  // These two tests must match those in GetReward, which adds the replacement diamonds for the
  // same purchases.
  Show(catOfferRewardGO, !state->CatOfferPurchased());
  Show(doubleIncomeRewardGO, !state->DoubleIncomePurchased());
}

void GoldMembershipPopup::GetReward() {
  const GameState* state = GameManager::CurrentState();
  const GameAdsManager* ads = GameAdsManager::Instance();
  if (!state || !ads) return;
  // Each owned purchase adds its replacement: 100 instant diamonds with 50 for no-ads and 30 for
  // the cat offer show as 180.
  int diamonds = ads->instantCoinReward;
  if (state->NoAdsPurchased()) diamonds += ads->adRemovalReplaceCoin;
  if (state->CatOfferPurchased()) diamonds += ads->catOfferReplaceCoin;
  if (state->DoubleIncomePurchased()) diamonds += ads->doubleIncomeReplaceCoin;
  const auto [instantHours, dailyHours] = ads->FetchGoldMemberShipIAPTimeMoneyReward();
  if (instantDiamondRewardTxt) instantDiamondRewardTxt->SetText(std::to_string(diamonds));
  if (instantMoneyHourRewardTxt) instantMoneyHourRewardTxt->SetText(std::to_string(instantHours) + "H");
  if (dailyRewardContent)
    dailyRewardContent->SetText(Replace(Replace(DAILY_REWARD_TEMPLATE, "[DIAMOND_REWARD]", std::to_string(ads->dailyCoinReward)),
                                        "[HOURS_REWARD]", std::to_string(dailyHours)));
}

void GoldMembershipPopup::UpdatePolicyContent() {
  if (const GameAdsManager* ads = GameAdsManager::Instance(); ads && policyTxt) policyTxt->SetText(ads->goldMembershipPolicy);
}

void GoldMembershipPopup::PreviewClicked() {
  CharacterManager* character = CharacterManager::Instance();
  if (!character) return;
  MainMenu* screen = MainMenu::Instance();
  // The route is read before the popup is hidden, so the callback returns to the tab that was open
  // at the click.
  const MenuTabRoute route = screen ? screen->CurrentOpenRoute() : MenuTabRoute::Home;
  // Stays empty when the offer was opened over the home screen or there is no main menu, as there
  // is no tab to restore.
  std::function<void()> back;
  if (screen && route != MenuTabRoute::Home) {
    screen->HideCurrentOpenPopup();
    // Captures only the route and looks the menu and its button up again, since they may be gone
    // when the preview closes. The equipment route also needs its outfit tab reopened.
    back = [route] {
      MainMenu* s = MainMenu::Instance();
      MenuTabBtnUiHandler* btn = s ? s->GetTabMenuBtn(route) : nullptr;
      if (!btn) return;
      btn->Select();
      s->OpenTabMenu(btn, route, MainMenu::PopupOpenFrom::TabMenu, nullptr, false);
      if (route == MenuTabRoute::Equipment)
        if (MenuManager* hub = MenuManager::Instance()) hub->OpenOutfitTab();
    };
  }
  character->ShowModelSkinReview(0, std::move(back));
}

void GoldMembershipPopup::FireAnalyticsEventPopupClick(const std::string& clickPosition) {
  if (auto* a = GameAnalyticsManager::Instance()) a->EventPopupClick("gold_subscription_preview", clickPosition);
}
