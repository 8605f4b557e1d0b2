/*
 * Boots the game on an engine, feeds it frames and carries out text commands. RunDriver turns the
 * program's arguments into options and hands over to RunScriptFile or Play; both call Start, pass
 * lines to Execute and end with Quit. Execute looks up the command's row, checks its arguments and
 * calls it, and the row calls back into the Driver. The engine exists only between Start and Quit,
 * while the stopped clock and the network and store switches stay in the Driver so that the next
 * Start can apply them.
 */
#include "app/driver.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "engine/files.h"
#include "engine/ui/screen_readout.h"
#include "engine/strings.h"

namespace cavolta {

namespace {

std::int64_t RealNowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::vector<std::string> SplitWords(std::string_view s) {
  std::vector<std::string> out;
  std::istringstream in{std::string(s)};
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

}  // namespace

// Nothing boots here. The command table is copied, so AddCommand changes this driver alone. A time
// server passed in the options wins over a URL and, being held in options_, outlives each quit and
// start.
Driver::Driver(DriverOptions options, std::ostream& out, std::ostream& err, BootFunction boot)
    : options_(std::move(options)), out_(out), err_(err), boot_(std::move(boot)), commands_(BuiltInCommands()) {
  network_ = !options_.offline;
  if (!options_.timeServer) {
    if (options_.timeServerUrl.empty())
      options_.timeServer = std::make_shared<sdk::LocalTimeServer>();
    else
      options_.timeServer = std::make_shared<sdk::WebTimeServer>(options_.timeServerUrl);
  }
}

Driver::~Driver() = default;

engine::Engine& Driver::engine() {
  if (!engine_) throw CommandError("the game is not running (use `start`)");
  return *engine_;
}

// Checks what can fail first, then sets clock and network before boot_, so the game's first code
// already sees them.
bool Driver::Start(std::string& error) {
  if (engine_) {
    error = "the game is already running";
    return false;
  }
  if (!options_.dataDir.empty() && !engine::files::EnsureDirectory(options_.dataDir)) {
    error = "cannot create the data folder " + options_.dataDir;
    return false;
  }
  engine::EngineOptions eo;
  eo.dataDir = options_.dataDir;
  eo.resourceDir = options_.resourceDir;
  eo.seed = options_.seed;
  engine_ = std::make_unique<engine::Engine>(eo);
  auto& clock = engine_->clock();
  const std::int64_t realNow = RealNowMicros();
  // In Run mode a restart resumes at stoppedClock_, so no time passes while closed. In Play mode
  // realNow cancels out, leaving stoppedClock_ - stoppedReal_: a clock that was 3600 s ahead at
  // quit is advanced by 3600 s again.
  if (options_.mode == DriverMode::Run) {
    // Scripts are deterministic: the device clock only moves with frames and `clock`.
    clock.Freeze(everStarted_ ? stoppedClock_ : realNow + preStartMove_);
  } else if (everStarted_) {
    // Real time went by while the game was closed, plus any `clock` moves.
    clock.Advance(static_cast<double>(stoppedClock_ + (realNow - stoppedReal_) - realNow) / 1e6);
  }
  engine_->network().SetReachable(network_);
  paused_ = false;
  everStarted_ = true;
  hooks_ = {};
  boot_(*engine_, options_, hooks_);
  // The store comes from boot_, so the remembered switch can only be applied after it.
  if (hooks_.store) hooks_.store->unavailable = !storeReachable_;
  return true;
}

// Harmless when nothing runs, which lets RunScript and Play call it after a `quit` command. The
// clock is read before the engine goes, and the hooks are dropped before the game they call into.
void Driver::Quit() {
  if (!engine_) return;
  engine_->SendApplicationQuit();
  stoppedClock_ = engine_->clock().UtcNowMicros();
  stoppedReal_ = RealNowMicros();
  hooks_ = {};
  engine_.reset();
}

void Driver::RunFrames(std::int64_t frames) {
  engine::Engine& e = engine();
  if (paused_) {
    // A paused application runs no frames; the device clock still moves (time away).
    e.clock().Advance(static_cast<double>(frames) * kFrame);
    return;
  }
  // engine_ is tested before each step because e would dangle once the engine is reset.
  for (std::int64_t i = 0; i < frames && engine_; ++i) e.Step(kFrame);
}

// The move goes to the live clock, to the stopped one, or to the offset for a first start; 1.5 s
// is stored as 1500000 microseconds.
void Driver::MoveClock(double seconds) {
  if (engine_)
    engine_->clock().Advance(seconds);
  else if (everStarted_)
    stoppedClock_ += static_cast<std::int64_t>(std::llround(seconds * 1e6));
  else
    preStartMove_ += static_cast<std::int64_t>(std::llround(seconds * 1e6));
}

void Driver::SetStoreReachable(bool on) {
  storeReachable_ = on;
  if (hooks_.store) hooks_.store->unavailable = !on;
}

void Driver::SetNetwork(bool on) {
  network_ = on;
  if (engine_) engine_->network().SetReachable(on);
}

void Driver::SetPaused(bool paused) {
  engine::Engine& e = engine();
  paused_ = paused;
  // The order a phone sends them in.
  if (paused) {
    e.SendApplicationFocus(false);
    e.SendApplicationPause(true);
  } else {
    e.SendApplicationPause(false);
    e.SendApplicationFocus(true);
  }
}

void Driver::RunRealTime(double seconds) {
  // At least one frame and at most 36000: 0.005 s becomes one frame of 0.005 s, and 1200 s becomes
  // 36000 frames of 1/30 s.
  if (!engine_ || paused_ || seconds <= 0) return;
  // Frames of about 1/60 s; a long idle runs as fewer, longer frames.
  const std::int64_t frames = std::clamp<std::int64_t>(std::llround(seconds * 60), 1, 36000);
  const double length = seconds / static_cast<double>(frames);
  for (std::int64_t i = 0; i < frames && engine_; ++i) engine_->Step(length);
}

bool Driver::Execute(std::string_view rawLine, const std::string& source, int lineNumber) {
  const std::string line(engine::Trim(rawLine));
  if (line.empty() || line[0] == '#') return true;
  auto fail = [&](const std::string& what) {
    err_ << source << ":" << lineNumber << ": " << line << ": " << what << "\n";
    err_.flush();
    return false;
  };
  const auto space = line.find_first_of(" \t");
  const std::string name = line.substr(0, space);
  const std::string rest = space == std::string::npos ? std::string() : std::string(engine::Trim(line.substr(space)));
  const DriverCommand* command = nullptr;
  // The search does not stop at a match, so a row added later under the same name replaces the
  // earlier one.
  for (const auto& c : commands_)
    if (c.name == name) command = &c;
  if (!command) return fail("unknown command '" + name + "' (try `help`)");
  std::vector<std::string> args;
  if (command->wholeRest) {
    if (!rest.empty()) args.push_back(rest);
  } else {
    args = SplitWords(rest);
  }
  // Commands index their arguments relying on this check.
  if (static_cast<int>(args.size()) < command->minArgs || static_cast<int>(args.size()) > command->maxArgs)
    return fail("usage: " + command->usage);
  if (command->needsGame && !engine_) return fail("the game is not running (use `start`)");
  // CommandError must be caught first, since it is a std::exception too and would otherwise get
  // the "failed: " prefix.
  try {
    command->run(*this, args);
  } catch (const CommandError& e) {
    return fail(e.what());
  } catch (const std::exception& e) {
    return fail(std::string("failed: ") + e.what());
  }
  out_.flush();
  return true;
}

int Driver::RunScript(std::istream& in, const std::string& source) {
  std::string error;
  if (!Start(error)) {
    err_ << source << ": " << error << "\n";
    return 1;
  }
  int lineNumber = 0;
  int status = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    if (!Execute(line, source, lineNumber)) {
      status = 1;
      break;
    }
  }
  Quit();
  return status;
}

int Driver::RunScriptFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    err_ << path << ": cannot read the script\n";
    return 1;
  }
  return RunScript(in, path);
}

