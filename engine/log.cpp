/*
 * Passes each log line to one replaceable, process-wide sink. LogCapture installs itself as that
 * sink and puts the previous one back when destroyed, so nested captures must end in reverse order
 * of creation.
 */
#include "engine/log.h"

#include "engine/log_guard.h"

#include <cstdio>
#include <exception>
#include <mutex>

namespace engine {

namespace {
std::mutex& Mutex() {
  static std::mutex m;
  return m;
}
LogLevel& MinLevel() {
  static LogLevel level = LogLevel::Warning;
  return level;
}
Log::Sink& CurrentSink() {
  static Log::Sink sink = [](LogLevel level, std::string_view line) {
    // The level filter belongs to this default sink alone; a replacement such as LogCapture's
    // receives Debug lines too.
    if (level < MinLevel()) return;
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  };
  return sink;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
  // Copied under the lock but called after its release, so a sink that itself logs or calls
  // SetSink does not deadlock.
  Sink sink;
  {
    std::lock_guard lock(Mutex());
    sink = CurrentSink();
  }
  if (sink) sink(level, line);
}

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard lock(Mutex());
  Sink old = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return old;
}

void Log::SetMinLevel(LogLevel level) { MinLevel() = level; }

void LogCaughtException(std::string_view context) {
  try {
    // Rethrows the exception being handled to learn its type; with none in flight this would
    // terminate the program.
    throw;
  } catch (const std::exception& e) {
    Log::Error("[Engine] {} threw: {}", context, e.what());
  } catch (...) {
    Log::Error("[Engine] {} threw an unknown error", context);
  }
}

LogCapture::LogCapture() {
  previous_ = Log::SetSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace engine
