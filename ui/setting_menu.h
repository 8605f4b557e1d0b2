#pragma once
// The settings popup ("SettingPopup"): music, sound and vibration switches, restore purchases,
// profile reset, the privacy-policy link and the data-privacy consent form.
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui/popup_menu.h"

namespace engine {
class Engine;
}  // namespace engine

class SettingMenu : public PopupMenu {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/Popup/SettingPopup";
  // Bound on the wait for the consent form, so a platform that never answers cannot keep the
  // loading popup up.
  static constexpr double kConsentWaitSeconds = 30;

  // ---- Set with the scene: sliders used as switches (maximum on, minimum off) ----
  engine::Ref<engine::Slider> music, sound, vibration;
  // Each switch's "ON"/"OFF" caption, when the layout has one.
  engine::Ref<engine::Text> musicState, soundState, vibrationState;
  engine::Ref<engine::GameObject> btnRestore;
  engine::Ref<engine::Button> btnDataPrivacyUMP;

  void Display();
  void Init() override;
  void MusicClicked();
  void SoundClicked();
  void VibrationClicked();
  void RestoreClicked();
  void ResetProfile();
  void OpenPrivacyPolicyPage();
  void OpenDataPrivacyPage();
  void OnBack() override;

  // Registers the popup's template under kTemplatePath.
  static void RegisterTemplate(engine::Engine& engine);
  // The panel's switches and buttons under `root`, on a new settings component of it (the popup
  // adds its close button; the profile's settings tab closes with the profile).
  static SettingMenu* BuildContent(engine::GameObject& root);

 private:
  engine::Routine C_RefreshMusic(bool changing);
  engine::Routine C_RefreshSwitch(engine::Ref<engine::Slider> slider, engine::Ref<engine::Text> caption,
                                  bool (*setting)());
  // Run by the hub, which owns the loading popup it shows: closing the settings leaves the wait
  // and its bound running.
  static engine::Routine C_DataPrivacy(engine::Ref<engine::Button> button);

  engine::RoutineId dataPrivacyRoutine_;
  engine::Ref<engine::Component> dataPrivacyOwner_;
};
