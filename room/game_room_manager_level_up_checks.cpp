// The checks after a level-up: one pass, in a fixed order, over everything the new level grants
// or unlocks. Each check that opens something asks the popup hub; none stops the ones after it.
// Neighbours still without their part of a check are skipped (see the notes at each step).
#include <algorithm>
#include <string>

#include "ads/game_ads_manager.h"
#include "ads/monetizr_sponsored_manager.h"
#include "core/date_time.h"
#include "core/equipment_database.h"
#include "core/iap_item.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/main_database.h"
#include "core/submain_database.h"
#include "core/timer.h"
#include "engine/log.h"
#include "core/daily_mission_item_property.h"
#include "progression/daily_event_manager.h"
#include "progression/daily_mission_manager.h"
#include "progression/game_tutorial_manager.h"
#include "room/character_manager.h"
#include "room/cutscene_manager.h"
#include "room/cutscene_type.h"
#include "room/game_room_manager.h"
#include "room/head_menu.h"
#include "services/game_analytics_manager.h"
#include "shop/iap_manager.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"

namespace {

// A missing store counts as purchases switched off, so the offers that ask here simply stay
// closed.
bool PurchasesOn() {
  const IAPManager* store = IAPManager::Instance();
  return store && store->enableGameIAP;
}

// Starts a story and hands it `finish`, which may be empty. Without a cutscene manager `finish`
// runs at once, so whatever was to follow the story still happens.
void PlayStory(CutsceneType type, int index, std::function<void()> finish) {
  GameManager* gm = GameManager::Instance();
  if (gm) {
    gm->EnsureCutSceneManagerLoaded();
    gm->SetActiveCutSceneGame(true);
  }
  if (CutsceneManager* cutscenes = CutsceneManager::Instance()) {
    cutscenes->ActiveCutsceneCanvas2D(type, index, 0, 0, 0, std::move(finish));
    return;
  }
  if (finish) finish();
}

}  // namespace

