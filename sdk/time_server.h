#pragma once
// The network time server: asked for the current UTC time, it answers in a later frame on the
// main thread, or fails, or never answers (the caller bounds the wait).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

// UTC microseconds since 1970; nothing when the server failed.
using TimeAnswer = std::function<void(std::optional<std::int64_t> utcMicros)>;

class TimeServer {
 public:
  virtual ~TimeServer() = default;
  virtual void Ask(double timeoutSeconds, TimeAnswer done) = 0;
  // One line for the driver: what the server answers and how often it was asked.
  virtual std::string Describe() const = 0;
};

// The stand-in the game uses by default: it answers the device clock moved by a scripted offset
// (0 at first, so moving the device clock moves network time), or fails, or stays silent.
class LocalTimeServer : public TimeServer {
 public:
  enum class Mode { Answer, Fail, Never };

  void SetOffset(double seconds) {
    mode_ = Mode::Answer;
    offsetSeconds_ = seconds;
  }
  void SetMode(Mode mode) { mode_ = mode; }
  Mode mode() const { return mode_; }
  double offsetSeconds() const { return offsetSeconds_; }
  int asked() const { return asked_; }

  void Ask(double timeoutSeconds, TimeAnswer done) override;
  std::string Describe() const override;

 private:
  Mode mode_ = Mode::Answer;
  double offsetSeconds_ = 0;
  int asked_ = 0;
};

// A real web server named by the launcher: the "date" header of a HEAD request to its address.
class WebTimeServer : public TimeServer {
 public:
  explicit WebTimeServer(std::string url) : url_(std::move(url)) {}
  void Ask(double timeoutSeconds, TimeAnswer done) override;
  std::string Describe() const override;
  const std::string& url() const { return url_; }

 private:
  std::string url_;
  int asked_ = 0;
};

// An HTTP date (IMF-fixdate, RFC 850 or asctime form), always GMT, as UTC seconds since 1970.
std::optional<std::int64_t> ParseHttpDate(std::string_view text);

}  // namespace sdk
