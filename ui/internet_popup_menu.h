#pragma once
// The full-screen connection popup shown while a map's scene bundle loads or downloads: a status
// and the embedded download panel. Hiding it always fills the bar first.
#include <functional>
#include <string>

#include "ui/popup_menu.h"
#include "ui/status_dlc_popup.h"

namespace engine {
class Engine;
}  // namespace engine

enum class InternetPopupMenuStatus {
  NO_INTERNET = 0,
  CONNECT_INTERNET = 1,
  SLOW_INTERNET = 2,
  UPDATE_NEW = 3,
  UPDATE_NEW_UPDATED = 4,
  DOWNLOADING = 5,
  COMPLETE = 6,
  EXTRACT = 7
};

class InternetPopupMenu : public PopupMenu {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/Popup/InternetConnectPopup";
  // A scene bundle fetched instead of the next map when not empty.
  static inline std::string scene;

  engine::Ref<StatusDLCPopup> statusDlcPopup;

  InternetPopupMenuStatus Status() const { return _status; }
  void SetStatus(InternetPopupMenuStatus status);
  void StartDownloading(float current, float total);
  void MoveOffscreen(std::function<void()> finish = nullptr) override;

  // Adds the popup and its panel to a connection popup template's root.
  static void Build(engine::GameObject& root);

 protected:
  // While shown, the downloader's slow and lost connection reports set those statuses.
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::ListenerId slowListener_ = 0, lostListener_ = 0;
  InternetPopupMenuStatus _status = InternetPopupMenuStatus::CONNECT_INTERNET;
  int retryShow_ = 0;
};
