// The main screen's rewarded offers: incremental auto-tap, double income, random money with the
// tutorial's free button, and the ad icons that follow whether a reward is free.
#include <cmath>
#include <limits>

#include "ads/game_ads_manager.h"
#include "core/currency.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/network_utils.h"
#include "core/time_utils.h"
#include "progression/game_tutorial_manager.h"
#include "room/head_menu.h"
#include "services/reward_ad_event_manager.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"
#include "ui/offer_type.h"

namespace {

// Called from the per-frame updates, so it leaves an object alone when it already has the wanted
// state and doesn't set it again every frame.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}
void ShowObject(engine::GameObject& go, bool on) {
  if (go.activeSelf() != on) go.SetActive(on);
}
bool Active(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }

GameState* State() { return GameManager::CurrentState(); }

// The offer's reward comes without an ad: a gold member, or an ad-free ticket held while tickets count.
bool RewardIsFree() {
  const GameState* s = State();
  const GameAdsManager* ads = GameAdsManager::Instance();
  // Without a state or an ads manager nothing is free, so the offers show their ad icons.
  if (!s || !ads) return false;
  return s->IsGoldMembershipSubscriptionPurchased || (ads->activeAdFreeTicket && s->GetAdFreeTicket() > 0);
}

// One rule for every offer button: an ad is ready or the reward is free.
bool CanPlayOffer() {
  const GameAdsManager* ads = GameAdsManager::Instance();
  return ads && (ads->IsRewardedReady() || RewardIsFree());
}

void PlayOffer(double amount, OFFER_TYPE type) {
  MenuManager* hub = MenuManager::Instance();
  if (!hub) return;
  // The watch event is raised from the callback given to the menu manager, whereas the ad icons
  // are checked again as soon as the call returns, without waiting for that callback.
  hub->ShowOfferReward(amount, type, [] {
    if (RewardAdEventManager* events = RewardAdEventManager::Instance()) events->InvokeWatchAd();
  });
  if (MainMenu* screen = MainMenu::Instance()) screen->CheckFreeOfOffers();
}

void NoAdMarker(const engine::Ref<engine::GameObject>& marker) {
  if (MenuManager* hub = MenuManager::Instance(); hub && marker) hub->SwitchStatus(marker.Get(), true, 2);
}

// A countdown's text from the whole seconds it shows.
std::string ShownCountdown(std::int64_t seconds) { return TimeUtils::ToSimpleZString(static_cast<double>(seconds)); }

bool Incremental() {
  const GameAdsManager* ads = GameAdsManager::Instance();
  // A missing ads manager selects the incremental offer, so the classic container isn't shown
  // before the configuration can be read.
  return !ads || ads->EnableAutoTapIncremental;
}

[[gnu::always_inline]] inline bool RandomSponsorShouldActive(const GameState& s) {
  const bool instanceMoney = s.IsTutorialFinished(NewTutorialName::InstanceMoneyTutorial);
  const bool levelUp = s.IsTutorialFinished(NewTutorialName::LevelUpTutorial);
  // The configuration only picks between two different answers: asked every frame, it is read
  // only then.
  if (instanceMoney == levelUp) return levelUp;
  const GameTutorialManager* tutorial = GameTutorialManager::Instance();
  return tutorial && tutorial->IsNewTutorialEnable(NewTutorialConfigType::InstanceMoneyTutorial) ? instanceMoney : levelUp;
}

}  // namespace

void MainMenu::StartOffers() {
  _autoTapCount = 0;
  const GameAdsManager* ads = GameAdsManager::Instance();
  _autoTapDelta = ads ? ads->RWAutoTapDelta : 10;
  const GameState* s = State();
  const bool incremental = Incremental();
  // The classic and the incremental offer exclude each other, so the one not in use is hidden
  // explicitly and can't be left over from the scene.
  Show(_autoTapOfferContainer, !incremental);
  if (incremental) {
    Show(_autoTapOfferContainerV2, s && s->IsTutorialAutoTapFinished());
  } else {
    Show(_autoTapOfferContainerV2, false);
    Show(_autoTapOfferContent, false);
  }
  if (s && s->IsTutorialManualTapFinish()) {
    Show(_x2OfferContainer, true);
    // Double income starts with its offline face; UpdateX2UI switches to the real offer once it
    // finds a connection and an income.
    Show(_x2OfferContent, false);
    Show(_x2OfferOffline, true);
  }
  // The screen was enabled before the state existed: its first evaluation is now.
  ActiveAutoTapButton(false, true);
  CheckFreeOfOffers();
}

