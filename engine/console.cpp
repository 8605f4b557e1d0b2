/*
 * Runs one typed line as a command: the line is cut into words, the first is looked up in the
 * command table, and the rest go to that command's `call`. While the command runs, the log sink is
 * replaced by one that records this thread's lines and forwards to the previous sink. That sink is
 * put back whether the command returns or throws.
 */
#include "engine/console.h"

#include <cmath>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/log.h"

namespace engine {

namespace {

// The words are views into `line`, so its text must outlive them.
std::vector<std::string_view> SplitBlanks(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Trailing blanks leave `i == start` at the end, which would otherwise add an empty word.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

}  // namespace

// `from_chars` takes no leading plus, so one is dropped first: "+5" gives 5. "5x" is refused
// because parsing stops before the end, and so is a number outside int's range.
std::optional<int> Console::ParseInt(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> Console::ParseDouble(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Infinite or NaN amounts are refused: nothing downstream can store them.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string Console::FormatFloat(double value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

// With duplicate names the one registered first is found. The pointer goes into `commands_`, so a
// later `Register` may invalidate it.
const Console::Command* Console::Find(std::string_view name) const {
  for (const Command& command : commands_)
    if (command.name == name) return &command;
  return nullptr;
}

Console::Result Console::Run(std::string_view line) {
  Result result;
  std::vector<std::string_view> words = SplitBlanks(line);
  if (words.empty()) {
    result.error = "no command";
    return result;
  }
  const Command* command = Find(words.front());
  if (!command) {
    result.error = "no command \"" + std::string(words.front()) + "\"";
    return result;
  }
  words.erase(words.begin());
  // The lines the command logs are the console's too; they still reach the log as before. Only
  // this thread's lines are kept, and the capture is shared: a worker thread may hold a copy of
  // the sink after this returns.
  struct Capture {
    std::mutex mutex;
    Log::Sink previous;
    std::vector<std::string> lines;
    std::thread::id self = std::this_thread::get_id();
    bool open = true;
  };
  auto capture = std::make_shared<Capture>();
  {
    std::lock_guard<std::mutex> hold(capture->mutex);  // workers wait until `previous` is set
    capture->previous = Log::SetSink([capture](LogLevel level, std::string_view text) {
      Log::Sink forward;
      // This thread wrote `previous` and `open` itself, so it reads them without the lock.
      if (std::this_thread::get_id() == capture->self) {
        if (capture->open) capture->lines.emplace_back(text);
        forward = capture->previous;
      } else {
        std::lock_guard<std::mutex> lock(capture->mutex);
        forward = capture->previous;
      }
      // Called with no lock held by this sink, so a slow sink does not block other threads here.
      if (forward) forward(level, text);
    });
  }
  auto restore = [&] {
    capture->open = false;
    Log::SetSink(capture->previous);
    result.lines = std::move(capture->lines);
  };
  try {
    // A false return leaves its reason in `result.error`; lines logged by then are still handed
    // over.
    result.ok = command->call(words, result.output, result.error);
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return result;
}

}  // namespace engine
