// The popup hub's result and reward flows. Until each popup's own class exists its flow keeps
// the chain going: without its popup the continuation runs.
#include "ads/game_ads_manager.h"
#include "engine/log.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"
#include "ui/rewarded_popup_menu.h"
#include "ui/popup_menu.h"

#include <charconv>
#include <memory>

#include "core/equipment_database.h"
#include "core/game_manager.h"
#include "core/once.h"
#include "core/game_state.h"
#include "core/save_manager.h"
#include "core/submain_database.h"
#include "core/timer.h"
#include "fights/lucky_spin_manager.h"
#include "progression/daily_reward_popup.h"
#include "fights/lucky_spin_type.h"
#include "room/character_manager.h"
#include "ui/ads_popup_menu.h"
#include "core/currency_positions.h"
#include <cmath>
#include <string_view>
#include "room/game_room_manager.h"
#include "services/game_analytics_manager.h"
#include "ui/level_up_popup_menu.h"
#include "fights/game_mini_manager.h"
#include "fights/get_reward_event_popup.h"
#include "fights/get_reward_popup.h"
#include "fights/minigame.h"
#include "fights/vs_popup.h"
#include "progression/daily_event_manager.h"
#include "ui/new_item_popup_menu.h"

namespace {

// Requests a rewarded ad that answers exactly once: `finished` when it paid, `failed` when it
// closed unpaid and also when no ad could be shown at all (the policy then calls back nothing).
void RequestRewardedOnce(std::function<void()> finished, std::function<void()> failed) {
  GameAdsManager* ads = GameAdsManager::Instance();
  // Both callbacks hold the same heap flag, so whichever runs first sets it and the other then
  // does nothing. Two separate flags could let one request both pay and fail.
  auto answered = std::make_shared<bool>(false);
  auto paid = [answered, finished = std::move(finished)] {
    if (*answered) return;
    *answered = true;
    if (finished) finished();
  };
  auto unpaid = [answered, failed] {
    if (*answered) return;
    *answered = true;
    if (failed) failed();
  };
  // Without an ads manager the request counts as failed, so the caller still gets its one answer,
  // here before this function returns.
  if (!ads) {
    unpaid();
    return;
  }
  // The counter is read before the request because an unchanged value afterwards is the sign that
  // no ad was started. With 7 before and 7 after and no answer yet, `unpaid` runs at once; with 8
  // after, the answer is left to the ad's callbacks. If a callback already ran inside the call,
  // `answered` stops the second one.
  const int shownBefore = ads->numberOfAdsShowed;
  ads->ShowRewardedVideo(paid, unpaid);
  if (!*answered && ads->numberOfAdsShowed == shownBefore) unpaid();
}

// The reward and the note that this level's reward is taken are saved together, so a quit in the
// gate fight that follows cannot pay it twice.
void PayLevelUpReward(GameState& state, double amount) {
  state.AddMoney(amount, false);
  // The claim is stored as the current Progress, so this must run before anything moves Progress
  // on, and before SaveGame, or the saved note would not match the level just paid.
  state.LevelUpRewardClaimed = state.Progress;
  if (SaveManager* save = SaveManager::InstanceOrNull()) save->SaveGame();
}

}  // namespace