// Closes the level-up, then hands out what the level brings. The neighbours are fetched once at
// the top and tested at each use, so an absent one skips only its own steps. isDisplayRating is
// true only when the level-up came through a fight.
void GameRoomManager::LevelUpCallback(bool isDisplayRating) {
  ++levelUpCallbacks;
  GameState* state = GameManager::CurrentState();
  GameAnalyticsManager* analytics = GameAnalyticsManager::Instance();
  MenuManager* hub = MenuManager::Instance();
  GameTutorialManager* tutorial = GameTutorialManager::Instance();
  GameAdsManager* ads = GameAdsManager::Instance();
  // 1-5
  if (analytics) analytics->LevelUpTapSuccess();
  // Both flags fall before the test for a game state, so even without one the next level-up is not
  // refused as already running.
  isLevelUpInProgress = false;
  _isFightingBoss = false;
  UpdateMainCamPosition();
  if (HeadMenu* bar = HeadMenu::Instance()) bar->SetAutoUpdateProgressBar(true);
  if (ads) ads->CheckShowBannerAds();
  if (!state) {
    // The screen lock must still be released on this early exit, because the step that normally
    // does it lies further down.
    if (hub) hub->DisplayLockScreen(false);
    return;
  }
  const int level = state->Progress;
  // 6-8
  CheckShowFreeSponsorTutorial();
  CheckingRewardGachaBagAndFreeEquipment();
  // The unlock is passed as the completion: it runs at once when the level unlocks no item, and
  // otherwise goes to the new-item popup, so the screen stays locked until that reports back.
  CheckUnlockNewSubmainItem([] {
    if (MenuManager* h = MenuManager::Instance()) h->DisplayLockScreen(false);
  });
  // 9
  if (DailyEventManager* calendar = DailyEventManager::Instance()) calendar->CheckShowIconDailyReward();
  // 10
  if (MainMenu* screen = MainMenu::Instance()) screen->ActiveCatOfferRWAdsButton(screen->IsCanShowCatRWOffer(), true);
  // 11
  CheckInitCatModel();
  // 12
  if (level == 3 && isDisplayRating && hub) hub->DisplayRating(nullptr, nullptr);
  // 13-15
  if (tutorial) {
    // Equality ties the tutorial to the one level-up that reaches this level; a player already
    // past it is not offered it here.
    if (level == tutorial->EquipmentTutorialLevel) tutorial->StartNewTutorial(NewTutorialName::EquipmentTutorial);
    // Unlike its neighbours this check accepts any level from its threshold up, so it is repeated
    // after later level-ups until the tutorial is finished.
    CheckShowPunchTutorial();
    if (level == tutorial->TournamentTutorialLevel) tutorial->StartNewTutorial(NewTutorialName::BattlePassTutorial);
    // 16
    if (level == tutorial->SubmainTutorialLevel) {
      engine::Ref<GameRoomManager> self(this);
      // The story comes first and the tutorial follows 0.3 s after it ends. The tutorial manager
      // and the state are looked up again at that moment, because the tutorial may have been
      // finished in the meantime.
      PlayStory(CutsceneType::beginningCutscene, 1, [self] {
        if (!self) return;
        Timer::DelayedCall(0.3f, [] {
          GameTutorialManager* t = GameTutorialManager::Instance();
          const GameState* s = GameManager::CurrentState();
          if (t && s && !s->IsTutorialFinished(NewTutorialName::SubmainTutorial))
            t->StartNewTutorial(NewTutorialName::SubmainTutorial);
        }, self.Get());
      });
    }
  }
  // 17
  if (ads) {
    const std::string levelText = std::to_string(level);
    const auto& notice = ads->LevelShowGoldMembershipNoticePopups;
    // The configured levels are text, so the level is compared as text: 12 matches only an entry
    // that reads exactly "12".
    if (std::find(notice.begin(), notice.end(), levelText) != notice.end() && ads->enableGoldMembershipIAP &&
        ads->IsGoldMembershipLevelConditionValid())
      ShowGoldMembershipIAPIntro();
    // 18
    if (level == ads->showSubscriptionBannerNoticeLevel) {
      // At this level one of two popups is requested: the subscription if it is enabled and its
      // level condition holds, otherwise the one for removing ads.
      if (ads->enableSubscription && ads->IsSubscriptionLevelConditionValid())
        ShowSubscriptionIAPIntro();
      else
        ShowRemoveAdIAPIntro();
    }
  }
  // 19
  if (level == 31) PlayStory(CutsceneType::bossCutscene_3, 2, nullptr);
  // 20: the refresh first, so a mission it starts counts this level-up.
  if (DailyMissionManager* missions = DailyMissionManager::Instance()) {
    if (level >= missions->DailyMissionEnableLevel) missions->CheckShowAvailableDailyMission(true);
    // Reported at any level, even below the one that enables daily missions.
    missions->CheckingUpdateMissionProgress(DailyMissionType::LEVEL_UP);
  }
  // 21-23
  CheckingActiveStarterPack();
  // Must follow CheckingActiveStarterPack, which sets the end time tested here. In the opposite
  // order, the level that activates the pack would find no running offer.
  CheckingShowStarterPackIntro();
  CheckingShowProgressionPacksPopup();
  // 24-26
  if (hub) hub->CheckingNoAdButtonsStatus(false);
  if (MainMenu* screen = MainMenu::Instance()) screen->CallActiveAutoTapAfterLevelUp();
  if (hub) hub->CheckMinigamesNotification();
  // 27-28
  if (PurchasesOn()) {
    // The ticket takes its threshold from the tutorial manager, so without one it stays inactive.
    // Both offers in this block are only ever switched on here, and only while neither bought nor
    // active.
    if (tutorial && !state->VipTicketPurchased() && !state->IsVipTicketActived && level >= tutorial->TournamentTutorialLevel)
      state->IsVipTicketActived = true;
    if (ads && !state->CatOfferPurchased() && ads->enableCatOffer && level >= ads->levelEnableCat &&
        !state->IsCatOfferActived)
      state->IsCatOfferActived = true;
  }
  // 29
  if (MonetizrSponsoredManager* sponsor = MonetizrSponsoredManager::Instance()) sponsor->CheckAfterLevelUp();
}

