#pragma once
// The driver's command line, parsed once and handed to the boot function.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "sdk/time_server.h"

namespace cavolta {

enum class DriverMode { Play, Run };

struct DriverOptions {
  DriverMode mode = DriverMode::Play;
  std::string script;            // run: the script file
  std::string dataDir;           // the writable folder
  std::string resourceDir = engine::BuiltInResourceDir();  // the built-in resources
  std::uint64_t seed = 1;        // the random source's seed
  bool seedGiven = false;
  bool offline = false;          // start with no network connection
  std::string remoteConfigFile;  // a JSON file of remote-configuration keys, for the local stand-in
  std::string timeServerUrl;     // a real web server for network time; empty: the local stand-in
  // The time server the game asks, made by the driver from the above; kept across `start`.
  std::shared_ptr<sdk::TimeServer> timeServer;
  std::string bundlesDir;        // the folder the cloud-storage stand-in serves bundle files from
  bool help = false;
};

// Reads an environment variable; tests pass their own.
using EnvLookup = std::function<const char*(const char*)>;

// $XDG_DATA_HOME/cavolta, else ~/.local/share/cavolta; empty when neither can be found.
std::string DefaultDataDir(const EnvLookup& env);

// Parses the arguments after the program name. On failure returns nothing and sets `error`.
std::optional<DriverOptions> ParseDriverOptions(const std::vector<std::string>& args, const EnvLookup& env,
                                                std::string& error);

std::string DriverUsage();

}  // namespace cavolta