// `finish` travels down a chain: the claim pays and saves, hands it to the room's
// PlayISLevelUpPopupIfAvailable, and with `showEffect` the money burst plays before the caller's
// own continuation. If the popup can't be loaded, the reward is paid here and `finish` runs
// directly, without the burst.
void MenuManager::DisplayLevelUpPopup(double value, float progress, bool showEffect, std::function<void()> finish) {
  GameManager* gm = GameManager::Instance();
  LevelUpPopupMenu* popup = nullptr;
  // A loaded popup of another type counts as missing, because the cast then gives null.
  if (PopupMenu* loaded = LoadPopupOnce(levelUpPopup, "LevelUpPopup", PopupTransform()))
    popup = dynamic_cast<LevelUpPopupMenu*>(loaded);
  if (!popup) {
    // Without its popup the claim path's reward keeps the level-up going.
    engine::Log::Info("[MenuManager] Level-up reward {} paid without its popup", value);
    if (gm && gm->GameState) PayLevelUpReward(*gm->GameState, value);
    if (finish) finish();
    return;
  }
  // OK and back both claim, once: the reward is never lost and the level-up always goes on.
  engine::Ref<LevelUpPopupMenu> ref(popup);
  // Sampled while the popup opens, so the claim decides on event 42 by the level that was current
  // then, even if Progress has changed by the time of the answer.
  const bool firstLevelUp = gm && gm->GameState && gm->GameState->Progress == 1;
  // The claim reads this flag to tell an ad claim from a plain one, so it has to start cleared
  // each time the popup is opened.
  popup->RewardedWithAd = false;
  // With the effect the level-up goes on when the money burst has played.
  if (showEffect) {
    engine::Ref<MenuManager> self(this);
    // The lambda copies the old `finish` before the assignment replaces it, so it wraps the
    // caller's continuation and does not call itself. If this manager is gone by then, the burst
    // is skipped and the continuation still runs.
    finish = [self, finish] {
      if (self)
        self->DisplayMoneyRewardEffect(finish);
      else if (finish)
        finish();
    };
  }
  auto claim = Once([ref, value, finish, firstLevelUp] {
    // The amount is read from the popup at claim time because it may differ from `value` by then.
    // If the popup has been destroyed, the plain `value` is paid instead.
    const double amount = ref ? ref->RewardValue : value;
    GameManager* g = GameManager::Instance();
    if (g && g->GameState) PayLevelUpReward(*g->GameState, amount);
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) {
      const bool withAd = ref && ref->RewardedWithAd;
      analytics->LevelUpReward(withAd ? 1 : 0);
      if (withAd) analytics->LevelUpRewardAds();
      analytics->EventMoneyReceive(MoneyReceivePosition::level_up, amount);
      if (firstLevelUp) analytics->FTUE_Events(42);
    }
    // The room takes over the continuation here; it is called directly only when there is no room,
    // so it isn't run from both branches.
    if (GameRoomManager* room = GameRoomManager::Instance())
      room->PlayISLevelUpPopupIfAvailable(0.2f, finish);
    else if (finish)
      finish();
  });
  const GameAdsManager* ads = GameAdsManager::Instance();
  // A `value` of 500 with a multiplier of 3 puts 500 and 1500 on the popup. Without an ads manager
  // the multiplier is 1 and both amounts are the same.
  const int multiplier = ads ? ads->levelUpDefaultMultiplier : 1;
  popup->Set("", value, value * multiplier, claim, claim);
  popup->SetLevelStatUpdate();
  popup->SetProgress(progress);
  popup->SetAdsButtonState(LuckySpinType::LEVEL_UP);
  const LuckySpinManager* spins = LuckySpinManager::Instance();
  // A missing spin manager is reported like a disabled spin. When the spin is enabled, nothing is
  // reported from here.
  if (!(spins && spins->GetRewardData(LuckySpinType::LEVEL_UP).enable))
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance())
      analytics->LuckySpin2DShow(false, MoneyReceivePosition::level_up);
  popup->MoveOnscreen(false);
  if (gm && gm->GameState && gm->GameState->Progress == 1)
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->FTUE_Events(41);
}

void MenuManager::CheckShowPopupCallback() {
  // Exactly one opening, each ending in the subscription renewal check.
  engine::Ref<MenuManager> self(this);
  auto renewal = [self] {
    if (self) self->CheckShowSubscriptionRenewalRewardPopup(nullptr);
  };
  const DailyEventManager* calendar = DailyEventManager::Instance();
  const GameState* state = GameManager::CurrentState();
  // The daily reward comes before the sale. Closing it leads to the second offer and from there to
  // the renewal check, while the sale goes straight to the renewal check. A missing calendar or
  // game state simply moves on to the next choice.
  if (calendar && calendar->IsEnableDailyEvent() && state && state->IsShowDailyRewardRemind) {
    DisplayDailyRewardPopup([self, renewal] {
      if (self) self->CheckShowSecondOfferPopup(renewal);
    });
  } else if (MainMenu::IsProgressionPackSale()) {
    DisplayProgressionCombo(IAPImpressionSource::pop_up_direct, IAPImpressionPosition::start_session, renewal);
  } else {
    CheckShowSecondOfferPopup(renewal);
  }
}

void MenuManager::DisplayDailyRewardPopup(std::function<void()> onBack) {
  auto* popup = dynamic_cast<DailyRewardPopup*>(LoadPopupOnce(dailyRewardPopup, "DailyRewardPopup", PopupTransform()));
  // Running `onBack` here keeps the session-start chain of CheckShowPopupCallback moving when the
  // daily popup can't be loaded.
  if (!popup) {
    if (onBack) onBack();
    return;
  }
  popup->Set(std::move(onBack));
  popup->MoveOnscreen(false);
}