// Opens the starter pack's time window once. The ActiveStarterPack flag blocks a second start;
// without it each later level-up would push the end time back.
void GameRoomManager::CheckingActiveStarterPack() {
  GameState* state = GameManager::CurrentState();
  const GameAdsManager* ads = GameAdsManager::Instance();
  // The configured reward ID is one higher than the ID the inventory is asked for: a setting of 8
  // checks item 7. Owning that item already means the pack is not offered.
  if (!state || !ads || !PurchasesOn() || !ads->enableStarterPack || state->Progress < ads->levelActiveStarterPack ||
      state->HasEquipmentItem(ads->starterPackItemRewardID - 1) || state->ActiveStarterPack)
    return;
  state->ActiveStarterPack = true;
  state->ActiveStarterPackTime = DateTime::Now();
  // Counted from the stored start and not from a second clock reading, so the window has exactly
  // the configured length: a start at 10:00 with 60 minutes ends at 11:00.
  state->EndTimeOfStarterPack = state->ActiveStarterPackTime.AddMinutes(ads->starterPackOfferMinuteLimit);
}

// Shows the pack's intro at one configured level, and only while the window is open; the end time
// itself already counts as closed. It changes no state, so the exact level test is what prevents a
// repeat.
void GameRoomManager::CheckingShowStarterPackIntro() {
  const GameState* state = GameManager::CurrentState();
  const GameAdsManager* ads = GameAdsManager::Instance();
  MenuManager* hub = MenuManager::Instance();
  if (!state || !ads || !hub || !PurchasesOn() || state->HasEquipmentItem(ads->starterPackItemRewardID - 1) ||
      !(DateTime::Now() < state->EndTimeOfStarterPack) || !ads->enableStarterPack ||
      !ads->enablePopupAfterSpecificLevel || state->Progress != ads->levelShowStarterPackIntro)
    return;
  // Other popups are cleared before the pack is displayed; done afterwards, this call would close
  // the pack as well.
  hub->HideAllPopup();
  hub->DisplayStarterPack(IAPImpressionSource::pop_up_direct, IAPImpressionPosition::level_up, nullptr);
}

void GameRoomManager::CheckingShowProgressionPacksPopup() {
  GameState* state = GameManager::CurrentState();
  const GameAdsManager* ads = GameAdsManager::Instance();
  MainMenu* screen = MainMenu::Instance();
  if (!state || !ads || !PurchasesOn()) return;
  // A reference and not a copy, because the flags and times written below have to land in the game
  // state.
  auto& packs = state->ProgressionPacks;
  // The threshold is open upwards and the flag makes it a single showing, so a player who passed
  // the level earlier still gets the intro once.
  if (state->Progress >= ads->levelActiveEpicPack && !packs.IsIntroduceEpicPack &&
      !state->HasEquipmentItem(ads->epicPackItemID - 1)) {
    // Set even when there is no main menu to show the intro, so in that case it is not tried
    // again.
    packs.IsIntroduceEpicPack = true;
    if (screen) screen->ShowProgressionPackIntro(IAPItem::IAP_EPIC_PACK, nullptr);
  }
  // Independent of the epic pack: one level-up can introduce both.
  if (state->Progress >= ads->levelActiveLegendaryPack && !packs.IsIntroduceLegendaryPack &&
      !state->HasEquipmentItem(ads->legendaryPackItemID - 1)) {
    packs.IsIntroduceLegendaryPack = true;
    if (screen) screen->ShowProgressionPackIntro(IAPItem::IAP_LEGENDARY_PACK, nullptr);
    // The discount window opens with the intro.
    packs.StartDiscountProgressionPackTime = DateTime::Now().AddHours(ads->discountStartTimeInHours);
    // The end is counted from the start, which itself lies the configured offset after now: at
    // 12:00 with an offset of 2 and a duration of 24 hours, the discount runs from 14:00 to 14:00
    // the next day.
    packs.EndDiscountProgressionPackTime = packs.StartDiscountProgressionPackTime.AddHours(ads->discountDurationInHours);
  }
}

