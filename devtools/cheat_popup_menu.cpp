/*
 * Builds the cheat popup in code and carries out its buttons. RegisterTemplate stores a builder
 * that adds the component, reads the storage address and wires the buttons to its methods. The
 * money buttons go through the current GameState, while EconomySync calls GetText for each
 * customer, whose reply ends up in m_log through AppendLog. Managers are looked up at the press,
 * and a missing one makes the press do nothing.
 */
#include "devtools/cheat_popup_menu.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "ads/game_ads_manager.h"
#include "core/database_manager.h"
#include "core/game_config_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/web.h"

namespace {

GameState* State() { return GameManager::CurrentState(); }

bool IsNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }

// The folder typed into the field goes into the address percent-encoded, slashes kept.
std::string EncodePath(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    // Unsigned, because isalnum is undefined for negative values and the shift below has to give
    // an index from 0 to 15.
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
      out += c;
    } else {
      // The high four bits pick the first digit and the low four the second: a space, 0x20,
      // becomes %20. The percent sign is escaped as well, so text that is already encoded gets
      // encoded again.
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

}  // namespace

void CheatPopupMenu::RegisterTemplate(engine::Engine& engine) {
  engine.resources().RegisterTemplate(kTemplatePath, [](engine::GameObject& root) {
    using engine::GameObject;
    engine::RectOf(root).Stretch();
    auto* popup = root.AddComponent<CheatPopupMenu>();
    // The click handlers hold this Ref and test it, so a click that outlives the popup does
    // nothing.
    engine::Ref<CheatPopupMenu> ref(popup);
    // A missing asset leaves baseURL empty without a warning here; EconomySync reports the empty
    // address when it is pressed.
    if (auto text = engine::Engine::Current().resources().LoadText(kSettingsAsset)) {
      const nlohmann::json doc = engine::ParseJson(*text);
      if (doc.is_object() && doc.contains("baseURL") && doc["baseURL"].is_string())
        popup->baseURL = doc["baseURL"].get<std::string>();
      else
        engine::Log::Warning("[CheatPopupMenu] The settings asset '{}' has no text member baseURL", kSettingsAsset);
    }
    popup->m_inputField = GameObject::Create("CheatInput", &root)->AddComponent<engine::InputField>();
    popup->m_log = GameObject::Create("CheatLog", &root)->AddComponent<engine::Text>();
    auto button = [&root, ref](const char* name, const char* caption, void (CheatPopupMenu::*action)()) {
      GameObject* go = GameObject::Create(name, &root);
      go->AddComponent<engine::Button>()->onClick.Add([ref, action] {
        if (ref) (ref.Get()->*action)();
      });
      GameObject::Create("Label", go)->AddComponent<engine::Text>()->SetText(caption);
    };
    // Wired by hand because AddMoney takes the input field, which the helper's parameterless
    // member pointer cannot pass.
    GameObject* add = GameObject::Create("CheatAddMoney", &root);
    add->AddComponent<engine::Button>()->onClick.Add([ref] {
      if (ref) ref->AddMoney(ref->m_inputField.Get());
    });
    GameObject::Create("Label", add)->AddComponent<engine::Text>()->SetText("Add Money");
    button("CheatAddMaxMoney", "Max Money", &CheatPopupMenu::AddMaxMoney);
    button("CheatResetMoney", "Reset Money", &CheatPopupMenu::ResetMoney);
    button("CheatClearSettings", "Clear Settings", &CheatPopupMenu::ClearSettings);
    button("CheatReset", "Reset", &CheatPopupMenu::Reset);
    button("CheatMediationDebugger", "Mediation Debugger", &CheatPopupMenu::ShowMediationDebugger);
    button("CheatFPS60", "60 FPS", &CheatPopupMenu::CapFPS60);
    button("CheatFPS30", "30 FPS", &CheatPopupMenu::CapFPS30);
    button("CheatEconomySync", "Economy Sync", &CheatPopupMenu::EconomySync);
    button("CheatClose", "X", &CheatPopupMenu::OnBack);
  });
}

void CheatPopupMenu::OnEnable() {
  PopupMenu::OnEnable();
  const auto& settings = engine::Engine::Current().settings();
  // SetText replaces the whole label, so each enable drops the download messages gathered before
  // it.
  if (m_log)
    m_log->SetText(settings.GetString(GameConfigManager::PLAYERPREFS_FIRST_VERSION) + "\n" + settings.GetString("ab_id") +
                   "\n" + settings.GetString("ab_name") + "\n");
}

// Drops the thousands commas, then parses what is left: "1,234.5" becomes 1234.5. A comma without
// a digit on both sides, or after the point or exponent, refuses the whole text, as in ",5",
// "1,,2" or "1.5,0". Group length is not checked, so "1,2" reads as 12.
std::optional<double> CheatPopupMenu::ParseInvariant(std::string_view text) {
  std::string plain;
  bool inWholePart = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' || c == 'e' || c == 'E') inWholePart = false;
    if (c == ',') {
      // A separator sits between digits of the whole part.
      if (!inWholePart || plain.empty() || !std::isdigit(static_cast<unsigned char>(plain.back())) || i + 1 >= text.size() ||
          !std::isdigit(static_cast<unsigned char>(text[i + 1])))
        return std::nullopt;
      continue;
    }
    plain += c;
  }
  std::string_view s = plain;
  // from_chars accepts a leading minus but not a plus.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The parse has to reach the last character, so "12abc" is refused. from_chars also reads "inf"
  // and "nan", which the finite test keeps out of the balance.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