bool MenuManager::NewItemPopupBusy() const {
  // A list closed without an answer (the popup hidden some other way) holds nothing up.
  const PopupMenu* popup = newItemPopup.Get();
  // `newItemShowPending_` covers the gap between filling the popup and its delayed MoveOnscreen,
  // when its object may still be inactive. Without it a second request in that gap would overwrite
  // the first list and lose its continuation.
  return newItemOpen_ && popup && (newItemShowPending_ || popup->gameObject().activeSelf());
}

// Shows at most one waiting request. The answer to that list schedules this method again, which is
// how the rest of the queue follows.
void MenuManager::ShowNextNewItemPopup() {
  if (pendingNewItems_.empty() || NewItemPopupBusy()) return;
  // The answered list is still on its way off screen: the next one follows once it is hidden.
  if (const PopupMenu* popup = newItemPopup.Get(); popup && popup->gameObject().activeSelf()) {
    engine::Ref<MenuManager> self(this);
    // The method posts itself again at the end of each frame until the popup's object is inactive.
    // The forced flag keeps this going while the manager's own object is inactive.
    Timer::AtEndOfFrame([self] {
      if (self) self->ShowNextNewItemPopup();
    }, this, /*forceEvenIfObjectIsInactive=*/true);
    return;
  }
  // The request is moved out and popped before it is shown, because DisplayNewItemPopup may run
  // `finish` at once, and that code may add to the same queue.
  NewItemRequest next = std::move(pendingNewItems_.front());
  pendingNewItems_.pop_front();
  DisplayNewItemPopup(next.submainItems, next.equipmentItems, next.gymBagReceivedAmount, std::move(next.finish));
}

// Fills and shows the popup with the items that could be found, or queues the whole request,
// continuation included, while another list is waiting for its answer.
void MenuManager::DisplayNewItemPopup(const std::vector<int>& submainItems, const std::vector<std::string>& equipmentItems,
                                      int gymBagReceivedAmount, std::function<void()> finish) {
  if (NewItemPopupBusy()) {
    pendingNewItems_.push_back({submainItems, equipmentItems, gymBagReceivedAmount, std::move(finish)});
    return;
  }
  // A list that was hidden without an answer leaves this flag set. It is cleared before loading,
  // so a failed load doesn't leave the popup marked as open.
  newItemOpen_ = false;
  NewItemPopupMenu* popup = nullptr;
  if (PopupMenu* loaded = LoadPopupOnce(newItemPopup, "newItemPopup", PopupTransform()))
    popup = dynamic_cast<NewItemPopupMenu*>(loaded);
  if (!popup) {
    if (finish) finish();
    return;
  }
  std::vector<std::shared_ptr<SubmainItemDataSet>> submain;
  // Ids the database doesn't know are skipped: with ids 4 and 9 where 9 is unknown, the popup gets
  // one row and the rest of the request goes on.
  for (int id : submainItems)
    if (auto item = SubmainDatabase::GetItem(id)) submain.push_back(item);
  std::vector<EquipmentDatabase::Row> equipment;
  for (const std::string& text : equipmentItems) {
    int id = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole text must be a number that fits an int. "12" looks up id 12, while "12a", an empty
    // text or an overflowing number is skipped.
    if (ec == std::errc() && end == text.data() + text.size())
      if (auto row = EquipmentDatabase::GetEquipmentItem(id)) equipment.push_back(row);
  }
  // OK or back: the caller's continuation runs once either way (the level-up's lock screen hangs on it).
  // Then the next waiting list, if any.
  engine::Ref<MenuManager> self(this);
  // `finish` runs even if this manager no longer exists; only the flag and the queue need the
  // manager.
  auto done = Once([finish = std::move(finish), self] {
    if (self) self->newItemOpen_ = false;
    if (finish) finish();
    if (!self) return;
    // Not from inside the answer: the popup first finishes with the answered list's rows.
    Timer::AtEndOfFrame([self] {
      if (self) self->ShowNextNewItemPopup();
    }, self.Get(), /*forceEvenIfObjectIsInactive=*/true);
  });
  // The qualified call reaches the base Set with the two answers. The call after it is the popup's
  // own Set, which takes the lists and the function that destroys their rows.
  popup->ConfirmPopupMenu::Set(done, done);
  popup->Set(submain, equipment, gymBagReceivedAmount, [](const std::vector<engine::GameObject*>& rows) {
    for (engine::GameObject* row : rows) engine::Destroy(row);
  });
  // Both flags are set before the delayed call is made, so a request that arrives before the popup
  // is on screen goes into the queue.
  newItemOpen_ = true;
  newItemShowPending_ = true;
  engine::Ref<NewItemPopupMenu> ref(popup);
  // The pending flag is cleared whether or not the popup survived the delay. From then on the
  // popup's active state decides whether an open list counts as busy.
  Timer::DelayedCall(popup->TimeDelay(), [ref, self] {
    if (self) self->newItemShowPending_ = false;
    if (ref) ref->MoveOnscreen(false);
  }, this, /*forceEvenIfObjectIsInactive=*/true);
}

