#pragma once
// The in-game debug console: its command table and its log window. It exists only when the
// configuration enables it (the popup hub creates it from its template at start); the top bar's
// hidden gesture opens the window. The window's "CheatPopup" button opens the cheat popup.
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton.h"
#include "engine/console.h"
#include "engine/event.h"

namespace engine {
class Engine;
class GameObject;
class Text;
}  // namespace engine

class DebugConsole : public Singleton<DebugConsole> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/DebugConsole";
  static void RegisterTemplate(engine::Engine& engine);

  void OpenWindow();
  bool IsWindowOpen() const { return windowOpen_; }
  void CloseWindow();
  // Raised when the window opens.
  engine::Event<> windowOpened;

  // Runs a typed line; what it printed and logged is added to the window's log.
  engine::Console::Result Run(std::string_view line);
  const engine::Console& commands() const { return commands_; }
  const std::vector<std::string>& logLines() const { return log_; }

  engine::GameObject* window = nullptr;
  engine::Text* logText = nullptr;

 protected:
  void Awake() override;

 private:
  void RegisterCommands();
  void ShowLog();

  engine::Console commands_;
  std::vector<std::string> log_;
  bool windowOpen_ = false;
};