double MainMenu::OffersIncome(const GameState& s) {
  // The income is computed on first request and then shared by the offers of the same update.
  // UpdateOffers clears the flag at its start, so a value lives for one update at most.
  if (!offersIncomeKnown_) {
    offersIncome_ = s.TotalMoneyPerSecond();
    offersIncomeKnown_ = true;
  }
  return offersIncome_;
}

void MainMenu::UpdateOffers(float dt, bool online) {
  offersIncomeKnown_ = false;
  // The managers do not come or go within the screen's update: read once for its parts.
  GameAdsManager* ads = GameAdsManager::Instance();
  const GameState* s = State();
  if (ads && s) {
    // The order matters: the double income update may end the boost and drop the cached income,
    // and the random offer after it must price itself with the new one.
    UpdateAutoTapUI(dt, online, *ads, *s);
    UpdateX2UI(dt, online, *ads, *s);
    if (RandomSponsorShouldActive(*s)) UpdateRWRandom(online, *ads, *s);
  }
  if (Active(randomOfferFreeBtn)) {
    // The free button is shown with its amount; if the label is missing, the button is hidden.
    if (randomOfferFreeTxt) {
      if (ads)
        randomOfferFreeText_.Show(randomOfferFreeTxt.Get(), ads->RandomOfferAmount(s ? OffersIncome(*s) : 0),
                                  [](double amount) { return Currency::KiloFormat(amount); });
    } else {
      Show(randomOfferFreeBtn, false);
    }
  }
}

// Shows the auto-tap offer if it may be shown now, otherwise arranges a later try.
// isSkipActiveCheck lifts the connection test, and for the classic offer the ads manager's own
// condition too, but never the need for an income. isAutoHide matters to the classic offer alone,
// which it makes disappear after a while.
void MainMenu::ActiveAutoTapButton(bool isSkipActiveCheck, bool isAutoHide) {
  const GameAdsManager* ads = GameAdsManager::Instance();
  const GameState* s = State();
  if (!ads || !s) return;
  const bool online = NetworkUtils::HasConnection();
  const bool income = s->IsTotalMoneyPerSecondAvailable();
  if (Incremental()) {
    const GameTutorialManager* tutorial = GameTutorialManager::Instance();
    // During the second speed-up tutorial the offer is available even offline, unless the tutorial
    // skips auto-tap.
    const bool tutorial2 = tutorial && tutorial->IsPlayingTutorial(NewTutorialName::AutoSpeedUpTutorial_2) &&
                           !tutorial->IsSkipAutoTap;
    const bool available = income && (online || isSkipActiveCheck || tutorial2);
    Show(_autoTapOfferContentV2, available);
    Show(_autoTapAdsIconV2, available && !RewardIsFree());
    Show(_autoTapOfferContentOfflineV2, !available);
    // An unavailable incremental offer doesn't return here but goes on to the retry at the end.
    if (available) return;
  } else if (income && (isSkipActiveCheck || online || ads->RWAutoTapShouldActive())) {
    // Nothing is done while the container is hidden or the offer or its countdown is already
    // showing. Otherwise a repeated call would restart the hide timer and keep the offer up
    // longer.
    if (!_autoTapOfferContainer || !_autoTapOfferContainer->activeInHierarchy() || Active(_autoTapOfferContent) ||
        Active(_autoTapCountdown))
      return;
    Show(_autoTapOfferContent, true);
    // The burst of taps that brought the offer is used up, so it can't bring it a second time.
    _autoTapCount = 0;
    if (isAutoHide) CallRoutineDisableAutoTap();
    return;
  }
  // The retry ends in this same method, so it repeats until the offer appears, auto-tap runs or
  // progress reaches 100.
  if (!ads->IsAutoTap() && s->Progress < 100) CallRoutineEnableAutoTap(DELAY_TIME_RE_CHECKING_STATUS);
}