// The argument type picks the overload: an int sets up and opens the versus popup, a bool only
// switches its canvas. Pass true or false to the second one, since a literal 1 or 0 would land
// here.
void MenuManager::ShowVSPopup(int battlepassID) {
  auto* popup = dynamic_cast<VSPopup*>(LoadPopupOnce(vsPopup, "VsPopup", PopupTransform()));
  if (!popup) return;
  engine::Ref<MenuManager> self(this);
  auto mainCamera = [](bool active) {
    GameManager* gm = GameManager::Instance();
    if (gm && gm->MainCamera) gm->MainCamera->gameObject().SetActive(active);
  };
  // The two callbacks are a pair: the first turns the versus canvas on and the main camera off,
  // the second undoes both and then starts the fight. Anything added to one needs its counterpart
  // in the other, or the main camera could stay off.
  popup->OnSetup(
      battlepassID,
      [self, mainCamera] {
        if (self) self->ShowVSPopup(true);
        mainCamera(false);
      },
      [self, mainCamera] {
        if (self) self->ShowVSPopup(false);
        mainCamera(true);
        // The fight waits behind the versus screen: its HUD, the boosters and the fighters go on.
        GameMiniManager* host = GameMiniManager::Instance();
        // The fight is looked up when the versus screen is left, not captured when it opens, so
        // the one current at that moment is started, or none if there is none.
        if (_Minigame* fight = host ? host->GetMinigame() : nullptr) fight->StartUncovered();
      });
  popup->MoveOnscreen(false);
}

void MenuManager::ShowVSPopup(bool isActive) {
  if (engine::GameObject* canvas = vsPopupCanvas.Get()) canvas->SetActive(isActive);
}

// The 0 is never displayed: with `amounts` false the shared helper ignores the value.
void MenuManager::ShowResultWinVS(std::function<void()> ok, std::function<void()> back) {
  ShowResultPopup(winVSPopup, "winVSpopup", 0, false, std::move(ok), std::move(back));
}

// Shared by the win and lose flows, each with its own popup slot. It returns true only when the
// popup was shown; otherwise it runs `back`, not `ok`, so the flow goes on as if the player had
// declined.
bool MenuManager::ShowResultPopup(engine::Ref<PopupMenu>& slot, const char* name, int value, bool amounts,
                                  std::function<void()> ok, std::function<void()> back) {
  auto* popup = dynamic_cast<ConfirmPopupMenu*>(LoadPopupOnce(slot, name, PopupTransform()));
  if (!popup) {
    if (back) back();
    return false;
  }
  // Amounts are set only on a popup that can show them: a value of 300 offers 300 and 600. Any
  // other confirm popup just gets its two answers. The factor 2.0 makes the product a double, so
  // doubling a large int can't overflow.
  auto* ads = dynamic_cast<AdsPopupMenu*>(popup);
  if (amounts && ads)
    ads->Set("", value, 2.0 * value, std::move(ok), std::move(back));
  else
    popup->ConfirmPopupMenu::Set(std::move(ok), std::move(back));
  popup->MoveOnscreen(false);
  return true;
}

void MenuManager::ShowResultWin(int value, std::function<void()> ok, std::function<void()> back) {
  ShowResultPopup(winPopup, "winPopup", value, true, std::move(ok), std::move(back));
}

bool MenuManager::IsResultWinOpen() const { return IsLive(winPopup.Get()); }

void MenuManager::ShowResultLose(int value, int failCount, std::function<void()> ok, std::function<void()> back) {
  // Fail counts 0 and 1 get the ordinary popup with amounts; from 2 on the second version appears
  // without them. Its analytics event is sent only if that popup was really shown.
  if (failCount < 2) {
    ShowResultPopup(losePopup, "LosePopup", value, true, std::move(ok), std::move(back));
    return;
  }
  if (ShowResultPopup(losePopupV2, "LosePopupV2", value, false, std::move(ok), std::move(back)))
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->EventPopupShow("levelup_story_fight");
}

