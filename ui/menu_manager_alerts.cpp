// The popup hub's alerts, purchase notices, loading popup and connection popup.
#include "ads/game_ads_manager.h"
#include "core/once.h"
#include "core/timer.h"
#include "engine/log.h"
#include "ui/confirm_popup_menu.h"
#include "ui/internet_popup_menu.h"
#include "ui/menu_manager.h"

namespace {

// Messages and purchase notices share a set of notice popups, one per purchase type, and the one
// initialised last is the one that gets shown. Alerts pass through a queue: a message is appended,
// shown in the default notice when that is free, and its callback runs when the notice is closed.
// Counters number the showings, so a timer or completion left over from an earlier showing cannot
// act on a later one. The loading and connection popups are loaded on demand, and hiding or
// updating them does nothing while they do not exist.
const char* NoticeTemplate(MenuManager::PurchasedPopupType type) {
  using T = MenuManager::PurchasedPopupType;
  switch (type) {
    case T::GiantMoneyPack: return "PurchasedPopup_money";
    case T::NoAds: return "PurchasedPopup_noads";
    case T::VipTicket: return "PurchasedPopup_vipticket";
    case T::GiantCoinPack: return "PurchasedPopup_GiantCoinPack";
    case T::GoldMembership: return "PurchasedPopup_GoldMembership";
    default: return "PurchasedPopup";
  }
}

}  // namespace

// ---- Purchase notices ----------------------------------------------------------------------------

ConfirmPopupMenu* MenuManager::InitPurchaseNoticePopup(PurchasedPopupType type) {
  const char* name = NoticeTemplate(type);
  // Any other value counts as the default notice.
  if (std::string(name) == "PurchasedPopup") type = PurchasedPopupType::Default;
  // The slot is keyed by type, so folding unknown values into Default first keeps the same
  // template from being loaded again under another key.
  ConfirmPopupMenu* notice = LoadPopupOnce(purchaseNotices_[type], name, PopupTransform());
  // Set even when loading failed: DisplayPurchasePopup then finds null and shows nothing, rather
  // than showing the notice of an earlier call.
  purchasedPopup = notice;
  if (notice) notice->transform().SetAsLastSibling();
  return notice;
}

void MenuManager::DisplayPurchasePopup(bool autoOff) {
  ConfirmPopupMenu* notice = purchasedPopup.Get();
  if (!notice) return;
  notice->MoveOnscreen(false);
  // A re-armed notice cancels the automatic OK of its earlier showing.
  const int showing = ++noticeShowing_;
  if (!autoOff) return;
  engine::Ref<ConfirmPopupMenu> ref(notice);
  Timer::DelayedCall(kNoticeAutoOffSeconds, [this, ref, showing] {
    // If showing 4 is still waiting when the notice is shown again as 5, the timer of 4 sees 4 !=
    // 5 and leaves the new showing alone. A notice already closed or destroyed gets no automatic
    // OK either.
    if (showing != noticeShowing_ || !ref || !ref->gameObject().activeInHierarchy()) return;
    ref->OnOK();
  }, this);
}

// ---- Alerts --------------------------------------------------------------------------------------

void MenuManager::DisplayAlertMessagePopup(const std::string& msg, std::function<void()> callback) {
  _alertQueue.push_back({msg, std::move(callback)});
  // Looked up with contains first, because indexing would add an empty slot for a notice that was
  // never loaded.
  ConfirmPopupMenu* notice = purchaseNotices_.contains(PurchasedPopupType::Default)
                                 ? purchaseNotices_[PurchasedPopupType::Default].Get()
                                 : nullptr;
  // The flag can outlive its alert if the notice was hidden without its completion running. An
  // inactive notice therefore clears it, or the queue would stay blocked.
  if (alertShowing_ && !(notice && notice->gameObject().activeInHierarchy())) alertShowing_ = false;
  // A later alert waits until the one on screen has closed (the hub's late update shows it).
  if (!alertShowing_ && !(notice && notice->gameObject().activeInHierarchy())) ShowNextAlert();
}