void MainMenu::CallRoutineDisableAutoTap() {
  if (c_DisableAutoTapButton.Valid()) StopRoutine(c_DisableAutoTapButton);
  c_DisableAutoTapButton = StartRoutine(C_DisableAutoTap());
}

engine::Routine MainMenu::C_DisableAutoTap() {
  const GameAdsManager* ads = GameAdsManager::Instance();
  // The classic offer runs in a cycle: shown for this time, hidden, then tried again after
  // RWAutoTapCountDown. Both waits fall back to 30 seconds without an ads manager.
  co_await engine::WaitRealtime{ads ? ads->RWAutoTapShowCountDown : 30};
  Show(_autoTapOfferContent, false);
  // Fetched again because the pointer from before the wait may no longer be valid.
  ads = GameAdsManager::Instance();
  CallRoutineEnableAutoTap(ads ? ads->RWAutoTapCountDown : 30);
}

void MainMenu::CallRoutineEnableAutoTap(float delay) {
  // At most one retry is pending; a newer call replaces the older one together with its delay.
  if (c_EnableAutoTapButton.Valid()) StopRoutine(c_EnableAutoTapButton);
  c_EnableAutoTapButton = StartRoutine(C_EnableAutoTap(delay));
}

engine::Routine MainMenu::C_EnableAutoTap(float delay) {
  co_await engine::WaitRealtime{delay};
  ActiveAutoTapButton(false, true);
}

void MainMenu::StopAutoTapRoutines() {
  if (c_EnableAutoTapButton.Valid()) StopRoutine(c_EnableAutoTapButton);
  if (c_DisableAutoTapButton.Valid()) StopRoutine(c_DisableAutoTapButton);
  c_EnableAutoTapButton = {};
  c_DisableAutoTapButton = {};
}

void MainMenu::ManualActiveAutoTap() {
  // The hide timer is stopped first and the offer is shown without a new one, so an offer brought
  // up by hand stays until it is clicked or the screen is disabled.
  if (c_DisableAutoTapButton.Valid()) StopRoutine(c_DisableAutoTapButton);
  c_DisableAutoTapButton = {};
  ActiveAutoTapButton(true, false);
  CheckFreeOfOffers();
}

void MainMenu::CallActiveAutoTapAfterLevelUp() {
  const GameAdsManager* ads = GameAdsManager::Instance();
  if (Incremental() || !ads || !ads->RWAutoTapShouldActive()) return;
  // The container has to be shown first, since ActiveAutoTapButton gives up on a classic offer
  // whose container isn't active in the hierarchy.
  Show(_autoTapOfferContainer, true);
  ActiveAutoTapButton(false, true);
}

void MainMenu::OnOffersEnabled() { ActiveAutoTapButton(false, true); }

void MainMenu::OnOffersDisabled() {
  // The incremental offer keeps its pending retry and its state. The classic one loses both timers
  // and is hidden unless auto-tap is running; OnOffersEnabled evaluates it again.
  if (Incremental()) return;
  StopAutoTapRoutines();
  const GameAdsManager* ads = GameAdsManager::Instance();
  if (ads && _autoTapOfferContent && !ads->IsAutoTap()) Show(_autoTapOfferContent, false);
}