void MenuManager::ShowResultLoseEvent(int value, std::function<void()> ok, std::function<void()> back) {
  ShowResultPopup(loseEventPopup, "LoseEventPopup", value, true, std::move(ok), std::move(back));
}

// Three outcomes compete to pay the machine: back pays `value`, a finished ad pays the multiplied
// amount, and a failed ad falls back to `value`. All go through `pay`, where the first call wins.
void MenuManager::ShowMinigameWin(double value, float score, std::function<void(double)> callback) {
  auto* popup = dynamic_cast<AdsPopupMenu*>(LoadPopupOnce(miniGameWinPopup, "miniGameWinPopup", PopupTransform()));
  if (!popup) {
    // Without its popup the machine is paid as by the claim button.
    if (callback) callback(value);
    return;
  }
  const GameRoomManager* room = GameRoomManager::Instance();
  // Every exercise other than Mini_Punch, and also a missing room, is reported as the hammer.
  const MoneyReceivePosition position = room && room->CurrentExercise() == Exercise::Mini_Punch
                                            ? MoneyReceivePosition::minigame_punch
                                            : MoneyReceivePosition::minigame_hammer;
  const GameAdsManager* ads = GameAdsManager::Instance();
  const int multiplier = ads ? ads->minigameUpDefaultMultiplier : 2;
  const LuckySpinManager* spins = LuckySpinManager::Instance();
  const bool spinOn = spins && spins->GetRewardData(LuckySpinType::MINIGAME).enable;
  if (!spinOn)
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->LuckySpin2DShow(false, position);
  engine::Ref<MenuManager> self(this);
  engine::Ref<AdsPopupMenu> ref(popup);
  // The machine is paid once, whichever way the popup is left.
  auto paid = std::make_shared<bool>(false);
  // The result tells the caller whether this very call paid, so a claim event is sent only by the
  // path that won. The flag is set before the callback runs, so a repeated call from inside it
  // pays nothing.
  auto pay = [paid, callback](double amount) {
    if (*paid) return false;
    *paid = true;
    if (callback) callback(amount);
    return true;
  };
  auto offerRating = [self] {
    if (self) self->DisplayRating([] {}, nullptr);
  };
  // Serves both the back answer and an ad that failed, since both end in the plain amount.
  auto claimUnpaid = [pay, value, score] {
    if (pay(value))
      if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->MachineClaim(score, false);
  };
  // Both answers first let the popup close, so the rating prompt can follow it.
  auto afterClose = [ref](std::function<void()> then) {
    // With the popup already gone there is no closing to wait for, so the next step runs at once.
    // Otherwise it runs from the MoveOffscreen callback, after the popup's object is switched off.
    if (!ref) {
      then();
      return;
    }
    ref->MoveOffscreen([ref, then] {
      if (ref) ref->gameObject().SetActive(false);
      then();
    });
  };
  auto back = [afterClose, claimUnpaid, offerRating] {
    afterClose([claimUnpaid, offerRating] {
      claimUnpaid();
      offerRating();
    });
  };
  auto ok = [self, ref, afterClose, pay, claimUnpaid, offerRating, value, score, multiplier, position] {
    // Multiplier and pause are taken now, while the popup still exists, and carried into the
    // request. A `value` of 100 with a multiplier of 3 fixes `extra` at 300 before the popup
    // closes.
    const double extra = value * (ref ? ref->TakeAdMultiplier(multiplier, position) : multiplier);
    const float pause = ref ? ref->GetTimeDelayOfLuckySpin() : 0;
    auto request = [pay, claimUnpaid, offerRating, extra, score] {
      RequestRewardedOnce(
          [pay, extra, score] {
            if (!pay(extra)) return;
            if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) {
              analytics->MachineClaim(score, true);
              analytics->MachineClaimAds(score);
            }
          },
          claimUnpaid);
      offerRating();
    };
    afterClose([self, request, pause] {
      // The timer needs a living manager as its owner. If the manager is gone the request is made
      // without the pause, so the machine is still paid.
      if (pause > 0 && self)
        Timer::DelayedCall(pause, request, self.Get(), /*forceEvenIfObjectIsInactive=*/true);
      else
        request();
    });
  };
  popup->Set("", value, value * multiplier, ok, back);
  popup->SetAdsButtonState(LuckySpinType::MINIGAME);
  popup->MoveOnscreen(false);
}

