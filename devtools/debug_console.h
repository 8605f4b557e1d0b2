#pragma once
// The in-game debug console's window. Least behaviour until the console's commands exist: it
// only knows whether its window was asked to open.
#include "core/singleton.h"
#include "engine/event.h"

class DebugConsole : public Singleton<DebugConsole> {
 public:
  void OpenWindow();
  bool IsWindowOpen() const { return windowOpen_; }
  void CloseWindow() { windowOpen_ = false; }
  // Raised when the window opens.
  engine::Event<> windowOpened;

 private:
  bool windowOpen_ = false;
};
