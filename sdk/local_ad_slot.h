#pragma once
// The simulated ad behind both local ad networks: one ad of one format that loads after a set
// time, shows for a set time of unscaled time and then reports its outcome, as the driver's
// `ads` command scripts it. Both stand-ins share it so they fill, fail and close alike.
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "engine/time.h"

namespace sdk {

enum class AdFormat { Banner, Interstitial, Rewarded };
const char* ToString(AdFormat format);

// What the next shown full-screen ad does: watched to the end (rewarded ads pay), closed early,
// fails to display, or never reports at all.
enum class AdShowOutcome { Complete, Skip, Fail, Never };
const char* ToString(AdShowOutcome outcome);
bool TryParseAdShowOutcome(const std::string& text, AdShowOutcome& outcome);

// The script both local networks of the running engine follow; times are settings
// ("LocalAds_loadSeconds", "LocalAds_showSeconds", "LocalAds_expireSeconds") read on first use.
struct LocalAdScript {
  bool fill = true;                      // loads succeed (else they fail after the load time)
  std::optional<AdShowOutcome> next;     // the next shown full-screen ad; then back to Complete
  double loadSeconds = 1;
  double showSeconds = 5;
  double expireSeconds = 3600;           // the bidding network's ads expire this long after loading
  double mediationRevenue = 0.002;       // US dollars per impression of the mediation network
  double biddingPrice = 1.5;             // the bidding network's bid, per thousand impressions
  int loadsStarted = 0;
  int showsStarted = 0;
  // Each request reads the stored consent choice, as a real network does (sdk::AdsPersonalised).
  int personalisedLoads = 0;
  int nonPersonalisedLoads = 0;
  bool lastLoadPersonalised = false;

  // The script of the running engine: the one handed over with Use, else a fresh one.
  static LocalAdScript& Current();
  // The running engine's networks follow this script (a launcher keeps one across restarts).
  static void Use(std::shared_ptr<LocalAdScript> script);
  // Takes the scripted outcome of the next shown ad.
  AdShowOutcome TakeNext();
};

// The soonest time a report falls due among the slots that share it: a network's frame tick
// before it has nothing to do. A slot lowers it when it starts a load or a show and when it is
// cleared; the network raises it again after a tick from the slots it still holds.
struct LocalAdDue {
  double at = std::numeric_limits<double>::infinity();
  // A time that is not a number lowers it too (such a report is due at once).
  void Lower(double t) {
    if (!(t >= at)) at = t;
  }
};

class LocalAdSlot {
 public:
  enum class State { Empty, Loading, Ready, Showing, Closed };
  struct Events {
    std::function<void()> loaded;
    std::function<void(int code)> loadFailed;
    std::function<void()> displayed;
    std::function<void(int code)> displayFailed;
    std::function<void()> rewarded;
    std::function<void()> hidden;
  };

  explicit LocalAdSlot(AdFormat format, std::shared_ptr<LocalAdDue> due = nullptr)
      : format_(format), board_(std::move(due)) {}

  Events events;
  AdFormat format() const { return format_; }
  State state() const { return state_; }
  bool Ready() const { return state_ == State::Ready; }
  double loadedAt() const { return loadedAt_; }

  // Starts a load; a running load or show is dropped.
  void Load();
  // Shows a ready ad; false when none is ready. A banner stays until Hide.
  bool Show();
  // Takes a shown banner off screen; it stays loaded.
  void Hide();
  // Forgets the ad and every pending report.
  void Clear();
  // Reports what is due by `now` (unscaled seconds).
  void Tick(double now);
  // Tick would report something at `now`: a load or a full-screen show has reached its time.
  bool HasReportDue(double now) const { return !(now < due_) && Reports(); }
  // When Tick next reports something: a running load's or full-screen show's time, else never.
  double ReportAt() const { return Reports() ? due_ : std::numeric_limits<double>::infinity(); }

 private:
  bool Reports() const {
    return state_ == State::Loading || (state_ == State::Showing && format_ != AdFormat::Banner);
  }
  void Wake(double at) {
    if (board_) board_->Lower(at);
  }

  AdFormat format_;
  std::shared_ptr<LocalAdDue> board_;
  State state_ = State::Empty;
  double due_ = 0;
  double loadedAt_ = 0;
  AdShowOutcome outcome_ = AdShowOutcome::Complete;
  bool failPending_ = false;
};

// Unscaled seconds of the running engine (the networks' frame ticks read it every frame).
inline double LocalAdNow() { return engine::Time::unscaledTime(); }

}  // namespace sdk