void MenuManager::DisplayRewardedPopup(double amount, const std::string& type) {
  const auto offer = ParseOfferType(type);
  if (!offer) {
    engine::Log::Warning("[MenuManager] '{}' is not an offer; nothing is granted", type);
    return;
  }
  // A missing popup for this offer only skips its Claimed call; the ads manager is told about the
  // claim either way.
  if (auto it = m_rewardedPopup.find(*offer); it != m_rewardedPopup.end())
    if (auto* popup = dynamic_cast<RewardedPopupMenu*>(it->second.Get())) popup->Claimed(amount);
  if (GameAdsManager* ads = GameAdsManager::Instance()) ads->OfferClaimed(*offer, amount);
}

bool MenuManager::RewardedPopupVisible() const {
  // The map can keep an entry whose popup is gone or hidden, so each one is tested and a filled
  // map alone means nothing.
  for (const auto& [type, popup] : m_rewardedPopup)
    if (IsLive(popup.Get())) return true;
  return false;
}

void MenuManager::ShowOfferReward(double amount, OFFER_TYPE type, std::function<void()> onFinish) {
  GameAdsManager* ads = GameAdsManager::Instance();
  const std::string name(ToString(type));
  // The policy pays the offer (its rewarded popup and the grant) after `onFinish`.
  if (ads) ads->ShowRewardedVideo(name, amount, onFinish, nullptr);
  // Runs right after the request without waiting for the ad's answer, and also when there is no
  // ads manager.
  if (MainMenu* screen = MainMenu::Instance()) screen->CheckFreeOfOffers();
}

// ---- Battle-pass tickets ---------------------------------------------------------------------------

void MenuManager::MarkTicketClaimed(int id, TypeOfTicket type, bool event) {
  GameManager* gm = GameManager::Instance();
  GameState* state = gm ? gm->GameState : nullptr;
  if (!state) return;
  if (type == TypeOfTicket::Free) event ? state->ClaimFreeTicketEvent(id) : state->ClaimFreeTicket(id);
  if (type == TypeOfTicket::Vip) event ? state->ClaimVipTicketEvent(id) : state->ClaimVipTicket(id);
}

bool MenuManager::DisplayGetRewardPopup(int id, TypeOfTicket type, const std::string& avatar, const std::string& icon,
                                        const std::string& typeOfReward, const std::string& typeOfValue, double value,
                                        std::function<void()> finish) {
  // An open popup is refused before anything is loaded, so the answers of the ticket it already
  // shows are not replaced. The caller learns this from the false result.
  if (IsLive(getRewardPopup.Get())) return false;
  auto* popup = dynamic_cast<GetRewardPopup*>(LoadPopupOnce(getRewardPopup, "GetReward", PopupTransform()));
  if (!popup) return false;
  engine::Ref<MenuManager> self(this);
  auto claim = Once([self, id, type, typeOfReward, typeOfValue, value, finish] {
    if (!self) return;
    MarkTicketClaimed(id, type, false);
    self->ClaimRewardBattlePass(id, type, typeOfReward, typeOfValue, value, finish);
  });
  auto ad = [self, id, type, typeOfReward, typeOfValue, value, finish] {
    GameAdsManager* ads = GameAdsManager::Instance();
    if (!ads) return;
    // The ticket is marked and paid only inside the ad's success callback, so an unpaid ad leaves
    // it claimable. A paid ad doubles the reward: a `value` of 50 pays 100.
    ads->ShowRewardedVideo(Once([self, id, type, typeOfReward, typeOfValue, value, finish] {
      if (!self) return;
      MarkTicketClaimed(id, type, false);
      self->ClaimRewardBattlePass(id, type, typeOfReward, typeOfValue, value * 2, finish);
    }), nullptr);
  };
  popup->Setup(avatar, icon, typeOfReward, typeOfValue, value, ad, claim);
  popup->MoveOnscreen(false);
  return true;
}

