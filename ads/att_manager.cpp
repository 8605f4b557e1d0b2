/*
 * Copies the phone's tracking status into the player state, keeps the configured version text with
 * a cached copy for offline starts, and runs the explainer popup. The status is read through a
 * service that is looked up on first use.
 */
#include "ads/att_manager.h"

#include "core/game_config_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/hb_asset_loader.h"
#include "core/launch_options.h"
#include "core/timer.h"
#include "engine/engine.h"
#include "ui/confirm_popup_menu.h"

sdk::TrackingService* ATTManager::Service() const {
  // Looked up once and then kept, so a service set beforehand wins over the launcher's.
  if (!service) service = LaunchOptions::Current().Tracking();
  return service;
}

int ATTManager::Status() const {
  const sdk::TrackingService* phone = Service();
  return phone ? phone->Status() : 0;
}

void ATTManager::Init() {
  if (!_initialized) {
    _initialized = true;
    // Only a root object is kept by itself; a child is left to its parent.
    if (!gameObject().transform().parent()) engine::DontDestroyOnLoad(&gameObject());
  }
  // Outside the first-call block, so calling Init again refreshes the stored status.
  if (::GameState* state = GameManager::CurrentState()) state->SetAttApproved(Status());
}

void ATTManager::RemoteConfigUpdate(bool isOnline, std::function<void()> finish) {
  engine::SettingsStore& settings = engine::Engine::Current().settings();
  if (isOnline) {
    // Plain text, not JSON.
    if (auto* gm = GameManager::Instance(); gm && gm->GameConfigManager)
      versionToShow = gm->GameConfigManager->GetValueString("config_att_version", versionToShow);
    // Saved so that an offline start reuses the last online value; with nothing cached, the
    // current text stays.
    settings.SetString(kVersionCacheKey, versionToShow);
    settings.Save();
  } else {
    versionToShow = settings.GetString(kVersionCacheKey, versionToShow);
  }
  if (finish) finish();
}

void ATTManager::ShowPreATT(std::function<void()> yes) {
  HBAssetLoader* loader = HBAssetLoader::Instance();
  GameManager* gm = GameManager::Instance();
  if (!loader || !gm) return;
  engine::GameObject* explainer = loader->LoadSceneObject(kExplainerTemplate, &gm->gameObject().transform());
  if (!explainer) return;
  _attObject = engine::Ref<engine::GameObject>(explainer);
  if (::GameState* state = GameManager::CurrentState()) state->IncreasePreAttShown();
  auto* popup = explainer->GetComponentInChildren<ConfirmPopupMenu>(true);
  if (!popup) return;
  engine::Ref<ATTManager> self(this);
  popup->Set(
      [self, yes = std::move(yes)] {
        if (yes) yes();
        ATTManager* me = self.Get();
        if (!me) return;
        // The explainer stays for 0.7 s after the confirmation. Manager and popup are looked up
        // again then, since either may be gone by that time.
        Timer::DelayedCall(0.7f, [self] {
          if (ATTManager* m = self.Get(); m && m->_attObject.Get()) engine::Destroy(m->_attObject.Get());
        }, me);
      },
      nullptr);
}