void GameRoomManager::UpdateMainCamPosition() {
  const GameState* state = GameManager::CurrentState();
  // Past the end of the table there is no row to place the camera by: it stays where it is.
  if (!state || !MainDatabase::GetLevelInfo(state->CurrentCustomer(), 0, state->Progress)) return;
  if (CharacterManager* character = CharacterManager::Instance()) character->UpdateMainCamPosition();
}

void GameRoomManager::CheckShowFreeSponsorTutorial() {
  const GameState* state = GameManager::CurrentState();
  GameTutorialManager* tutorial = GameTutorialManager::Instance();
  if (!state || !tutorial) return;
  const auto latest = state->LatestStepNewTutorial();
  // Due only at one exact level and only if the level-up tutorial was the latest step. There may
  // be no latest step, so it is tested before it is read.
  const bool ready = latest && *latest == NewTutorialName::LevelUpTutorial &&
                     state->Progress == tutorial->FreeSponsorMoneyTutorialLevel;
  const bool instant = tutorial->IsNewTutorialEnable(NewTutorialConfigType::InstanceMoneyTutorial) &&
                       !state->IsTutorialFinished(NewTutorialName::InstanceMoneyTutorial);
  const bool holding = tutorial->IsNewTutorialEnable(NewTutorialConfigType::EconomyHoldingTutorial) &&
                       !state->IsTutorialFinished(NewTutorialName::EconomyHoldingTutorial);
  // Updated even when nothing is due, so the button goes off again once the level has moved on or
  // the tutorial is finished.
  if (MainMenu* screen = MainMenu::Instance()) screen->ActiveFreeSponsorMoney(ready && instant);
  if (!ready) return;
  // The money tutorial takes precedence; the holding one starts only if the first is disabled or
  // already finished, so one call never starts both.
  if (instant)
    tutorial->StartNewTutorial(NewTutorialName::InstanceMoneyTutorial);
  else if (holding)
    tutorial->StartNewTutorial(NewTutorialName::EconomyHoldingTutorial);
}

void GameRoomManager::CheckingRewardGachaBagAndFreeEquipment() {
  GameState* state = GameManager::CurrentState();
  if (!state) return;
  const std::string& customer = state->CurrentCustomer();
  const int bags = MainDatabase::GetLevelHasGachaBag(customer, state->Progress);
  // The guard keeps a negative table value from taking bags away.
  if (bags > 0) state->GymBagCount += bags;
  // Emptied on each call, or the popup would list items from an earlier level-up again.
  _datasetsEquipmentItem.clear();
  // The table counts from 1 and 0 means no item, hence the minus one below: a value of 3 stands
  // for index 2.
  const int free = MainDatabase::GetLevelHasFreeEquipment(customer, state->Progress);
  if (free > 0) {
    EquipmentDatabase::GetEquipmentFreeWithIndex(free - 1);
    if (const auto row = EquipmentDatabase::GetEquipmentItem(free - 1))
      _datasetsEquipmentItem.push_back(std::to_string(row->ID));
  }
  if ((free > 0 || bags > 0))
    if (MenuManager* hub = MenuManager::Instance()) hub->DisplayNewItemPopup({}, _datasetsEquipmentItem, bags, nullptr);
  if (MainMenu* screen = MainMenu::Instance()) screen->CheckEquipmentNotification();
}

