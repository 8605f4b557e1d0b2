/*
 * Turns the command-line arguments into one options value, or into an error text and no value. A
 * single pass over the arguments fills in the options and sets the bare words aside; the mode is
 * chosen from those words once the pass is over. The data folder comes last, so the environment is
 * consulted only when no option named one. Parsing stops at the first problem found.
 */
#include "app/driver_options.h"

#include <charconv>

namespace cavolta {

// An unset, empty or relative XDG_DATA_HOME falls through to HOME. The empty result is what
// ParseDriverOptions turns into its "no data folder" error.
std::string DefaultDataDir(const EnvLookup& env) {
  // XDG_DATA_HOME counts only when it is an absolute path.
  if (const char* xdg = env("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/cavolta";
  if (const char* home = env("HOME"); home && home[0]) return std::string(home) + "/.local/share/cavolta";
  return {};
}

std::string DriverUsage() {
  return "usage: cavolta [options] [play | run SCRIPT]\n"
         "  play                 play in the terminal (the default): commands from standard input\n"
         "  run SCRIPT           run the commands of SCRIPT; ends with status 1 at the first error\n"
         "options:\n"
         "  --data-dir DIR       the writable folder (default $XDG_DATA_HOME/cavolta or ~/.local/share/cavolta)\n"
         "  --seed N             seed of the random source (default 1 in run, random in play)\n"
         "  --offline            start without a network connection\n"
         "  --remote-config FILE remote-configuration keys for the local configuration service\n"
         "  --resources DIR      the built-in resources folder\n"
         "  --time-server URL    ask this web server's date for network time (default: a stand-in on the device clock)\n"
         "  --bundles DIR        bundle files the cloud-storage stand-in serves (default none)\n"
         "  --help               this text\n"
         "Type `help` in play for the commands.\n";
}

std::optional<DriverOptions> ParseDriverOptions(const std::vector<std::string>& args, const EnvLookup& env,
                                                std::string& error) {
  DriverOptions o;
  o.resourceDir = engine::BuiltInResourceDir();
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> inlineValue;
    // Splits at the first '=' only, so "--data-dir=/a=b" gives the name "--data-dir" and the value
    // "/a=b". Bare words keep their '=', so a script path may contain one.
    if (arg.rfind("--", 0) == 0)
      if (const auto eq = arg.find('='); eq != std::string::npos) {
        inlineValue = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
      }
    // Taking the value from the next argument advances i, so the loop doesn't read it again as an
    // option or bare word. Call this at most once per option.
    auto value = [&]() -> std::optional<std::string> {
      if (inlineValue) return inlineValue;
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return std::nullopt;
      }
      return args[++i];
    };
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--offline") {
      o.offline = true;
    } else if (arg == "--data-dir" || arg == "--remote-config" || arg == "--resources" || arg == "--seed" ||
               arg == "--time-server" || arg == "--bundles") {
      auto v = value();
      if (!v) return std::nullopt;
      // Catches "--data-dir=" and a quoted empty argument; later code reads an empty string as
      // "not given".
      if (v->empty()) {
        error = arg + " needs a value";
        return std::nullopt;
      }
      if (arg == "--data-dir") o.dataDir = *v;
      else if (arg == "--remote-config") o.remoteConfigFile = *v;
      else if (arg == "--resources") o.resourceDir = *v;
      else if (arg == "--time-server") {
        if (v->rfind("http://", 0) != 0 && v->rfind("https://", 0) != 0) {
          error = "--time-server needs an http:// or https:// address, not '" + *v + "'";
          return std::nullopt;
        }
        o.timeServerUrl = *v;
      }
      else if (arg == "--bundles") o.bundlesDir = *v;
      else {
        const char* end = v->data() + v->size();
        auto [ptr, ec] = std::from_chars(v->data(), end, o.seed);
        // Both checks are needed: "12x" parses as 12 but stops before the end, while "-1" or a
        // number beyond 64 bits sets ec.
        if (ec != std::errc() || ptr != end) {
          error = "--seed needs a whole number, not '" + *v + "'";
          return std::nullopt;
        }
        o.seedGiven = true;
      }
    } else if (arg.rfind("--", 0) == 0) {
      error = "unknown option " + arg;
      return std::nullopt;
    } else {
      positional.push_back(arg);
    }
  }
  // With no bare words, the mode stays at its default, Play.
  if (!positional.empty()) {
    if (positional[0] == "play" && positional.size() == 1) {
      o.mode = DriverMode::Play;
    } else if (positional[0] == "run" && positional.size() == 2) {
      o.mode = DriverMode::Run;
      o.script = positional[1];
    } else if (positional[0] == "run" && positional.size() == 1) {
      error = "run needs a script file";
      return std::nullopt;
    } else {
      // Names the word that didn't fit: "play x" reports 'x', while "foo" reports 'foo'.
      error = "unexpected argument '" + positional[positional[0] == "play" || positional[0] == "run" ? 1 : 0] + "'";
      return std::nullopt;
    }
  }
  // Help needs no data folder, so it works even with neither variable set.
  if (o.dataDir.empty() && !o.help) {
    o.dataDir = DefaultDataDir(env);
    if (o.dataDir.empty()) {
      error = "no data folder: set --data-dir, XDG_DATA_HOME or HOME";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace cavolta
