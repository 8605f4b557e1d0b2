/*
 * Builds a plain-text mail and hands it to libcurl in one blocking SMTP transfer. SendSmtpMail
 * checks the settings and addresses first, then formats the whole message into an Upload that
 * ReadChunk feeds to libcurl piece by piece during curl_easy_perform. The early returns come
 * before a curl handle exists, so only the path past curl_easy_init has things to free.
 */
#include "sdk/smtp_mail_sender.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

namespace sdk {

namespace {

struct Upload {
  std::string data;
  std::size_t offset = 0;
};

// libcurl calls this until it returns 0, which marks the end of the message. With 10 bytes left
// and room for 4, successive calls return 4, 4, 2 and then 0.
std::size_t ReadChunk(char* buffer, std::size_t size, std::size_t count, void* user) {
  auto* upload = static_cast<Upload*>(user);
  const std::size_t n = std::min(size * count, upload->data.size() - upload->offset);
  std::memcpy(buffer, upload->data.data() + upload->offset, n);
  upload->offset += n;
  return n;
}

// A header value keeps to one line.
std::string OneLine(std::string s) {
  // A line break inside a subject would otherwise start a header of its own.
  std::replace(s.begin(), s.end(), '\r', ' ');
  std::replace(s.begin(), s.end(), '\n', ' ');
  return s;
}

}  // namespace

std::string FormatMail(const std::string& from, const MailMessage& message) {
  std::string text = "From: <" + OneLine(from) + ">\r\nTo: <" + OneLine(message.to) + ">\r\nSubject: " +
                     OneLine(message.subject) +
                     "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n";
  // CRLF line ends; libcurl doubles a leading "." itself, so a line cannot end the message early.
  std::string line;
  auto flush = [&] {
    text += line + "\r\n";
    line.clear();
  };
  for (const char c : message.body) {
    if (c == '\n') flush();
    else if (c != '\r') line += c;
  }
  // The last line has no newline to flush it: "a\nb" becomes "a\r\nb\r\n".
  flush();
  return text;
}

bool SendSmtpMail(const SmtpSettings& settings, const MailMessage& message, std::string& error) {
  if (settings.server.empty() || settings.sender.empty() || message.to.empty()) {
    error = "no mail server, sender or recipient is set";
    return false;
  }
  // Addresses go into the protocol's commands: nothing may end a command or a bracket early.
  for (const std::string* address : {&settings.sender, &message.to})
    if (address->find_first_of("\r\n<> ") != std::string::npos || address->find('@') == std::string::npos) {
      error = "an address is not a plain mail address";
      return false;
    }
  CURL* curl = curl_easy_init();
  if (!curl) {
    error = "cannot start the mail client";
    return false;
  }
  const bool implicitTls = settings.server.rfind("smtps://", 0) == 0;
  const std::string host = implicitTls ? settings.server.substr(8) : settings.server;
  const std::string url = (implicitTls ? "smtps://" : "smtp://") + host + ":" + std::to_string(settings.port);
  Upload upload{FormatMail(settings.sender, message)};
  curl_slist* recipients = curl_slist_append(nullptr, ("<" + message.to + ">").c_str());
  const std::string from = "<" + settings.sender + ">";

  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  // The transfer fails when TLS cannot be had, so the password is not sent in clear text.
  curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  if (!settings.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, settings.caFile.c_str());
  curl_easy_setopt(curl, CURLOPT_USERNAME, settings.sender.c_str());
  curl_easy_setopt(curl, CURLOPT_PASSWORD, settings.password.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
  // libcurl keeps this pointer without copying the list, so the list is freed only after the
  // transfer.
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadChunk);
  curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  // Keeps libcurl from using signals for its timeouts, which suits a worker thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.timeoutSeconds * 1000));
  // Connecting gets at most 10 of the allowed seconds: 30 gives 10000 ms, 5 gives 5000 ms.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::min(settings.timeoutSeconds, 10.0) * 1000));

  const CURLcode code = curl_easy_perform(curl);
  curl_slist_free_all(recipients);
  curl_easy_cleanup(curl);
  if (code != CURLE_OK) {
    error = curl_easy_strerror(code);
    return false;
  }
  return true;
}

}  // namespace sdk