void MenuManager::ShowNextAlert() {
  while (!_alertQueue.empty()) {
    PendingAlert alert = std::move(_alertQueue.front());
    // Removed before anything is shown or called, so a callback that queues another alert cannot
    // make this one appear twice.
    _alertQueue.pop_front();
    ConfirmPopupMenu* notice = InitPurchaseNoticePopup(PurchasedPopupType::Default);
    if (!notice) {
      // No notice to show it in: the alert is only logged, and its continuation still runs.
      engine::Log::Info("[MenuManager] Alert: {}", alert.message);
      if (alert.callback) alert.callback();
      continue;
    }
    // A late completion of alert 2 after alert 3 has taken the notice sees 2 != 3: it leaves
    // alertShowing_ set for alert 3 but still runs its own callback.
    const int showing = ++alertNoticeShowing_;
    auto done = [this, showing, callback = std::move(alert.callback)] {
      if (showing == alertNoticeShowing_) alertShowing_ = false;
      if (callback) callback();
    };
    // One completion for OK and back, so the callback runs once whichever closes the alert.
    auto once = Once(std::move(done));
    notice->Set(once, once, alert.message);
    alertShowing_ = true;
    // InitPurchaseNoticePopup has just made the default notice the current one, so this shows the
    // alert and starts its automatic OK.
    DisplayPurchasePopup(true);
    return;
  }
}

void MenuManager::DisplayAlertNoInternetConnection() { DisplayAlertMessagePopup(kNoConnectionText); }

void MenuManager::DisplayAlertIAPUnavailable() { DisplayAlertMessagePopup(kIAPUnavailableText); }

// ---- Loading popup -------------------------------------------------------------------------------

void MenuManager::InitLoadingPopup() {
  // Read before loading, which fills the slot. A popup that was already there is raised above its
  // siblings, but not moved onscreen.
  const bool existed = static_cast<bool>(loadingPopup);
  PopupMenu* popup = LoadPopupOnce(loadingPopup, "LoadingPopup", PopupTransform());
  if (popup && existed) popup->transform().SetAsLastSibling();
}

void MenuManager::ShowLoadingPopup(bool isShow) {
  if (isShow) {
    PopupMenu* popup = LoadPopupOnce(loadingPopup, "LoadingPopup", PopupTransform());
    if (!popup) return;
    popup->transform().SetAsLastSibling();
    popup->MoveOnscreen(false);
    return;
  }
  // Hiding goes straight to the slot, so a popup that was never shown is not loaded just to be
  // hidden.
  if (PopupMenu* popup = loadingPopup.Get()) popup->MoveOffscreen(nullptr);
}

bool MenuManager::IsLoadingPopupShown() const { return IsLive(loadingPopup.Get()); }

// ---- Connection and extraction popup -------------------------------------------------------------

void MenuManager::ShowInternetConnect() {
  // Must be read before LoadPopupOnce fills the slot, or the first opening could not be told from
  // later ones.
  const bool first = !internetConnectPopup;
  PopupMenu* popup = LoadPopupOnce(internetConnectPopup, "InternetConnectPopup", PopupTransform());
  if (!popup) return;
  if (first && !bannerHiddenForConnection_) {
    bannerHiddenForConnection_ = true;
    if (GameAdsManager* ads = GameAdsManager::Instance()) ads->HideBanner();
  }
  popup->MoveOnscreen(false);
}

void MenuManager::DisplayExtractPopup() {
  ShowInternetConnect();
  // The cast also yields null when the popup failed to load, so the status is set only on a real
  // connection popup.
  if (auto* popup = dynamic_cast<InternetPopupMenu*>(internetConnectPopup.Get()))
    popup->SetStatus(InternetPopupMenuStatus::EXTRACT);
}

void MenuManager::HideInternetConnect() {
  PopupMenu* popup = internetConnectPopup.Get();
  if (!popup) return;
  popup->MoveOffscreen(nullptr);
  if (GameAdsManager* ads = GameAdsManager::Instance()) ads->CheckShowBannerAds();
}

void MenuManager::UpdateProgressExtracting(float val) {
  auto* popup = dynamic_cast<InternetPopupMenu*>(internetConnectPopup.Get());
  // Progress that arrives before the popup is shown or after it has gone is dropped.
  if (popup && IsLive(popup) && popup->statusDlcPopup) popup->statusDlcPopup->UpdateExtracting(val, "Extracting files...");
}

void MenuManager::DisplayProgressDownloadBundle(float current, float total) {
  auto* popup = dynamic_cast<InternetPopupMenu*>(internetConnectPopup.Get());
  if (popup && IsLive(popup)) popup->StartDownloading(current, total);
}
