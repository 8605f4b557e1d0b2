/*
 * Gates the rating prompt, passes a good rating on to the in-app review or the store page, and
 * delivers written feedback by mail. The countdown text is split into entries at start and after
 * each remote update, and the gate compares the seconds gathered in Update with the entry at the
 * current index. Feedback enters the outbox before a worker thread tries to send it. The worker
 * leaves its answer in a shared list under a mutex, and the main thread picks it up in a later
 * Update or on destruction.
 */
#include "services/game_review_manager.h"

#include <charconv>
#include <cstdlib>
#include <mutex>
#include <sstream>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/once.h"
#include "core/remote_config_reader.h"
#include "engine/engine.h"
#include "engine/json_fields.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "services/feedback_outbox.h"
#include "services/in_app_review_manager.h"

// Shared between the manager and its workers. The worker list belongs to the main thread and needs
// no lock; the results are written from the workers, so every access to them takes the mutex.
struct GameReviewManager::Sends {
  struct Worker {
    std::thread thread;
    // Held by pointer because the entry moves when the vector grows or erases, while the thread
    // still writes to the flag.
    std::shared_ptr<std::atomic<bool>> done;
  };
  struct Result {
    std::int64_t outboxId;
    bool ok;
    std::string error;
  };
  std::vector<Worker> workers;
  std::mutex mutex;
  std::vector<Result> results;
};

namespace {
GameState* State() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->GameState : nullptr;
}

// Strips the given characters from both ends only, so "\"0,300\"" with a quote as chars gives
// "0,300". A text made up of nothing else gives an empty string.
std::string Trim(const std::string& s, const char* chars) {
  const auto b = s.find_first_not_of(chars);
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(chars) - b + 1);
}
}  // namespace

GameReviewManager::GameReviewManager() : sends_(std::make_shared<Sends>()) {}

// A std::thread destroyed while joinable ends the process, so workers that OnDestroy did not
// collect are joined here. Their answers are not applied.
GameReviewManager::~GameReviewManager() {
  for (auto& w : sends_->workers)
    if (w.thread.joinable()) w.thread.join();
}

void GameReviewManager::Start() {
  SplitCountdowns();
  _previousFunction.clear();
}

void GameReviewManager::Update() {
  _timeSinceSave += static_cast<float>(engine::Engine::Current().time().deltaTime);
  // Takes finished workers only, so a slow mail server does not hold up the frame.
  if (!sends_->workers.empty()) CollectSends(false);
}

void GameReviewManager::OnDestroy() {
  // Blocks until each worker has ended, so the answers of the last mails still reach the outbox.
  CollectSends(true);
  Singleton<GameReviewManager>::OnDestroy();
}

void GameReviewManager::SplitCountdowns() {
  ReviewCountdowns.clear();
  // The value may arrive wrapped in quotes. "0,300,900" becomes three entries and an empty text
  // none, which keeps the gate closed.
  std::stringstream parts(Trim(_reviewCountdown, "\""));
  for (std::string part; std::getline(parts, part, ',');) ReviewCountdowns.push_back(part);
}

void GameReviewManager::RemoteConfigUpdate(bool isOnline, std::function<void()> finish) {
  RemoteConfigReader r = RemoteConfigReader::ForKey("GameReviewManager", "config_rating", isOnline);
  r.Bool("enable", _reviewEnable)
      .String("countdown", _reviewCountdown)
      .String("email", _email)
      .String("pop_up_ui", _pop_up_ui)
      .Int("re_open_count", _re_open_count);
  r.Save();
  // The index reached so far is kept, so it can lie beyond a shorter new list; CheckShowRating
  // clamps it.
  SplitCountdowns();
  // The rating popup's button layout ("quantity": the newer one) is handed over once the popup exists.
  if (finish) finish();
}

// The call has a side effect: a true answer uses up one of the allowed openings, so ask only when
// the popup will really open. The count is raised after the last check, which means a refusal
// costs nothing. The waiting time is not restarted here but in SetReviewCountdown.
bool GameReviewManager::CheckShowRating() {
  GameState* state = State();
  if (!_reviewEnable || !state || !state->isShowRating) return false;
  if (ReviewCountdowns.empty()) return false;
  // With index 2 and a list cut down to two entries, the entry at index 1 applies. The empty list
  // was turned away above, so size - 1 cannot wrap around.
  const std::string entry =
      Trim(ReviewCountdowns[std::min<std::size_t>(curReviewCountdown, ReviewCountdowns.size() - 1)], " \t");
  double wait = 0;
  // Parsing stops at the first character that does not fit, so the end pointer is compared too:
  // "300s" would otherwise pass as 300.
  const auto [ptr, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), wait);
  // An entry that is not a number keeps the prompt closed.
  if (entry.empty() || ec != std::errc() || ptr != entry.data() + entry.size()) return false;
  if (_timeSinceSave < wait) return false;
  if (state->RatingOpenCount() >= _re_open_count) return false;
  state->SetRatingOpenCount(state->RatingOpenCount() + 1);
  return true;
}

