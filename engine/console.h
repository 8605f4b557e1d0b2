#pragma once
// The in-game console's command table: commands are registered by name with a help text and a
// plain function; a typed line ("u.coin 5") is split on blanks, each argument is parsed by the
// parameter's type (int, float or double, in the invariant format), and the function's result
// and the lines it logged are what the console prints. An argument that does not parse is
// rejected and the command is not called.
#include <charconv>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Console {
 public:
  struct Result {
    bool ok = false;
    std::string error;               // why the line was refused
    std::string output;              // the command's returned value, printed; empty without one
    std::vector<std::string> lines;  // what the command logged while it ran
  };
  struct Command {
    std::string name;
    std::string help;
    std::vector<std::string> parameterTypes;
    // Parses the arguments and calls; false with a reason when an argument does not parse.
    std::function<bool(const std::vector<std::string_view>&, std::string& output, std::string& error)> call;
  };

  template <typename R, typename... A>
  void Register(std::string name, std::string help, R (*fn)(A...)) {
    Command command{std::move(name), std::move(help), {TypeName<std::decay_t<A>>()...}, {}};
    command.call = [fn](const std::vector<std::string_view>& args, std::string& output, std::string& error) {
      return Invoke(fn, args, output, error, std::index_sequence_for<A...>{});
    };
    commands_.push_back(std::move(command));
  }

  Result Run(std::string_view line);
  const Command* Find(std::string_view name) const;
  const std::vector<Command>& commands() const { return commands_; }

  // Parses the whole text as that type, invariant format; nullopt otherwise.
  static std::optional<int> ParseInt(std::string_view text);
  static std::optional<double> ParseDouble(std::string_view text);
  static std::string FormatFloat(double value);

 private:
  template <typename T>
  static const char* TypeName() {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, double>,
                  "console arguments are int, float or double");
    if constexpr (std::is_same_v<T, int>) return "int";
    else if constexpr (std::is_same_v<T, float>) return "float";
    else return "double";
  }

  template <typename T>
  static std::optional<T> Parse(std::string_view text) {
    if constexpr (std::is_same_v<T, int>) {
      return ParseInt(text);
    } else {
      std::optional<double> value = ParseDouble(text);
      if (!value) return std::nullopt;
      return static_cast<T>(*value);
    }
  }

  template <typename R, typename... A, std::size_t... I>
  static bool Invoke(R (*fn)(A...), const std::vector<std::string_view>& args, std::string& output, std::string& error,
                     std::index_sequence<I...>) {
    if (args.size() != sizeof...(A)) {
      error = "takes " + std::to_string(sizeof...(A)) + " argument" + (sizeof...(A) == 1 ? "" : "s") + ", got " +
              std::to_string(args.size());
      return false;
    }
    [[maybe_unused]] std::tuple<std::optional<std::decay_t<A>>...> parsed{Parse<std::decay_t<A>>(args[I])...};
    bool all = true;
    auto check = [&](bool parsedOk, std::string_view arg, const char* type) {
      if (parsedOk || !all) return;
      all = false;
      error = "cannot read \"" + std::string(arg) + "\" as " + type;
    };
    (check(std::get<I>(parsed).has_value(), args[I], TypeName<std::decay_t<A>>()), ...);
    (void)check;
    if (!all) return false;
    if constexpr (std::is_void_v<R>) {
      fn(*std::get<I>(parsed)...);
    } else if constexpr (std::is_same_v<R, std::string>) {
      output = fn(*std::get<I>(parsed)...);
    } else if constexpr (std::is_floating_point_v<R>) {
      output = FormatFloat(fn(*std::get<I>(parsed)...));
    } else {
      output = std::to_string(fn(*std::get<I>(parsed)...));
    }
    return true;
  }

  std::vector<Command> commands_;
};

}  // namespace engine