// The event pass version also opens for rewards that can't be taken yet: with `isGetReward` false
// the popup is shown but both answers do nothing. It returns false when the popup is missing,
// already live or the ticket is claimed.
bool MenuManager::DisplayGetRewardEventPopup(int id, TypeOfTicket type, const std::string& avatar,
                                             const std::string& icon, const std::string& typeOfReward,
                                             const std::string& typeOfValue, const std::string& strRewardInfo,
                                             double value, bool isGetReward, bool isClaimed,
                                             std::function<void()> finish) {
  auto* popup = dynamic_cast<GetRewardEventPopup*>(LoadPopupOnce(getRewardEventPopup, "GetRewardEvent", PopupTransform()));
  if (!popup || IsLive(popup) || isClaimed) return false;
  const LuckySpinManager* spins = LuckySpinManager::Instance();
  const LuckySpinRewardData spin = spins ? spins->GetRewardData(LuckySpinType::BATTLEPASS) : LuckySpinRewardData{false};
  GameAnalyticsManager* analytics = GameAnalyticsManager::Instance();
  const bool cashTime = typeOfReward == "cash" && typeOfValue == "time";
  if (cashTime && analytics) {
    GameManager* gm = GameManager::Instance();
    // A Vip ticket counts as locked without a purchased pass, and also when the game state is
    // missing. An enabled spin on a locked ticket is not reported, while a disabled spin is
    // reported in both cases.
    const bool vipLocked = type == TypeOfTicket::Vip && !(gm && gm->GameState && gm->GameState->VipTicketPurchased());
    if (!spin.enable) analytics->LuckySpin2DShow(false, MoneyReceivePosition::battlepass);
    else if (!vipLocked) analytics->LuckySpin2DShow(true, MoneyReceivePosition::battlepass);
  }
  engine::Ref<MenuManager> self(this);
  engine::Ref<AdsPopupMenu> ref(popup);
  auto claim = Once([self, id, type, typeOfReward, typeOfValue, value, isGetReward, finish] {
    if (!self || !isGetReward) return;
    MarkTicketClaimed(id, type, true);
    self->ClaimRewardBattlePass(id, type, typeOfReward, typeOfValue, value, finish);
    GameAdsManager* ads = GameAdsManager::Instance();
    // This step only compares and resets the counter. It comes after the payment, and the reset
    // comes before the room call, so counting restarts even if there is no room.
    if (ads && ads->ISBattlePassCounter_New == ads->ISBattlePassCount_New) {
      ads->ISBattlePassCounter_New = 0;
      if (GameRoomManager* room = GameRoomManager::Instance()) room->PlayISBattlePassIfAvailable(0.2f, nullptr);
    }
  });
  auto ad = [self, ref, id, type, typeOfReward, typeOfValue, value, isGetReward, finish] {
    GameAdsManager* ads = GameAdsManager::Instance();
    if (!self || !ads || !isGetReward) return;
    // The multiplier taken here is used only for cash by time. With a default of 2 and 5 taken
    // from the popup, a `value` of 60 becomes 300 for cash by time but 120 for coins, which use
    // the default; other cash is simply doubled.
    const float multiplier = ref ? ref->TakeAdMultiplier(ads->battlePassDefaultMultiplier, MoneyReceivePosition::battlepass)
                                 : static_cast<float>(ads->battlePassDefaultMultiplier);
    double extra = 0;
    float delay = 0;
    if (typeOfReward == "coin") {
      extra = value * ads->battlePassDefaultMultiplier;
    } else if (typeOfReward == "cash" && typeOfValue == "time") {
      extra = value * multiplier;
      delay = ref ? ref->GetTimeDelayOfLuckySpin() : 0;
    } else if (typeOfReward == "cash") {
      extra = value * 2;
    } else {
      return;  // no ad for other kinds
    }
    // The ticket is marked claimed with the payment: an ad that pays nothing keeps it claimable.
    auto request = [self, id, type, typeOfReward, typeOfValue, extra, finish] {
      // The ads manager is fetched again because the request may run after a delay, when the one
      // checked earlier could be gone.
      GameAdsManager* a = GameAdsManager::Instance();
      if (!self || !a) return;
      a->ShowRewardedVideo(Once([self, id, type, typeOfReward, typeOfValue, extra, finish] {
        if (!self) return;
        MarkTicketClaimed(id, type, true);
        self->ClaimRewardBattlePass(id, type, typeOfReward, typeOfValue, extra, finish);
      }), nullptr);
    };
    if (delay > 0)
      Timer::DelayedCall(delay, request, self.Get());
    else
      request();
  };
  popup->SetAdsButtonState(LuckySpinType::BATTLEPASS);
  popup->Setup(avatar, icon, typeOfReward, typeOfValue, strRewardInfo, isGetReward, ad, value, claim);
  popup->MoveOnscreen(false);
  return true;
}