// The index stops at the last entry: with "0,300,900" the waits are 0, 300, 900 and then 900 again
// each time.
void GameReviewManager::SetReviewCountdown() {
  if (!ReviewCountdowns.empty())
    curReviewCountdown = std::min(curReviewCountdown + 1, static_cast<int>(ReviewCountdowns.size()) - 1);
  _timeSinceSave = 0;
}

void GameReviewManager::ShowReview() {
  if (!_reviewEnable) return;
  _previousFunction.clear();
  // The review flow may report a failure twice for one request (its timer and its end); the
  // store page opens once.
  engine::Ref<GameReviewManager> self(this);
  // The answer can come many frames later, so the callback holds a checked reference and does
  // nothing once the manager is gone.
  InAppReviewManager::Rate(Once([self] {
    if (self) self->OpenAppstore();
  }));
}

void GameReviewManager::OpenAppstore() {
  auto& app = engine::Engine::Current().application();
  std::string link = app.IsIOS() ? linkAppiOS : linkAppAndroid;
  if (link.empty()) link = "https://play.google.com/store/apps/details?id=" + app.identifier;
  engine::Engine::Current().platform().OpenURL(link);
}

sdk::SmtpSettings GameReviewManager::MailSettings() const {
  sdk::SmtpSettings s;
  // The member's port is the starting value, so a port is set even without the asset.
  s.port = smtpServerPort;
  // The deployment's asset, never the player's settings store: an edited store must not send the
  // password to a server of its choosing.
  if (const auto text = engine::Engine::Current().resources().LoadText(kMailSettingsAsset)) {
    int port = s.port;
    const nlohmann::json doc = engine::ParseJson(*text);
    engine::JsonFields f(doc);
    f.Text("server", s.server).Integer("port", port, 1, 65535).Text("sender", s.sender).Text("caFile", s.caFile);
    if (!f.ok()) {
      engine::Log::Warning("[GameReviewManager] The settings asset '{}' is broken ({}); no mail is sent", kMailSettingsAsset,
                           f.error());
      // Blank settings replace the partly filled ones, so fields read before the broken one are
      // not used.
      return {};
    }
    s.port = port;
  }
  // getenv gives null for an unset variable, and a std::string must not be assigned from null.
  if (const char* password = std::getenv(kPasswordVariable)) s.password = password;
  return s;
}

void GameReviewManager::StartProgressSendMail(const std::string& body) {
  const sdk::MailMessage message{_email, kSubject, body};
  // Stored before anything can fail, so the feedback survives missing settings and a failed send.
  // The id lets CollectSends find the entry again.
  const std::int64_t id = FeedbackOutbox::Add({0, message.to, message.subject, message.body});
  const sdk::SmtpSettings settings = MailSettings();
  if (settings.server.empty() || settings.sender.empty() || message.to.empty()) {
    engine::Log::Info("[GameReviewManager] No mail server, sender or recipient is set; the feedback stays in the outbox");
    return;
  }
  // The worker gets everything by value and touches no game state; its answer is taken on the
  // main thread.
  auto done = std::make_shared<std::atomic<bool>>(false);
  // The worker's own share keeps the mutex and the result list alive for as long as it runs.
  std::shared_ptr<Sends> sends = sends_;
  std::thread worker([settings, message, id, done, sends] {
    std::string error;
    // Runs outside the lock; otherwise CollectSends would wait on the main thread for the whole
    // mail exchange.
    const bool ok = sdk::SendSmtpMail(settings, message, error);
    {
      // The answer is stored before the done flag is set, so a worker seen as done has its result
      // in the list already.
      std::lock_guard lock(sends->mutex);
      sends->results.push_back({id, ok, error});
    }
    *done = true;
  });
  sends_->workers.push_back({std::move(worker), done});
}

int GameReviewManager::SendsInFlight() const {
  int n = 0;
  // A worker that has finished but is not yet collected no longer counts.
  for (const auto& w : sends_->workers) n += *w.done ? 0 : 1;
  return n;
}

// Works in two steps: finished workers are joined and removed, then the answers are applied. An
// answer may be applied a frame before its worker is removed, when the result is stored but the
// flag is not yet set.
void GameReviewManager::CollectSends(bool waitForAll) {
  auto& workers = sends_->workers;
  for (auto it = workers.begin(); it != workers.end();) {
    if (waitForAll || *it->done) {
      // The join must come before the erase, which destroys the thread object. For a worker
      // already flagged as done it returns almost at once.
      if (it->thread.joinable()) it->thread.join();
      it = workers.erase(it);
    } else {
      ++it;
    }
  }
  std::vector<Sends::Result> results;
  {
    // Only the swap happens under the lock; the outbox and log work below runs on the local copy
    // without holding up a worker.
    std::lock_guard lock(sends_->mutex);
    results.swap(sends_->results);
  }
  // Shutting down with the engine gone: the outbox stays as it is.
  if (!engine::Engine::CurrentOrNull()) return;
  for (const auto& r : results) {
    if (r.ok) {
      if (r.outboxId) FeedbackOutbox::Remove(r.outboxId);
      engine::Log::Info("[GameReviewManager] The feedback mail was sent");
    } else {
      engine::Log::Warning("[GameReviewManager] The feedback mail was not sent ({}); it stays in the outbox", r.error);
    }
  }
}
