/*
 * Buffers JSON lines and appends them in batches to a file that rotates by size. Construction
 * checks what is on disk and sets it aside when unsound, so later appends continue a well-formed
 * file. Append puts a line in pending_ and asks FlushIfDue; Flush rotates if needed, writes the
 * batch and clears the buffer, or on failure leaves it for another try. Times come from the
 * caller, in microseconds. The free functions at the end build the text of a line.
 */
#include "sdk/event_log_file.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"

namespace sdk {

EventLogFile::EventLogFile(std::string path) : EventLogFile(std::move(path), Options{}) {}

EventLogFile::EventLogFile(std::string path, Options options) : path_(std::move(path)), options_(options) {
  LoadExisting();
}

EventLogFile::~EventLogFile() { Flush(); }

void EventLogFile::LoadExisting() {
  if (path_.empty() || !engine::files::Exists(path_)) return;
  std::optional<std::string> text = engine::files::ReadFile(path_);
  if (!text) {
    engine::Log::Warning("[Analytics] The events file {} cannot be read; new events are kept in memory", path_);
    // Marked as failing already, so a failed write adds no second warning and the first one that
    // works is announced.
    failing_ = true;
    return;
  }
  // Every line must be one JSON object; anything else is kept aside and a new file begins.
  std::string_view rest = *text;
  // A last line without its newline counts as broken, since the next append would run into it. The
  // check also guarantees that the find below has a match.
  bool sound = rest.empty() || rest.back() == '\n';
  while (sound && !rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    sound = !line.empty() && line.front() == '{' && nlohmann::json::accept(line);
    rest.remove_prefix(end + 1);
  }
  if (!sound) {
    const std::string aside = engine::files::KeepAside(path_);
    engine::Log::Warning("[Analytics] The events file {} is broken; kept as {} and a new file begun", path_, aside);
    return;
  }
  if (text->size() >= options_.rotateBytes) {
    engine::files::Rename(path_, path_ + ".1");
    return;
  }
  writtenBytes_ = text->size();
}

void EventLogFile::Append(std::string_view line, std::int64_t nowMicros) {
  ++appends_;
  // The wait counts from the first line in an empty buffer: with flushSeconds 3, lines added at 10
  // s and 12 s are both due at 13 s.
  if (pending_.empty()) oldestPendingMicros_ = nowMicros;
  pending_.append(line);
  pending_.push_back('\n');
  FlushIfDue(nowMicros);
  // Only lines that could not be written wait beyond the bound; the oldest of them go.
  if (pending_.size() > options_.maxPendingBytes) DropOldestPending();
}

std::int64_t EventLogFile::EarliestFlushMicros() const {
  constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kAtOnce = std::numeric_limits<std::int64_t>::min();
  if (pending_.empty()) return kNever;
  if (pending_.size() >= options_.rotateBytes) return kAtOnce;
  // FlushIfDue writes once double(now - oldest) >= wait; below 2^52 in size no whole number of
  // microseconds under floor(wait) gets there.
  const double wait = options_.flushSeconds * 1e6;
  // Written as a negated range so that NaN also gives at once. Answering too early costs little,
  // as FlushIfDue makes its own check.
  if (!(wait > -0x1p52 && wait < 0x1p52)) return kAtOnce;
  std::int64_t at = 0;
  if (__builtin_add_overflow(oldestPendingMicros_, static_cast<std::int64_t>(std::floor(wait)), &at)) return kAtOnce;
  return at;
}

void EventLogFile::FlushOrRetryLater(std::int64_t nowMicros) {
  if (!Flush()) oldestPendingMicros_ = nowMicros;  // a failing file is tried again after the same pause
}

void EventLogFile::DropOldestPending() {
  std::size_t cut = 0;
  // Cuts whole lines: with a bound of 10, three 5-byte lines lose the first and keep 10 bytes. The
  // single erase afterwards avoids shifting the buffer for each line.
  while (pending_.size() - cut > options_.maxPendingBytes) {
    const std::size_t end = pending_.find('\n', cut);
    cut = end == std::string::npos ? pending_.size() : end + 1;
    ++dropped_;
  }
  pending_.erase(0, cut);
}

bool EventLogFile::Flush() {
  if (pending_.empty()) return true;
  if (path_.empty()) {
    pending_.clear();
    return true;
  }
  // Rotates when the write would pass the limit: 524000 written plus 300 waiting exceeds 524288.
  // An empty file is not rotated, so a batch larger than the limit goes out whole. If the rename
  // fails, the old file keeps growing and the next flush tries again.
  if (writtenBytes_ > 0 && writtenBytes_ + pending_.size() > options_.rotateBytes) {
    // Keep the last full file beside the new one.
    if (engine::files::Rename(path_, path_ + ".1") || !engine::files::Exists(path_)) writtenBytes_ = 0;
  }
  if (!engine::files::AppendFile(path_, pending_)) {
    if (!failing_)
      engine::Log::Warning("[Analytics] The events file {} cannot be written; events are kept in memory", path_);
    failing_ = true;
    return false;
  }
  if (failing_) engine::Log::Info("[Analytics] The events file {} is written again", path_);
  failing_ = false;
  writtenBytes_ += pending_.size();
  pending_.clear();
  return true;
}

void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      default:
        if (u < 0x20) {
          out.append("\\u00");
          out.push_back(kHex[u >> 4]);
          out.push_back(kHex[u & 15]);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

void AppendJsonNumber(std::string& out, double value) {
  // JSON has no NaN or infinity.
  if (!std::isfinite(value)) {
    out.append("null");
    return;
  }
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, r.ptr);
}

void AppendJsonNumber(std::string& out, std::int64_t value) {
  char buffer[24];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, r.ptr);
}

void AppendUtcTimestamp(std::string& out, std::int64_t utcMicros) {
  using namespace std::chrono;
  const sys_time<microseconds> t{microseconds(utcMicros)};
  // Rounding down keeps times before 1970 right: -1 microsecond falls on 1969-12-31 at
  // 23:59:59.999.
  const sys_days day = floor<days>(t);
  const year_month_day ymd{day};
  const auto inDay = t - day;
  const auto h = duration_cast<hours>(inDay).count();
  const auto m = duration_cast<minutes>(inDay).count() % 60;
  const auto s = duration_cast<seconds>(inDay).count() % 60;
  const auto ms = duration_cast<milliseconds>(inDay).count() % 1000;
  char buffer[32];
  const int n = std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(ymd.year()),
                              static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), static_cast<int>(h),
                              static_cast<int>(m), static_cast<int>(s), static_cast<int>(ms));
  out.append(buffer, static_cast<std::size_t>(n));
}

void BeginEventLine(std::string& line, std::int64_t utcMicros, std::string_view key) {
  line.clear();
  line.append("{\"time\":\"");
  AppendUtcTimestamp(line, utcMicros);
  line.append("\",\"");
  // The key goes in unescaped, so it must hold no quotes, backslashes or control characters. The
  // caller also has to close the object.
  line.append(key);
  line.append("\":");
}

}  // namespace sdk