// `finish` is called at once when there is nothing to show, and otherwise handed to the popup.
// LevelUpCallback depends on this to unlock the screen.
void GameRoomManager::CheckUnlockNewSubmainItem(std::function<void()> finish) {
  const GameState* state = GameManager::CurrentState();
  const auto row = state ? MainDatabase::GetLevelInfo(state->CurrentCustomer(), state->Map, state->Progress) : nullptr;
  _datasetsSubmainItem.clear();
  if (row)
    for (int id : row->SubmainIds())
      if (SubmainDatabase::GetItem(id)) _datasetsSubmainItem.push_back(id);
  MenuManager* hub = MenuManager::Instance();
  // IDs unknown to SubmainDatabase were left out above, so a level that names only such IDs counts
  // as unlocking nothing.
  if (_datasetsSubmainItem.empty() || !hub) {
    if (finish) finish();
  } else {
    hub->DisplayNewItemPopup(_datasetsSubmainItem, {}, 0, finish);
  }
  if (HeadMenu* bar = HeadMenu::Instance()) bar->SetAutoUpdateProgressBar(true);
}

void GameRoomManager::CheckShowPunchTutorial() {
  const GameState* state = GameManager::CurrentState();
  GameTutorialManager* tutorial = GameTutorialManager::Instance();
  if (!state || !tutorial) return;
  if (state->Progress < tutorial->PunchTutorialLevel || state->IsTutorialFinished(NewTutorialName::MinigameTutorial))
    return;
  MenuManager* hub = MenuManager::Instance();
  if (hub) hub->ForceShowPunchTutorialMiniGame();
  tutorial->StartNewTutorial(NewTutorialName::MinigameTutorial);
  // Passed over (switched off) or not started, the tutorial never reaches the step whose end
  // resumes the shortcut strip.
  if (hub && !tutorial->IsPlayingTutorial(NewTutorialName::MinigameTutorial)) hub->ContinueEnableMinigame();
}

// Asks for a rating one second later. Each call takes a new run number and the delayed part
// compares it, so of several calls within that second only the last one shows the popup.
void GameRoomManager::CheckShowDisplayRatingManual() {
  const int run = ++manualRatingRun_;
  engine::Ref<GameRoomManager> self(this);
  Timer::DelayedCall(1, [self, run] {
    if (!self || run != self->manualRatingRun_) return;
    const MainMenu* screen = MainMenu::Instance();
    // Judged when the second has passed, not at the request, because the player may have left
    // training or opened a menu by then. A missing main menu counts as no menu open.
    if (self->_currentExercise != Exercise::Training || (screen && screen->IsOpenFullTabMenuPopup())) return;
    if (MenuManager* hub = MenuManager::Instance()) hub->DisplayRatingManual(nullptr);
  }, this);
}

// Nothing is recorded about the popup having been shown; the exact level test in LevelUpCallback
// keeps it from coming back on later level-ups.
void GameRoomManager::ShowSubscriptionIAPIntro() {
  if (MenuManager* hub = MenuManager::Instance())
    hub->DisplayNoAdsSubscriptionPopup(static_cast<int>(ShowSubscriptionBannerState::IntroPopup),
                                       IAPImpressionSource::pop_up_direct, IAPImpressionPosition::level_up, nullptr);
}

void GameRoomManager::ShowRemoveAdIAPIntro() {
  if (MenuManager* hub = MenuManager::Instance())
    hub->DisplayNoAdsPopup(static_cast<int>(ShowSubscriptionBannerState::IntroPopup), IAPImpressionSource::pop_up_direct,
                           IAPImpressionPosition::level_up, nullptr);
}

// Uses the same intro state as the two popups above, but passes it as the enum value and not as an
// integer.
void GameRoomManager::ShowGoldMembershipIAPIntro() {
  if (MenuManager* hub = MenuManager::Instance())
    hub->DisplayGoldMembershipPopup(ShowSubscriptionBannerState::IntroPopup, IAPImpressionSource::pop_up_direct,
                                    IAPImpressionPosition::level_up, nullptr);
}