int Driver::Play(std::istream& in, bool interactive) {
  std::string error;
  if (!Start(error)) {
    err_ << "cavolta: " << error << "\n";
    return 1;
  }
  out_ << engine::ScreenReadout::Text();
  // A steady clock keeps changes of the system time out of the measured wait.
  auto last = std::chrono::steady_clock::now();
  int lineNumber = 0;
  for (;;) {
    if (interactive) out_ << "> " << std::flush;
    std::string line;
    if (!std::getline(in, line)) break;
    ++lineNumber;
    const auto now = std::chrono::steady_clock::now();
    // The wait for the line is run before the command, so the command meets the game as it stands
    // now; 2 s of typing is 120 frames.
    RunRealTime(std::chrono::duration<double>(now - last).count());
    const std::string trimmed(engine::Trim(line));
    Execute(line, "stdin", lineNumber);
    if (!running()) break;  // `quit` ends play
    if (!trimmed.empty() && trimmed[0] != '#' && trimmed != "ui" && trimmed != "help")
      out_ << engine::ScreenReadout::Text();
    out_.flush();
    // Taken after the command, so the time it took to execute is not run again as frames.
    last = std::chrono::steady_clock::now();
  }
  Quit();
  return 0;
}

int RunDriver(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = ParseDriverOptions(
      args, [](const char* name) { return std::getenv(name); }, error);
  if (!options) {
    std::cerr << "cavolta: " << error << "\n" << DriverUsage();
    return 2;
  }
  if (options->help) {
    std::cout << DriverUsage();
    return 0;
  }
  // A script without a seed keeps the default one and so repeats; play gets a fresh one.
  if (!options->seedGiven && options->mode == DriverMode::Play) options->seed = std::random_device{}();
  Driver driver(*options, std::cout, std::cerr);
  if (options->mode == DriverMode::Run) return driver.RunScriptFile(options->script);
  return driver.Play(std::cin, isatty(STDIN_FILENO) != 0);
}

}  // namespace cavolta
