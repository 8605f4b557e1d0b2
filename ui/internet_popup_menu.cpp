/*
 * Shows the state of the connection and of a download on an embedded panel, and delays its own
 * closing until that panel's bar has been filled. SetStatus is the centre: the downloader's
 * events, subscribed while the popup is enabled, and StartDownloading both go through it, and it
 * maps a status to a text line and a retry button. Delayed steps hold an engine::Ref to the popup
 * and test it before use, since the popup may be gone by then.
 */
#include "ui/internet_popup_menu.h"

#include "core/timer.h"
#include "services/asset_bundle_manager.h"
#include "engine/ui/ui.h"

void InternetPopupMenu::SetStatus(InternetPopupMenuStatus status) {
  _status = status;
  // The status is stored even without a panel, so Status() stays correct when there is nothing to
  // draw on.
  StatusDLCPopup* panel = statusDlcPopup.Get();
  if (!panel) return;
  struct Row {
    const char* line;
    bool lineShown, retry;
  };
  Row row{};
  switch (status) {
    case InternetPopupMenuStatus::NO_INTERNET: row = {"No connection. Please check your network!", true, true}; break;
    case InternetPopupMenuStatus::CONNECT_INTERNET: row = {"Internet Connected!", true, false}; break;
    case InternetPopupMenuStatus::SLOW_INTERNET:
      row = {"Your network is too slow. Please choose better network and retry.", true, true};
      break;
    case InternetPopupMenuStatus::UPDATE_NEW: row = {"Update available", true, false}; break;
    case InternetPopupMenuStatus::UPDATE_NEW_UPDATED: row = {"Internet Connected!", false, false}; break;
    case InternetPopupMenuStatus::DOWNLOADING: row = {"Downloading...", true, false}; break;
    case InternetPopupMenuStatus::COMPLETE: row = {"Download is complete", true, false}; break;
    case InternetPopupMenuStatus::EXTRACT: row = {"", true, false}; break;
    default: return;  // stored, nothing else changes
  }
  panel->ShowTextStatusInternet(row.lineShown, row.line);
  // A retry shown late belongs to the status that asked for it only.
  const int show = ++retryShow_;
  panel->ShowRetryButton(false);
  if (row.retry) {
    engine::Ref<InternetPopupMenu> self(this);
    // The button appears after one second, if no other status was drawn meanwhile. With
    // NO_INTERNET as show 1 and CONNECT_INTERNET soon after as show 2, the first call finds 2
    // instead of 1 and does nothing.
    Timer::DelayedCall(1, [self, show] {
      if (self && self->retryShow_ == show && self->statusDlcPopup) self->statusDlcPopup->ShowRetryButton(true);
    }, this);
  }
}

void InternetPopupMenu::OnEnable() {
  PopupMenu::OnEnable();
  AssetBundleManager* bundles = AssetBundleManager::Instance();
  // A non-zero id means the popup is already subscribed; adding again would lose the old ids and
  // leave those listeners attached.
  if (!bundles || slowListener_) return;
  engine::Ref<InternetPopupMenu> self(this);
  slowListener_ = bundles->onSlowInternet.Add([self] {
    if (self) self->SetStatus(InternetPopupMenuStatus::SLOW_INTERNET);
  });
  lostListener_ = bundles->onNoInternet.Add([self] {
    if (self) self->SetStatus(InternetPopupMenuStatus::NO_INTERNET);
  });
}

void InternetPopupMenu::OnDisable() {
  PopupMenu::OnDisable();
  if (AssetBundleManager* bundles = AssetBundleManager::Instance()) {
    bundles->onSlowInternet.Remove(slowListener_);
    bundles->onNoInternet.Remove(lostListener_);
  }
  // Zeroed ids let the next OnEnable subscribe again.
  slowListener_ = lostListener_ = 0;
}

void InternetPopupMenu::StartDownloading(float current, float total) {
  // The status is set on entering the download and not on every progress report, since SetStatus
  // rewrites the line and hides the retry button each time.
  if (_status != InternetPopupMenuStatus::DOWNLOADING) SetStatus(InternetPopupMenuStatus::DOWNLOADING);
  if (statusDlcPopup) statusDlcPopup->UpdateDownloading(current, total);
}

// Closing runs in stages: fill the bar, wait 0.2 s, then do the base class's move. The finish
// callback travels along by move, and is dropped uncalled if the popup is destroyed on the way.
void InternetPopupMenu::MoveOffscreen(std::function<void()> finish) {
  StatusDLCPopup* panel = statusDlcPopup.Get();
  if (!panel) {
    PopupMenu::MoveOffscreen(std::move(finish));
    return;
  }
  engine::Ref<InternetPopupMenu> self(this);
  panel->ManualSetSliderLoadingValue(1, 0.5f, [self, finish = std::move(finish)]() mutable {
    if (!self) return;
    Timer::DelayedCall(0.2f, [self, finish = std::move(finish)]() mutable {
      // The qualified call is needed: a plain MoveOffscreen would reach this override again and
      // start another fill instead of closing.
      if (self) self->PopupMenu::MoveOffscreen(std::move(finish));
    }, self.Get());
  });
}

void InternetPopupMenu::Build(engine::GameObject& root) {
  using engine::GameObject;
  auto* popup = root.AddComponent<InternetPopupMenu>();
  GameObject* panelObject = GameObject::Create("StatusDLC", &root);
  auto* panel = panelObject->AddComponent<StatusDLCPopup>();
  panel->internetTxt = GameObject::Create("Status", panelObject)->AddComponent<engine::Text>();
  panel->txtDownloading = GameObject::Create("Downloading", panelObject)->AddComponent<engine::Text>();
  panel->loadingSlider = GameObject::Create("LoadingBar", panelObject)->AddComponent<engine::Slider>();
  auto* retry = GameObject::Create("Retry", panelObject)->AddComponent<engine::Button>();
  engine::Ref<StatusDLCPopup> ref(panel);
  retry->onClick.Add([ref] {
    if (ref) ref->OnClickRetry();
  });
  panel->retryBtn = &retry->gameObject();
  panel->retryBtn->SetActive(false);
  popup->statusDlcPopup = panel;
}
