#pragma once
// A plain-text mail sent over SMTP with libcurl. TLS is required (STARTTLS on the submission
// port, or implicit TLS with an "smtps" server); the login is the sender and its password.
// Blocking: the caller runs it on a worker thread.
#include <string>

namespace sdk {

struct SmtpSettings {
  std::string server;  // host name, or "smtps://host" for implicit TLS
  int port = 587;
  std::string sender;
  std::string password;
  std::string caFile;  // certificates to trust beside the system's; empty: the system's only
  double timeoutSeconds = 30;
};

struct MailMessage {
  std::string to;
  std::string subject;
  std::string body;
};

// Sends the message; false with `error` saying why (never the password).
bool SendSmtpMail(const SmtpSettings& settings, const MailMessage& message, std::string& error);

// The message as it travels: headers, a blank line and the body with CRLF line ends.
std::string FormatMail(const std::string& from, const MailMessage& message);

}  // namespace sdk