void CheatPopupMenu::AddMoney(engine::InputField* field) {
  if (!field) return;
  const std::optional<double> value = ParseInvariant(field->text());
  GameState* state = State();
  // Unreadable text changes nothing. A negative number is passed on, so "-50" asks the state to
  // add -50.
  if (!value || !state) return;
  state->AddMoney(*value, true, true);
}

void CheatPopupMenu::AddMaxMoney() {
  // The state saturates at the largest finite amount, so pressing it again keeps the save readable.
  if (GameState* state = State()) state->AddMoney(std::numeric_limits<double>::max(), true, true);
}

void CheatPopupMenu::ResetMoney() {
  GameState* state = State();
  UserProperty* wallet = state ? state->GetUserProperty() : nullptr;
  // Adds the negated balance, -250 for a wallet of 250, so the change takes the same path as the
  // other money buttons instead of writing the wallet directly.
  if (wallet) state->AddMoney(-wallet->Money, true, true);
}

void CheatPopupMenu::ClearSettings() {
  auto& settings = engine::Engine::Current().settings();
  // Deletes every stored setting, including the values OnEnable displays; the label goes on
  // showing them until the next enable.
  settings.DeleteAll();
  settings.Save();
}

void CheatPopupMenu::Reset() {
  if (GameManager* gm = GameManager::Instance()) gm->GameReset();
}

void CheatPopupMenu::ShowMediationDebugger() {
  if (GameAdsManager* ads = GameAdsManager::Instance()) ads->ShowMediationDebugger();
}

void CheatPopupMenu::CapFPS60() { engine::Engine::Current().time().targetFrameRate = 60; }
void CheatPopupMenu::CapFPS30() { engine::Engine::Current().time().targetFrameRate = 30; }

void CheatPopupMenu::EconomySync() {
  const DatabaseManager* databases = DatabaseManager::Instance();
  if (!databases) return;
  if (baseURL.empty()) {
    engine::Log::Warning("[CheatPopupMenu] No storage address is set ({} baseURL)", kSettingsAsset);
    AppendLog("\nno storage address is set");
    return;
  }
  // The loop does not wait for replies, so results are logged in the order they arrive.
  for (const std::string& customer : databases->m_customers) GetText(customer);
}

// Joins both parts with an underscore: "x1" and "B" give "x1_B.json". A dot or slash in either
// part gives an empty string, so the result cannot name another folder; GetText treats that as a
// refusal.
std::string CheatPopupMenu::SavedTableName(const std::string& customer, const std::string& variant) {
  const std::string name = customer + "_" + variant;
  for (char c : name)
    if (!IsNameCharacter(c)) return {};
  return name + ".json";
}

void CheatPopupMenu::GetText(const std::string& customer) {
  const DatabaseManager* databases = DatabaseManager::Instance();
  engine::Engine& engine = engine::Engine::Current();
  const std::string fileName = customer + ".json";
  const std::string folder = m_inputField ? m_inputField->text() : std::string();
  // The folder affects only the remote name: folder "v2" and customer "x1" fetch "v2/x1.json",
  // while the saved name is built without the folder.
  const std::string blobName = folder.empty() ? fileName : folder + "/" + fileName;
  // Saved under the name the table loader reads; a name that is not a plain file name is refused.
  const std::string savedName = SavedTableName(customer, databases ? databases->_economyVariant : std::string());
  const std::string& writable = engine.application().persistentDataPath;
  if (savedName.empty() || writable.empty()) {
    engine::Log::Error("[CheatPopupMenu] No place to save the table of customer '{}'", customer);
    AppendLog("\n" + blobName + "->cannot be saved");
    return;
  }
  engine::WebRequest request;
  // No separator is inserted, so baseURL has to end with its own slash. Only the part after it is
  // encoded.
  request.url = baseURL + EncodePath(blobName);
  request.downloadPath = engine::files::Join(writable, savedName);
  // The reply may come after the popup is gone, so the callback tests this Ref before touching the
  // log. It holds its own copy of blobName because the local ends with this call.
  engine::Ref<CheatPopupMenu> self(this);
  engine.web().Send(std::move(request), [self, blobName](const engine::WebResponse& response) {
    if (!self) return;
    if (!response.ok) {
      // The transport's error text comes first; without one the status is shown, as in "HTTP 404".
      self->AppendLog("\n" + blobName + "->" +
                      (response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error));
      return;
    }
    self->AppendLog("\n" + blobName + " is downloaded");
  });
}

void CheatPopupMenu::AppendLog(const std::string& text) {
  if (m_log) m_log->SetText(m_log->text + text);
}
