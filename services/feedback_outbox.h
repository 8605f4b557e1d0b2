#pragma once
// Feedback mails waiting to be sent, kept in "feedback-outbox.json" in the writable folder: a
// mail is written here before anything is sent and leaves only once the server took it.
#include <cstdint>
#include <string>
#include <vector>

class FeedbackOutbox {
 public:
  static constexpr const char* kFileName = "feedback-outbox.json";

  struct Mail {
    std::int64_t id = 0;
    std::string to;
    std::string subject;
    std::string body;
  };

  // The mails in the writable folder's outbox; an unreadable file reads as empty (and is kept aside).
  static std::vector<Mail> Load();
  // Adds the mail under a new id; 0 when the outbox cannot be written.
  static std::int64_t Add(Mail mail);
  static void Remove(std::int64_t id);
};
