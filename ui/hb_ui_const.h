#pragma once
// Names of the HUD templates by kind.
#include <string>

#include "ui/base_hud.h"

class HBUIConst {
 public:
  // "HUDMainMenu", "HUDLoadingScreen"; the empty text for any other kind.
  static std::string GetHUDTemplateByType(EnumHUD type) {
    switch (type) {
      case EnumHUD::HUD_MAIN_MENU: return "HUDMainMenu";
      case EnumHUD::HUD_LOADING_SCREEN: return "HUDLoadingScreen";
      default: return "";
    }
  }
};
