#pragma once
// The rating prompt: the remote switches "config_rating", the gate that lets the prompt open
// (enabled, not answered for good, the waiting time in force elapsed, fewer openings than
// allowed), the hand-over to the in-app review with the store page as fallback, and the
// feedback mail.
//
// A feedback mail is first kept in the outbox; it is sent on a worker thread of its own only
// when the mail server, the sender and the recipient are set, and leaves the outbox once the
// server took it. The server, port and sender come with the deployment, in the settings asset
// "Settings/FeedbackMail" ("server", "port", "sender", optional "caFile"), never from the
// player's settings store; the password comes from the environment (CAVOLTA_SMTP_PASSWORD) and is
// never stored, shown or logged.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/singleton.h"
#include "sdk/smtp_mail_sender.h"

class GameReviewManager : public Singleton<GameReviewManager> {
 public:
  static constexpr const char* kSubject = "Feedback Rating Cavolta";
  static constexpr const char* kPasswordVariable = "CAVOLTA_SMTP_PASSWORD";
  static constexpr const char* kMailSettingsAsset = "Settings/FeedbackMail";

  GameReviewManager();
  ~GameReviewManager() override;

  void RemoteConfigUpdate(bool isOnline, std::function<void()> finish = nullptr);
  // The gate; true also counts one opening in the player state.
  bool CheckShowRating();
  // The rating popup was set up: the next waiting time applies, counted from now.
  void SetReviewCountdown();
  void SetPreviousFunction(const std::string& tag) { _previousFunction = tag; }
  const std::string& GetPreviousFunction() const { return _previousFunction; }
  // Five stars: the in-app review, the store page when it cannot show.
  void ShowReview();
  void OpenAppstore();
  // Keeps the mail in the outbox and, with a server set, sends it on a worker thread.
  void StartProgressSendMail(const std::string& body);
  // The mail settings as they stand (the password read from the environment).
  sdk::SmtpSettings MailSettings() const;

  bool _reviewEnable = true;
  std::string _reviewCountdown = "0,300,900";
  std::vector<std::string> ReviewCountdowns;
  int curReviewCountdown = 0;
  float _timeSinceSave = 0;
  std::string _previousFunction;
  std::string _email;
  std::string _pop_up_ui = "quantity";
  int _re_open_count = 2;
  // The store pages; empty: the game's page on the store, from the application identifier.
  std::string linkAppAndroid;
  std::string linkAppiOS;
  int smtpServerPort = 587;

  // Mails still being sent.
  int SendsInFlight() const;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SplitCountdowns();
  // Takes the workers' answers on the main thread: a sent mail leaves the outbox.
  void CollectSends(bool waitForAll);
  struct Sends;
  std::shared_ptr<Sends> sends_;
};
