#pragma once
// A file of JSON lines in the writable folder that a local service stand-in appends its calls to.
// Lines wait in a buffer that is written at most every few seconds (and at pause and quit through
// Flush), never once per line; each write appends only the waiting lines, and the file is rotated
// at a size ("<name>.1" keeps the previous file). A file that cannot be read or written costs one
// log line; the game goes on and the lines wait in memory, up to a bound, for the next write that
// works.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sdk {

class EventLogFile {
 public:
  struct Options {
    std::size_t rotateBytes = 512 * 1024;      // the file is rotated before it grows past this
    double flushSeconds = 3;                   // lines wait at most this long for a write
    std::size_t maxPendingBytes = 512 * 1024;  // while writes fail, older lines beyond this are dropped
  };

  // An empty path keeps nothing on disk (a game without a writable folder).
  explicit EventLogFile(std::string path);
  EventLogFile(std::string path, Options options);
  ~EventLogFile();
  EventLogFile(const EventLogFile&) = delete;
  EventLogFile& operator=(const EventLogFile&) = delete;

  // Adds one line (without its newline); writes the buffer when it has waited long enough.
  void Append(std::string_view line, std::int64_t nowMicros);
  // Writes when the oldest waiting line has waited flushSeconds (asked every frame: the check is
  // inline, the write is not).
  void FlushIfDue(std::int64_t nowMicros) {
    if (pending_.empty()) return;
    if (static_cast<double>(nowMicros - oldestPendingMicros_) < options_.flushSeconds * 1e6 &&
        pending_.size() < options_.rotateBytes)
      return;
    FlushOrRetryLater(nowMicros);
  }
  // Writes every waiting line; false when the file could not be written (the lines keep waiting).
  bool Flush();
  // The earliest device time at which FlushIfDue can write: never with nothing waiting, at once
  // when it cannot say. Only an Append can make it sooner, and each Append moves Appends().
  std::int64_t EarliestFlushMicros() const;
  // Lines appended to any file so far.
  static std::uint64_t Appends() { return appends_; }

  const std::string& path() const { return path_; }
  std::size_t pendingBytes() const { return pending_.size(); }
  std::size_t droppedLines() const { return dropped_; }

 private:
  void LoadExisting();
  [[gnu::noinline]] void FlushOrRetryLater(std::int64_t nowMicros);
  void DropOldestPending();

  std::string path_;
  Options options_;
  std::size_t writtenBytes_ = 0;  // the current file's size as last written
  std::string pending_;
  std::int64_t oldestPendingMicros_ = 0;
  std::size_t dropped_ = 0;
  bool failing_ = false;
  static inline std::uint64_t appends_ = 0;
};

// JSON text helpers for the stand-ins' lines.
void AppendJsonString(std::string& out, std::string_view text);
void AppendJsonNumber(std::string& out, double value);
void AppendJsonNumber(std::string& out, std::int64_t value);
// "2026-12-27T15:20:00.123Z"
void AppendUtcTimestamp(std::string& out, std::int64_t utcMicros);
// Starts a line anew as `{"time":"<timestamp>","<key>":`; the caller appends the key's value.
void BeginEventLine(std::string& line, std::int64_t utcMicros, std::string_view key);

}  // namespace sdk