// Reads a text of the form model-health-damage: "hat-20-5" gives model "hat", 20 health and 5
// damage. Any other form gives nullopt, so the caller never sees a half-filled reward.
std::optional<MenuManager::ItemReward> MenuManager::ParseItemReward(const std::string& text) {
  const auto first = text.find('-');
  // The check for npos matters: npos + 1 wraps to 0 and the second search would start over from
  // the beginning.
  const auto second = first == std::string::npos ? first : text.find('-', first + 1);
  // Exactly two dashes and a non-empty model are required. This also rules out negative numbers
  // and models with a dash in their name, since "hat--5-3" has three dashes.
  if (first == 0 || second == std::string::npos || text.find('-', second + 1) != std::string::npos) return std::nullopt;
  auto number = [](std::string_view part, int& out) {
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
    // The number must use up its whole part, so "20x", an empty part and a value too large for an
    // int are all refused.
    return !part.empty() && ec == std::errc() && end == part.data() + part.size();
  };
  ItemReward reward{text.substr(0, first)};
  const std::string_view view(text);
  if (!number(view.substr(first + 1, second - first - 1), reward.hp) || !number(view.substr(second + 1), reward.damage))
    return std::nullopt;
  return reward;
}

// Pays by the pair of reward kind and value type; ticket id and type are not used, as callers have
// already marked the ticket. A pair without a branch pays nothing, yet `finish` and the redisplay
// of the pass still run.
void MenuManager::ClaimRewardBattlePass(int, TypeOfTicket, const std::string& typeOfReward,
                                        const std::string& typeOfValue, double value, std::function<void()> finish) {
  GameManager* gm = GameManager::Instance();
  GameState* state = gm ? gm->GameState : nullptr;
  GameAnalyticsManager* analytics = GameAnalyticsManager::Instance();
  // The fraction is cut off, so 12.9 health gives 12. Money amounts use the full double instead.
  const int whole = static_cast<int>(value);
  bool burst = false;
  if (state) {
    if (typeOfReward == "hp" && typeOfValue == "constant") {
      state->AddHPPlayer(whole);
    } else if (typeOfReward == "damage" && typeOfValue == "constant") {
      state->AddDamagePlayer(whole);
    } else if (typeOfReward == "speed" && typeOfValue == "percent") {
      // The table's percentage becomes a fraction: 15 is passed on as 0.15.
      state->AddDecreasePercentSpeed(static_cast<float>(value / 100));
    } else if (typeOfReward == "cash") {
      double money = 0;
      if (typeOfValue == "constant") money = value;
      // Here `value` is a number of seconds of income: at 200 per second, 60 pays 12000.
      if (typeOfValue == "time") money = state->TotalMoneyPerSecond() * value;
      // A percentage raises the earning speed instead of paying money, so no money event is sent,
      // but the burst still plays.
      if (typeOfValue == "percent") state->EarningSpeedUpPercent(whole);
      if (typeOfValue == "constant" || typeOfValue == "time") {
        state->AddMoney(money, false);
        if (analytics) analytics->EventMoneyReceive(MoneyReceivePosition::battlepass, money);
      }
      burst = true;
    } else if (typeOfReward == "item") {
      // The text comes from a replaceable table: a malformed one is logged and pays nothing.
      if (const auto item = ParseItemReward(typeOfValue)) {
        state->AddNewModel(item->model);
        state->AddHPPlayer(item->hp);
        state->AddDamagePlayer(item->damage);
        if (CharacterManager* character = CharacterManager::Instance()) character->SetUnlockSanta();
      } else {
        engine::Log::Warning("[MenuManager] Battle-pass item reward '{}' is not model-health-damage; skipped",
                             typeOfValue);
      }
    } else if (typeOfReward == "coin") {
      int coins = 0;
      if (typeOfValue == "constant") coins = whole;
      // The share is rounded to the nearest whole coin, with ties going to the even number by
      // default: 5 percent of 230 is 11.5 and gives 12, while 5 percent of 250 is 12.5 and also
      // gives 12.
      if (typeOfValue == "percent")
        coins = static_cast<int>(std::lrint(static_cast<float>(state->GetCoin() * value / 100)));
      if (coins != 0) state->AddCoin(coins);
      if (analytics) analytics->EventCoinReceive(CoinReceivePosition::tournament, coins);
    } else if (typeOfReward == "multiplier") {
      if (typeOfValue == "constant") state->EarningSpeedUpConstant(whole);
      if (typeOfValue == "percent") state->EarningSpeedUpPercent(whole);
      burst = true;
    }
  }
  // The burst gets an empty continuation, so `finish` below does not wait for the animation.
  if (burst) DisplayMoneyRewardEffect(std::function<void()>{});
  if (finish) finish();
  // The pass is displayed again only if the popup for the current mode already exists, so a claim
  // doesn't open a pass that was never loaded. It comes last so the pass is rebuilt after the
  // payment.
  if ((BattlePassIsEvent() ? battlePassEventPopup : battlePassPopup)) DisplayBattlePass();
}
