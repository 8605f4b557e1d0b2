/*
 * Decides whether a rewarded-ad button shows the ad icon or the free tag, and keeps the ticket
 * count on that tag current. CheckFreeUI does the work, either on enable or on request when
 * isManualShow is set. A free badge registers with MenuManager under its own id, and OnDestroy
 * uses that id to take it off the list.
 */
#include "fights/check_free_ads_ui.h"

#include <cstdio>

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/hb_utils.h"
#include "engine/engine.h"
#include "ui/menu_manager.h"

bool CheckFreeAdsUI::IsFreeAdsValid() {
  const GameAdsManager* ads = GameAdsManager::Instance();
  const GameState* state = GameManager::CurrentState();
  if (!ads || !state) return false;
  return state->IsGoldMembershipSubscriptionPurchased || (ads->activeAdFreeTicket && state->GetAdFreeTicket() > 0);
}

void CheckFreeAdsUI::CheckFreeUI() {
  isFree = IsFreeAdsValid();
  if (adsImg) adsImg->SetActive(!isFree);
  if (adsTagFreeImg) adsTagFreeImg->SetActive(isFree);
  if (!isFree) return;
  // The id is the key for the registration below, and OnEnable may come before Start has made one.
  CreateUniqueID();
  if (MenuManager* hub = MenuManager::Instance()) hub->UpdateCheckFreeUILst(id, this);
  UpdateFreeTicketAmount();
}

std::string CheckFreeAdsUI::TicketText(int tickets) {
  return tickets >= 1000 ? std::string("x999+") : "x" + std::to_string(tickets);
}

void CheckFreeAdsUI::UpdateFreeTicketAmount() {
  engine::Text* text = adsSkipTicketAmountTxt.Get();
  if (!text) return;
  const GameState* state = GameManager::CurrentState();
  const bool gold = state && state->IsGoldMembershipSubscriptionPurchased;
  // A gold member spends no tickets, so the count is hidden.
  text->gameObject().SetActive(!gold);
  if (!gold) text->SetText(TicketText(state ? state->GetAdFreeTicket() : 0));
}

void CheckFreeAdsUI::ToggleActivation(bool isActive) {
  if (isActive) {
    CheckFreeUI();
    return;
  }
  isFree = false;
  if (adsImg) adsImg->SetActive(false);
  if (adsTagFreeImg) adsTagFreeImg->SetActive(false);
}

// Also false while a parent of the tag is hidden.
bool CheckFreeAdsUI::IsShowing() const { return adsTagFreeImg && adsTagFreeImg->activeInHierarchy(); }

void CheckFreeAdsUI::CreateUniqueID() {
  // An existing id is kept, since OnDestroy must remove the same key that was registered.
  if (!id.empty()) return;
  // A version-4 style identifier in its 36-character text form.
  auto& random = engine::Engine::Current().random();
  char text[37];
  unsigned v[8];
  for (unsigned& part : v) part = static_cast<unsigned>(random.Range(0, 0x10000));
  // The masks set the version and variant bits: 0xabcd in v[3] prints as 4bcd, and 0x1234 in v[4]
  // becomes 9234.
  std::snprintf(text, sizeof text, "%04x%04x-%04x-4%03x-%04x-%04x%04x%04x", v[0], v[1], v[2], v[3] & 0xfff,
                (v[4] & 0x3fff) | 0x8000, v[5], v[6], v[7]);
  id = text;
}

void CheckFreeAdsUI::OnEnable() {
  if (!isManualShow) CheckFreeUI();
}

void CheckFreeAdsUI::OnDestroy() {
  if (id.empty() || !GameManager::Instance()) return;
  if (MenuManager* hub = MenuManager::Instance()) hub->RemoveCheckFreeUILst(id);
}
