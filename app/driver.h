#pragma once
// The `cavolta` driver: boots the game on an engine, runs frames and carries out commands,
// from a script (`run`) or typed in the terminal (`play`).
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/boot.h"
#include "app/driver_options.h"
#include "engine/engine.h"

namespace cavolta {

class Driver;

// A command failed; the message says what went wrong.
struct CommandError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct DriverCommand {
  std::string name;
  std::string usage;  // "wait SECONDS"
  std::string help;   // one line
  int minArgs = 0;
  int maxArgs = 0;
  bool wholeRest = false;  // the rest of the line is one argument (names with spaces)
  bool needsGame = true;   // refused after `quit` until `start`
  std::function<void(Driver&, const std::vector<std::string>&)> run;
};

// The command table; a later feature adds its rows here.
const std::vector<DriverCommand>& BuiltInCommands();

class Driver {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  Driver(DriverOptions options, std::ostream& out, std::ostream& err, BootFunction boot = BootGame);
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // Boots the game on a fresh engine over the data folder; false (with a message) when it cannot.
  bool Start(std::string& error);
  // Sends the application quit and shuts the engine down; the files on disk stay.
  void Quit();
  bool running() const { return engine_ != nullptr; }
  engine::Engine& engine();

  // Carries out one line; on failure prints "SOURCE:LINE: the line: what went wrong" and returns false.
  bool Execute(std::string_view line, const std::string& source, int lineNumber);
  // Boots, runs every line, then quits. 0 when every line worked, 1 at the first failure.
  int RunScript(std::istream& in, const std::string& source);
  int RunScriptFile(const std::string& path);
  // Boots and reads commands until the end of input or `quit`, showing the screen after each;
  // real time between commands runs as frames. Errors are printed and play goes on.
  int Play(std::istream& in, bool interactive);

  // Game time: frames of 1/60 s, or only the device clock while the application is paused.
  void RunFrames(std::int64_t frames);
  void MoveClock(double seconds);
  void SetNetwork(bool on);
  // Whether the store stand-in can be reached; held across `quit` and `start`.
  void SetStoreReachable(bool on);
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

  void AddCommand(DriverCommand command) { commands_.push_back(std::move(command)); }
  const std::vector<DriverCommand>& commands() const { return commands_; }
  DriverHooks& hooks() { return hooks_; }
  const DriverOptions& options() const { return options_; }
  std::ostream& out() { return out_; }

 private:
  void RunRealTime(double seconds);

  DriverOptions options_;
  std::ostream& out_;
  std::ostream& err_;
  BootFunction boot_;
  DriverHooks hooks_;
  std::vector<DriverCommand> commands_;
  std::unique_ptr<engine::Engine> engine_;
  bool network_ = true;
  bool storeReachable_ = true;
  bool paused_ = false;
  // The device clock while the game is not running (after `quit`), and the real time then.
  std::int64_t stoppedClock_ = 0;
  // `clock` moves made before the first start: a script's run begins that far from real time.
  std::int64_t preStartMove_ = 0;
  std::int64_t stoppedReal_ = 0;
  bool everStarted_ = false;
};

int RunDriver(int argc, char** argv);

}  // namespace cavolta
