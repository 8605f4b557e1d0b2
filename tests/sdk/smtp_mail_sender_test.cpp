/*
 * Checks that text put into a mail cannot add commands or headers of its own.
 */
#include "sdk/smtp_mail_sender.h"

#include <gtest/gtest.h>

namespace {

TEST(SmtpMail, AddressesThatCouldBreakTheProtocolAreRefused) {
  sdk::SmtpSettings settings;
  settings.server = "127.0.0.1";
  settings.port = 1;
  settings.sender = "game@example.test";
  std::string error;
  for (const char* to : {"dev@example.test>\r\nRCPT TO:<other@example.test", "no-at-sign", "a b@example.test"}) {
    EXPECT_FALSE(sdk::SendSmtpMail(settings, {to, "s", "b"}, error)) << to;
    // The exact text tells this refusal from a failed connection to port 1.
    EXPECT_EQ(error, "an address is not a plain mail address");
  }
}

TEST(SmtpMail, TheMessageHasOneLineHeadersAndCrlfLines) {
  const std::string text = sdk::FormatMail("game@example.test", {"dev@example.test", "Hi\r\nBcc: x", "a\nb"});
  // CR and LF each turn into one space, hence the two before Bcc, which stays inside the subject.
  EXPECT_NE(text.find("Subject: Hi  Bcc: x\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n\r\na\r\nb\r\n"), std::string::npos) << text;
}

}  // namespace
