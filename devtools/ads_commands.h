#pragma once
// The console's ad commands.
class AdsCommands {
 public:
  static void ShowMediationDebugger();
};