[[gnu::always_inline]] inline void MainMenu::UpdateAutoTapUI(float dt, bool online, GameAdsManager& ads,
                                                             const GameState& s) {
  const GameTutorialManager* tutorial = GameTutorialManager::Instance();
  const bool tutorial2 = tutorial && tutorial->IsPlayingTutorial(NewTutorialName::AutoSpeedUpTutorial_2);
  const bool incremental = ads.EnableAutoTapIncremental;
  // Nothing below records tutorial progress: one answer serves the whole update.
  const bool autoTapTutorialDone = s.IsTutorialAutoTapFinished();
  if (incremental) {
    Show(_autoTapOfferContainerV2, autoTapTutorialDone || tutorial2);
  } else {
    const HeadMenu* bar = HeadMenu::Instance();
    const bool tutorial1 = tutorial && tutorial->IsPlayingTutorial(NewTutorialName::AutoSpeedUpTutorial);
    // The classic offer gives way while the level bar is full, except during its own tutorial,
    // which needs it on screen.
    Show(_autoTapOfferContainer, tutorial1 || !(bar && bar->IsReadyToLevelUp()));
  }
  if (ads.IsAutoTap()) {
    // The time runs down before the tutorial test below, so a running auto-tap is spent even when
    // its countdown isn't displayed.
    ads.AutoTapReduce(dt);
  } else if (isCanReActiveAutoTapButton && ads.RWAutoTapShouldActive()) {
    // Cleared before the call, so the end of one auto-tap offers the next one once. The flag is
    // set again further down while a classic auto-tap runs online.
    isCanReActiveAutoTapButton = false;
    ActiveAutoTapButton(false, true);
  }
  if (!autoTapTutorialDone) return;
  // Asked again because the reduction above may just have ended the auto-tap.
  const bool running = ads.IsAutoTap();
  Show(incremental ? _autoTapCountdownV2 : _autoTapCountdown, running);
  // Offline the text keeps its last value although the time still runs down; it catches up when
  // the connection returns.
  if (running && online) {
    const engine::Ref<engine::Text>& remaining = incremental ? _autoTapRemainingV2 : _autoTapRemaining;
    autoTapRemainingText_.Show(remaining.Get(), TimeUtils::WholeSeconds(ads.autoTapRemaining), ShownCountdown);
    if (!incremental) isCanReActiveAutoTapButton = true;
  }
  // The tap window: a burst of taps brings the offer.
  if (_autoTapOfferContent) {
    // The count must exceed the target: with a target of 10, the eleventh tap brings the offer.
    // The window is fixed and not sliding, so taps on either side of a reset aren't added
    // together.
    if (_autoTapCount > ads.RWAutoTapTarget && ads.RWAutoTapShouldActive()) ActiveAutoTapButton(false, true);
    _autoTapDelta -= dt;
    if (_autoTapDelta <= 0) {
      _autoTapCount = 0;
      _autoTapDelta = ads.RWAutoTapDelta;
    }
  }
  if (!incremental) return;
  // The income is asked last: offline and outside the tutorial the answer needs none.
  const bool available = (online || (tutorial2 && !tutorial->IsSkipAutoTap)) && OffersIncome(s) > 0;
  const bool adIcon = available && !RewardIsFree();
  // Availability is bit 0 and the ad icon bit 1: 3 is an offer with an ad, 1 a free one and 0 an
  // unavailable one. 2 can't occur, as the icon requires availability.
  autoTapOfferShown_.Run(available | adIcon << 1, [&] {
    Show(_autoTapOfferContentV2, available);
    Show(_autoTapAdsIconV2, adIcon);
    Show(_autoTapOfferContentOfflineV2, !available);
  });
}

[[gnu::always_inline]] inline void MainMenu::UpdateX2UI(float dt, bool online, GameAdsManager& ads,
                                                        const GameState& s) {
  // Once the purchase has been seen, this flag spares the purchase tests and keeps the container
  // hidden even if something else shows it.
  if (x2PromotionOff_) {
    Show(_x2OfferContainer, false);
  } else if (s.DoubleIncomePurchased() ||
             (s.IsDoubleIncomePurchasedThroughGoldMembership && s.IsGoldMembershipSubscriptionPurchased) ||
             s.IsRestoredSubGoldMembership) {
    TurnOffX2OfferIconPromotion();
  } else if (Active(_x2OfferContainer)) {
    const bool available = online && OffersIncome(s) > 0;
    const bool adIcon = available && !RewardIsFree();
    x2OfferShown_.Run(available | adIcon << 1, [&] {
      Show(_x2OfferContent, available);
      Show(_x2AdsIcon, adIcon);
      Show(_x2OfferOffline, !available);
    });
  }
  const bool running = ads.IsX2();
  Show(_x2Progress, running);
  // running was read before this reduction, so in the update that ends the boost the progress and
  // its text are still drawn. With 0.01 s left and a step of 0.016 s the remainder could fall
  // below zero, which the maximum further down turns into 0.
  if (ads.x2Remaining > 0) {
    ads.X2Reduce(dt);
    // The boost ended: the offers after this one ask the income again.
    if (!(ads.x2Remaining > 0)) offersIncomeKnown_ = false;
  }
  if (running)
    x2RemainingText_.Show(_x2OfferRemaining.Get(), TimeUtils::WholeSeconds(std::max(0.0f, ads.x2Remaining)), ShownCountdown);
}

