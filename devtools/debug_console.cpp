#include "devtools/debug_console.h"

#include "engine/log.h"

void DebugConsole::OpenWindow() {
  windowOpen_ = true;
  engine::Log::Info("[DebugConsole] Window opened");
  windowOpened.Invoke();
}
