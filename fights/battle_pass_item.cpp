/*
 * Fills one ladder row from its data: level, boss avatar, both tickets and the connector. OnSetup
 * compares the row's ID with the player's progress and picks one of three connector states: full,
 * empty or animated. The animation is a chain of callbacks in which the end of the circle's tween
 * starts the bar's, and the end of the bar's shows the effect.
 */
#include "fights/battle_pass_item.h"

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/resource_manager.h"
#include "engine/ui/tween_ui.h"
#include "fights/battle_pass_popup_menu.h"

engine::Sprite BattlePassItem::LoadSprite(const std::string& avatar) { return engine::Sprite{kAvatarFolder + avatar}; }

void BattlePassItem::OnSetup(const BattlePassDataSet& row) {
  const auto boss = MinigameDatabase::GetBossBattlePass(row.BossID);
  const GameState* state = GameManager::CurrentState();
  const int progress = state ? BattlePassPopupMenu::ActiveProgress(*state) : 1;
  ID = row.ID;
  gameObject().SetName(CellName(row.ID));
  if (txtLevel) txtLevel->SetText(boss ? std::to_string(boss->Level) : std::string());
  if (imgAvatar && boss) imgAvatar->sprite = LoadSprite(boss->Avatar);
  if (effect) effect->SetActive(false);
  if (selected) selected->SetActive(progress == row.ID);
  const bool vipOwned = state && state->VipTicketPurchased();
  if (TicketItem* vip = vipTicket.Get())
    vip->Setup(row.ID, TypeOfTicket::Vip, TicketItem::FindSprite(rewardImages, row.VipRewardAvatar()),
               TicketItem::FindSprite(rewardImages, row.VipRewardIcon()), row.TypeOfVipReward(),
               row.TypeOfVipRewardValue(), state && BattlePassPopupMenu::IsClaimed(*state, row.ID, TypeOfTicket::Vip),
               row.VipRewardValue(), vipOwned);
  // The last argument differs from the VIP call: the free ticket passes true, the VIP ticket only
  // after the purchase.
  if (TicketItem* free = freeTicket.Get())
    free->Setup(row.ID, TypeOfTicket::Free, TicketItem::FindSprite(rewardImages, row.FreeRewardAvatar()),
                TicketItem::FindSprite(rewardImages, row.FreeRewardIcon()), row.TypeOfFreeReward(),
                row.TypeOfFreeRewardValue(),
                state && BattlePassPopupMenu::IsClaimed(*state, row.ID, TypeOfTicket::Free), row.FreeRewardValue(),
                true);
  // With progress 5, rung 4 was just beaten and animates, rungs 1 to 3 are full, and 5 and above
  // stay empty.
  if (row.ID == progress - 1) {
    fillProgressBar();
    // The rung just beaten offers its free reward at once.
    if (TicketItem* free = freeTicket.Get()) free->CallClickRewardButton();
  } else if (row.ID < progress - 1) {
    fullProgressBar();
  } else {
    emptyProgressBar();
  }
}

void BattlePassItem::emptyProgressBar() {
  if (progressBar) progressBar->SetValue(0);
  if (progressCircle) progressCircle->SetFillAmount(0);
}

void BattlePassItem::fullProgressBar() {
  if (progressBar) progressBar->SetValue(1);
  if (progressCircle) progressCircle->SetFillAmount(1);
}

void BattlePassItem::fillProgressBar() {
  emptyProgressBar();
  // The tweens end later, when this cell may be gone, so the callbacks test a Ref instead of
  // capturing this.
  engine::Ref<BattlePassItem> self(this);
  // Circle and bar share the duration: 0.3 s gives each 0.15 s. If one is missing, its step is
  // skipped and the chain goes on at once.
  const float half = duration * 0.5f;
  auto slider = [self, half] {
    if (!self) return;
    auto shown = [self] {
      if (self && self->effect) self->effect->SetActive(true);
    };
    if (engine::Slider* bar = self->progressBar.Get())
      engine::DOValue(*bar, 1, half)->SetLink(&self->gameObject()).OnComplete(shown);
    else
      shown();
  };
  if (engine::Image* circle = progressCircle.Get())
    engine::DOFillAmount(*circle, 1, half)->SetLink(&gameObject()).OnComplete(slider);
  else
    slider();
}
