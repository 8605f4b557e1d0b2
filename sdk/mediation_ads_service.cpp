/*
 * Runs one simulated ad slot per format and turns slot events into listener calls that carry the
 * ad unit and revenue. InitializeSdk only raises a flag that the next frame tick completes, and
 * loads are ignored until then. A slot is built at its first load and kept afterwards. The slots
 * share one due time with the service, so a frame tick ends early while nothing is waiting.
 */
#include "sdk/mediation_ads_service.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace sdk {

LocalMediationAdsService::LocalMediationAdsService() {
  // The hook captures this, so the destructor has to remove it.
  hook_ = engine::Engine::Current().AddFrameHook(engine::FramePhase::BeforeUpdate, [this] { Tick(); });
}

LocalMediationAdsService::~LocalMediationAdsService() {
  // The engine may already be gone at this point, hence the lookup that can give null.
  if (engine::Engine* e = engine::Engine::CurrentOrNull()) e->RemoveFrameHook(hook_);
}

void LocalMediationAdsService::InitializeSdk() {
  if (initialized_) return;
  initializing_ = true;
}

LocalAdSlot& LocalMediationAdsService::Slot(AdFormat format, const std::string& unit) {
  std::unique_ptr<LocalAdSlot>& slot =
      format == AdFormat::Banner ? banner_ : format == AdFormat::Interstitial ? interstitial_ : rewarded_;
  if (!slot) {
    slot = std::make_unique<LocalAdSlot>(format, due_);
    LocalAdSlot* s = slot.get();
    // The handlers capture the format and look up the unit when the event fires, so they are set
    // once and still report the latest unit. For a waiting banner, Show raises displayed inside
    // this handler, so the listener hears displayed and revenuePaid before loaded.
    s->events.loaded = [this, format] {
      // A banner asked for before it loaded appears once it has.
      if (format == AdFormat::Banner && bannerShown_) banner_->Show();
      if (listener_.loaded) listener_.loaded(Info(format));
    };
    s->events.loadFailed = [this, format](int code) {
      if (listener_.loadFailed) listener_.loadFailed(format, units_[format], code);
    };
    s->events.displayed = [this, format] {
      // Built once, so both calls carry the same unit and revenue even if the first handler
      // changes them.
      const AdInfo info = Info(format);
      if (listener_.displayed) listener_.displayed(info);
      if (listener_.revenuePaid) listener_.revenuePaid(info);
    };
    s->events.displayFailed = [this, format](int code) {
      if (listener_.displayFailed) listener_.displayFailed(Info(format), code);
    };
    s->events.rewarded = [this, format] {
      if (listener_.rewardReceived) listener_.rewardReceived(Info(format));
    };
    s->events.hidden = [this, format] {
      if (listener_.hidden) listener_.hidden(Info(format));
    };
  }
  units_[format] = unit;
  return *slot;
}

const LocalAdSlot* LocalMediationAdsService::slot(AdFormat format) const {
  return format == AdFormat::Banner ? banner_.get() : format == AdFormat::Interstitial ? interstitial_.get() : rewarded_.get();
}

AdInfo LocalMediationAdsService::Info(AdFormat format) const {
  auto it = units_.find(format);
  return AdInfo{it == units_.end() ? "" : it->second, format, kNetworkName, LocalAdScript::Current().mediationRevenue};
}

void LocalMediationAdsService::CreateBanner(const std::string& unit) {
  if (!initialized_) return;
  // Unlike Load, this restarts a banner that is already loading or ready.
  Slot(AdFormat::Banner, unit).Load();
}

void LocalMediationAdsService::ShowBanner(const std::string&) {
  // Remembered even when no banner is ready; the loaded handler reads it later.
  bannerShown_ = true;
  if (banner_) banner_->Show();
}

void LocalMediationAdsService::HideBanner(const std::string&) {
  bannerShown_ = false;
  if (banner_) banner_->Hide();
}

void LocalMediationAdsService::DestroyBanner(const std::string&) {
  if (banner_) banner_->Clear();
}

void LocalMediationAdsService::Load(AdFormat format, const std::string& unit) {
  // Before initialisation the platform takes no request.
  if (!initialized_ || format == AdFormat::Banner) return;
  LocalAdSlot& s = Slot(format, unit);
  // From the other states a load starts afresh, which drops a show still on screen.
  if (s.state() == LocalAdSlot::State::Loading || s.Ready()) return;
  s.Load();
}

bool LocalMediationAdsService::IsReady(AdFormat format, const std::string&) const {
  const LocalAdSlot* s = slot(format);
  return s && s->Ready();
}

void LocalMediationAdsService::Show(AdFormat format, const std::string& unit) {
  LocalAdSlot* s = const_cast<LocalAdSlot*>(slot(format));
  // A missing or unready ad fails within this call with zero revenue, while a scripted failure
  // arrives from a later tick.
  if (!s || !s->Show()) {
    if (listener_.displayFailed) listener_.displayFailed(AdInfo{unit, format, kNetworkName, 0}, -24);
  }
}

void LocalMediationAdsService::TickDue() {
  if (initializing_) {
    // Both flags change before the listener is told, so its handler can load ads straight away.
    initializing_ = false;
    initialized_ = true;
    engine::Log::Info("[LocalMediation] initialised");
    if (listener_.initialized) listener_.initialized();
  }
  const double now = LocalAdNow();
  if (now < due_->at) return;
  // Lower can only bring the time down, so it is reset first and rebuilt from the slots below.
  // With reports due at 12 and 15, the tick at 12 leaves 15; without the reset it would stay at 12
  // and every later frame would do the full pass.
  due_->at = std::numeric_limits<double>::infinity();
  for (LocalAdSlot* s : {banner_.get(), interstitial_.get(), rewarded_.get()})
    if (s && s->HasReportDue(now)) s->Tick(now);
  for (LocalAdSlot* s : {banner_.get(), interstitial_.get(), rewarded_.get()})
    if (s) due_->Lower(s->ReportAt());
}

}  // namespace sdk
