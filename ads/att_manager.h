#pragma once
// The tracking-permission manager: the phone's tracking authorisation into the player state, the
// "config_att_version" text, and the explainer shown before the system prompt (which is off).
#include <functional>
#include <string>

#include "core/singleton.h"
#include "engine/ref.h"
#include "sdk/tracking_service.h"

class ATTManager : public Singleton<ATTManager> {
 public:
  static constexpr const char* kVersionCacheKey = "ATTManager_config_att_version";
  static constexpr const char* kExplainerTemplate = "ATT";

  std::string versionToShow = "14.5";

  void LoadingStartGame() { Init(); }
  // Keeps the object across scene loads (first call) and stores the phone's status.
  void Init();
  void RemoteConfigUpdate(bool isOnline, std::function<void()> finish = nullptr);
  // The phone's tracking authorisation: 0 not determined, 1 restricted, 2 denied, 3 authorised.
  int Status() const;
  // The explainer and the system prompt are switched off.
  bool AllowToShow() const { return false; }
  void ShowATT() {}
  // Shows the explainer; `yes` runs when the player confirms it.
  void ShowPreATT(std::function<void()> yes);

  // The phone; the launcher's stand-in unless a test set one.
  mutable sdk::TrackingService* service = nullptr;

 private:
  sdk::TrackingService* Service() const;
  bool _initialized = false;
  engine::Ref<engine::GameObject> _attObject;
};