[[gnu::always_inline]] inline void MainMenu::UpdateRWRandom(bool online, GameAdsManager& ads, const GameState& s) {
  // The offer with its ad (0), shown while offline (1), or counting down to the next one (2).
  const std::uint32_t phase = !ads.RWRandomShouldActive() ? 2 : online ? 0 : 1;
  const bool adIcon = phase == 0 && !RewardIsFree();
  bool progressSet = false;
  // The phase takes the two low bits and the icon the third: 4 is the offer with an ad, 0 the free
  // offer, 1 offline and 2 counting down. A change of the icon alone therefore also gives a new
  // number.
  const std::uint32_t shown = phase | adIcon << 2;
  if (!randomOfferShown_.Quiet(shown)) randomOfferShown_.Run(shown, [&] {
    Show(_randomOfferContainer, true);
    if (phase == 0) {
      // The ads manager is told of the offer when its content appears, not when merely the ad icon
      // changes in the same phase.
      if (!Active(_randomOfferContent)) {
        Show(_randomOfferContent, true);
        Show(_randomOfferContentOffline, false);
        ads.SetRWRandomShow(true);
      }
      if (engine::Slider* progress = _randomOfferProgress.Get()) ShowObject(progress->gameObject(), false);
      Show(_randomOfferAdsUnableValue, true);
      Show(_randomOfferAdsIcon, adIcon);
    } else if (phase == 1) {
      if (!Active(_randomOfferContentOffline)) {
        Show(_randomOfferContent, false);
        Show(_randomOfferContentOffline, true);
      }
      if (engine::Slider* progress = _randomOfferProgress.Get()) ShowObject(progress->gameObject(), false);
      Show(_randomOfferAdsUnableValue, false);
      Show(_randomOfferAdsIcon, false);
    } else {
      if (!Active(_randomOfferContentOffline)) {
        Show(_randomOfferContent, false);
        Show(_randomOfferContentOffline, true);
        ads.SetRWRandomShow(false);
      }
      if (engine::Slider* progress = _randomOfferProgress.Get()) {
        ShowObject(progress->gameObject(), true);
        // Asked again: showing its object runs its components' enable hooks.
        if ((progress = _randomOfferProgress.Get())) progress->SetValueWithoutNotify(ads.RWRandomShouldActivePercent());
        progressSet = true;
      }
      Show(_randomOfferAdsUnableValue, true);
      Show(_randomOfferAdsIcon, false);
    }
  });
  // While the countdown lasts, the slider moves here. In the update that already set it above it
  // is skipped, so the value isn't written twice.
  if (phase == 2 && !progressSet)
    if (engine::Slider* progress = _randomOfferProgress.Get()) progress->SetValueWithoutNotify(ads.RWRandomShouldActivePercent());
  const double amount = ads.RandomOfferAmount(OffersIncome(s));
  // The label is rewritten when the amount changes, which saves formatting it on every update. The
  // stored amount is also what RandomOfferClicked pays, so label and reward come from the same
  // number.
  if (std::fabs(amount - randomOfferAmount) > std::numeric_limits<double>::denorm_min()) {
    randomOfferAmount = amount;
    if (_randomOfferTxt) _randomOfferTxt->SetText(Currency::KiloFormat(amount));
  }
}

