#pragma once
// The developer's cheat popup: money, resets, the mediation debugger, the frame-rate cap, and a
// download of the per-customer economy tables into the writable folder, where the table loader
// reads them at the next start. Only the debug console's window opens it.
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "ui/popup_menu.h"

namespace engine {
class Engine;
}

class CheatPopupMenu : public PopupMenu {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/Popup/CheatPopup";
  // The deployment's settings asset; member "baseURL" (the storage bucket, ending with "/").
  static constexpr const char* kSettingsAsset = "Settings/Cheat";
  static void RegisterTemplate(engine::Engine& engine);

  engine::Ref<engine::InputField> m_inputField;
  engine::Ref<engine::Text> m_log;
  std::string baseURL;

  void AddMoney(engine::InputField* field);
  void AddMaxMoney();
  void ResetMoney();
  void ClearSettings();
  void Reset();
  void ShowMediationDebugger();
  void CapFPS60();
  void CapFPS30();
  void EconomySync();

  // Invariant format: point decimals, comma thousands in the whole part, an exponent allowed.
  static std::optional<double> ParseInvariant(std::string_view text);
  // Where a customer's downloaded table goes: the name the table loader reads.
  static std::string SavedTableName(const std::string& customer, const std::string& variant);

 protected:
  void OnEnable() override;

 private:
  void GetText(const std::string& customer);
  void AppendLog(const std::string& text);
};
