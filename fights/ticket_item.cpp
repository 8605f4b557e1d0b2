/*
 * Shows one battle pass reward and leads a tap to its claim. Setup derives the status from
 * purchase, progress and claim record, and stores the reward's data for the later tap. OnTap
 * offers the VIP ticket if it is missing, otherwise GetReward opens a popup with ClaimReward as
 * its callback, which records the claim in the game state. The status is a snapshot, so Setup has
 * to run again to show a change.
 */
#include "fights/ticket_item.h"

#include "core/currency.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "fights/battle_pass_popup_menu.h"
#include "ui/iap_impression_source.h"
#include "ui/menu_manager.h"

// The order of the tests matters: an unbought ticket is locked whatever its id. With a bought one
// at progress 5, id 6 is Lock, 5 is Unlock, and 4 is Claim or, once claimed, Done.
TicketStatus TicketItem::StatusOf(bool boughtTicket, int id, int progress, bool claimed) {
  if (!boughtTicket || id > progress) return TicketStatus::Lock;
  if (id == progress) return TicketStatus::Unlock;
  return claimed ? TicketStatus::Done : TicketStatus::Claim;
}

std::string TicketItem::ValueText(const std::string& typeOfValue, double amount, double incomePerSecond) {
  if (typeOfValue == "percent") return "+" + Currency::KiloFormat(amount) + "%";
  // For "time" the amount is a number of seconds of income: 3600 at 50 per second formats 180000.
  // The other kinds ignore the income.
  if (typeOfValue == "time") return Currency::KiloFormat(incomePerSecond * amount);
  return Currency::KiloFormat(amount);
}

std::optional<engine::Sprite> TicketItem::FindSprite(const std::vector<engine::Sprite>& sprites,
                                                     const std::string& name) {
  for (const engine::Sprite& sprite : sprites)
    if (sprite.name == name) return sprite;
  return std::nullopt;
}

void TicketItem::Setup(int id, TypeOfTicket type, std::optional<engine::Sprite> avatarSprite,
                       std::optional<engine::Sprite> iconSprite, const std::string& typeOfReward,
                       const std::string& typeOfValue, bool isClaimed, double amount, bool boughtTicket) {
  id_ = id;
  type_ = type;
  typeOfReward_ = typeOfReward;
  typeOfValue_ = typeOfValue;
  amount_ = amount;
  boughtTicket_ = boughtTicket;
  const GameState* state = GameManager::CurrentState();
  // Without a game state the progress counts as 1, so the first ticket is at most unlocked and
  // higher ones are locked.
  status = StatusOf(boughtTicket, id, state ? BattlePassPopupMenu::ActiveProgress(*state) : 1, isClaimed);
  if (avatar) avatar->sprite = avatarSprite;
  if (icon) icon->sprite = iconSprite;
  if (value) value->SetText(ValueText(typeOfValue, amount, state ? state->TotalMoneyPerSecond() : 0));
  // Unlock has no object of its own: it shows as none of these being active.
  if (status_Done) status_Done->SetActive(status == TicketStatus::Done);
  if (claimed_Panel) claimed_Panel->SetActive(status == TicketStatus::Done);
  if (status_Lock) status_Lock->SetActive(status == TicketStatus::Lock);
  if (status_Claim) status_Claim->SetActive(status == TicketStatus::Claim);
  if (engine::Button* b = button.Get()) {
    // Setup can run repeatedly on the same item; without clearing, one tap would call OnTap
    // several times.
    b->onClick.Clear();
    engine::Ref<TicketItem> self(this);
    b->onClick.Add([self] {
      if (self) self->OnTap();
    });
  }
}

void TicketItem::OnTap() {
  const GameState* state = GameManager::CurrentState();
  // A missing game state counts as not purchased. This test precedes the status, so even a locked
  // VIP reward answers a tap with the offer.
  if (type_ == TypeOfTicket::Vip && !(state && state->VipTicketPurchased())) {
    ShowVipTicketOffer();
    return;
  }
  GetReward(id_, type_, typeOfReward_, typeOfValue_, amount_);
}

void TicketItem::GetReward(int id, TypeOfTicket type, const std::string& typeOfReward, const std::string& typeOfValue,
                           double amount) {
  MenuManager* hub = MenuManager::Instance();
  if (!hub) return;
  const std::string avatarName = avatar ? avatar->spriteName() : std::string();
  const std::string iconName = icon ? icon->spriteName() : std::string();
  engine::Ref<TicketItem> self(this);
  // The popup may outlive this item, so the callback holds a Ref and copies of the id and type.
  auto finish = [self, id, type] {
    if (self) self->ClaimReward(id, type);
  };
  // During an event the popup opens for any status and is told whether the reward is claimable or
  // done; otherwise it opens for claimable rewards alone.
  if (BattlePassPopupMenu::IsEvent()) {
    hub->DisplayGetRewardEventPopup(id, type, avatarName, iconName, typeOfReward, typeOfValue, "{0}", amount,
                                    status == TicketStatus::Claim, status == TicketStatus::Done, finish);
  } else if (status == TicketStatus::Claim) {
    hub->DisplayGetRewardPopup(id, type, avatarName, iconName, typeOfReward, typeOfValue, amount, finish);
  }
}

void TicketItem::ClaimReward(int id, TypeOfTicket type) {
  // The status is tested again because the event popup carries this callback for rewards that
  // cannot be claimed, too.
  if (status != TicketStatus::Claim) return;
  GameState* state = GameManager::CurrentState();
  if (!state) return;
  // The claim lists keep an id once, whoever records it first.
  const bool event = BattlePassPopupMenu::IsEvent();
  if (type == TypeOfTicket::Vip) event ? state->ClaimVipTicketEvent(id) : state->ClaimVipTicket(id);
  if (type == TypeOfTicket::Free) event ? state->ClaimFreeTicketEvent(id) : state->ClaimFreeTicket(id);
}

// Acts as a tap for claimable rewards only, so calling it on other items opens neither a popup nor
// the VIP offer.
void TicketItem::CallClickRewardButton() {
  if (status == TicketStatus::Claim) OnTap();
}

void TicketItem::ShowVipTicketOffer() {
  if (MenuManager* hub = MenuManager::Instance())
    hub->DisplayVipTicket(IAPImpressionSource::icon_click, IAPImpressionPosition::none, nullptr);
}