bool MainMenu::IsRandomSponsorShouldActive() const {
  const GameState* s = State();
  return s && RandomSponsorShouldActive(*s);
}

void MainMenu::AutoTapOfferClicked() {
  const GameAdsManager* ads = GameAdsManager::Instance();
  if (!ads) return;
  const double amount = ads->AutoTapOfferAmount();
  // The incremental time has a ceiling: with a maximum of 3600, an offer of 600 is accepted at
  // 3000 remaining and ignored at 3001. This comes before the ad test, so a full timer shows no
  // "no ads" marker.
  if (Incremental() && amount + ads->autoTapRemaining > ads->AutoTapIncrementalMaxSecond) return;
  if (!CanPlayOffer()) {
    // The classic offer has no marker: it stays as it is.
    if (Incremental()) NoAdMarker(_autoTapOfferNoAdsV2);
    return;
  }
  if (!Incremental()) {
    // If the hide timer kept running after the click, it would end by scheduling the offer's
    // return.
    if (c_DisableAutoTapButton.Valid()) StopRoutine(c_DisableAutoTapButton);
    c_DisableAutoTapButton = {};
    Show(_autoTapOfferContent, false);
  }
  _isWatchedAds = true;
  PlayOffer(amount, OFFER_TYPE::auto_tap);
}

void MainMenu::X2OfferClicked() {
  const GameAdsManager* ads = GameAdsManager::Instance();
  if (!ads) return;
  // A free reward passes this test even with no ad loaded, so the marker appears only when neither
  // is there.
  if (!CanPlayOffer()) {
    NoAdMarker(_x2OfferNoAds);
    return;
  }
  _isWatchedAds = true;
  PlayOffer(ads->X2OfferAmount(), OFFER_TYPE::x2);
}

void MainMenu::RandomOfferClicked() {
  if (!CanPlayOffer()) {
    NoAdMarker(_randomOfferNoAds);
    return;
  }
  // Pays the amount stored by the last update and doesn't ask for a new one, so an income change
  // since then can't alter what the player saw.
  PlayOffer(randomOfferAmount, OFFER_TYPE::random);
}

void MainMenu::RandomOfferFreeClicked() {
  GameAdsManager* ads = GameAdsManager::Instance();
  MenuManager* hub = MenuManager::Instance();
  if (!ads || !hub) return;
  // The button is hidden before the popup opens, so one showing of it can't be clicked twice. No
  // ad is involved and CanPlayOffer isn't asked.
  Show(randomOfferFreeBtn, false);
  hub->DisplayRewardedPopup(ads->RandomOfferAmount(), "random");
  // The regular offer goes to its offline face and its countdown restarts, so the free reward
  // isn't followed at once by the paid one.
  Show(_randomOfferContainer, true);
  Show(_randomOfferContent, false);
  Show(_randomOfferContentOffline, true);
  ads->ResetRandomCountDown();
}

void MainMenu::ActiveFreeSponsorMoney(bool isActive) { Show(randomOfferFreeBtn, isActive); }

void MainMenu::TurnOffX2OfferIconPromotion() {
  const GameState* s = State();
  if (!s) return;
  // Tests the purchase itself, so it can be called at any time: without a purchase it changes
  // nothing, and with one it sets the flag that UpdateX2UI obeys from then on.
  if (s->DoubleIncomePurchased() ||
      (s->IsDoubleIncomePurchasedThroughGoldMembership && s->IsGoldMembershipSubscriptionPurchased) ||
      s->IsRestoredSubGoldMembership) {
    x2PromotionOff_ = true;
    Show(_x2OfferContainer, false);
  }
}

void MainMenu::CheckFreeOfOffers() {
  const bool free = RewardIsFree();
  // An icon is touched only while its offer's content is showing. The offline faces keep theirs
  // off, and the updates decide again when the offer returns.
  if (Active(_autoTapOfferContentV2)) Show(_autoTapAdsIconV2, !free);
  if (Active(_x2OfferContent)) Show(_x2AdsIcon, !free);
  if (Active(_randomOfferContent)) Show(_randomOfferAdsIcon, !free);
  ApplyCatOfferBadge();
}
