#pragma once
// Feedback mails waiting to be sent, kept in "feedback-outbox.json" in the writable folder: a
// mail is written here before anything is sent and leaves only once the server took it.
#include <cstdint>
#include <string>
#include <vector>

class FeedbackOutbox {
 public:
  static constexpr const char* kFileName = "feedback-outbox.json";
  // Ids run from 1 to here; a mail with any other id, or a member of the wrong type, is skipped
  // with a log line (the file that held it is kept aside at the next write).
  static constexpr std::int64_t kMaxId = std::int64_t{1} << 53;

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
