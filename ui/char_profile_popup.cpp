/*
 * Shows the player's profile from the game state, with an info tab and a settings tab.
 * RegisterTemplate builds the object tree and fills the references; Set then writes the texts,
 * binds the edit button, refreshes the community links and opens the info tab. ChangeName passes
 * the current name and flag to the menu hub, and its callback writes the confirmed ones to the
 * state before the popup redraws them.
 */
#include "ui/char_profile_popup.h"

#include <algorithm>
#include <cctype>

#include "core/community_links.h"
#include "core/currency.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/save_manager.h"
#include "core/submain_database.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "fights/leader_board_manager.h"
#include "engine/ui/ui.h"
#include "ui/level_up_popup_menu.h"
#include "ui/menu_manager.h"
#include "ui/select_flag_popup_menu.h"
#include "ui/setting_menu.h"

namespace {

// Gives null while there is no GameManager, so callers check the result before using it.
GameState* State() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->GameState : nullptr;
}

}  // namespace

void CharProfilePopup::Set() {
  GameState* state = State();
  if (!state) return;
  if (userNameTxt) userNameTxt->SetText(state->BattleMCName);
  if (userLevelTxt) userLevelTxt->SetText("Lv." + std::to_string(state->Progress));
  ShowFlag(state->BattleMCFlag);
  if (mainCharIncomePerSecondTxt) mainCharIncomePerSecondTxt->SetText(Currency::KiloFormat(state->TotalMoneyPerSecond()) + "/s");
  // Damage and health are computed from Progress by the level-up popup's own functions, so the two
  // popups cannot disagree on the formula.
  if (mainCharDMGTxt) mainCharDMGTxt->SetText(std::to_string(LevelUpPopupMenu::LevelDamage(state->Progress)));
  if (mainCharHPTxt) mainCharHPTxt->SetText(std::to_string(LevelUpPopupMenu::LevelHealth(state->Progress)));
  // With no level data the two booster texts keep what they showed before.
  if (auto level = SubmainDatabase::GetLevelCapped(state->Submain.Level)) {
    if (submainDMGPlusTxt) submainDMGPlusTxt->SetText(std::to_string(level->DamageBooster) + "%");
    if (submainHPPlusTxt) submainHPPlusTxt->SetText(std::to_string(level->HealthBooster) + "%");
  }
  if (dotAlertEditName) dotAlertEditName->SetActive(state->IsFirstTimeAlertEditNameProfile);
  // Set can run again on the same popup, and a second listener would make one press call
  // ChangeName twice.
  if (editNameBtn && !editBound_) {
    editBound_ = true;
    engine::Ref<CharProfilePopup> self(this);
    editNameBtn->onClick.Add([self] {
      if (self) self->ChangeName();
    });
  }
  RemoteConfigUpdate();
  SelectTab(0);
}

void CharProfilePopup::RemoteConfigUpdate() {
  // All three start hidden, so a button whose link is no longer listed does not linger from an
  // earlier update.
  for (auto* button : {discordButton.Get(), fbButton.Get(), twitterButton.Get()})
    if (button) button->gameObject().SetActive(false);
  for (const CommunityLink& link : CommunityLinks::Read()) {
    // The match is exact and case-sensitive: "Discord" finds its button, while "discord" gives
    // null and is skipped.
    engine::Button* button = link.name == "Discord" ? discordButton.Get()
                             : link.name == "Facebook" ? fbButton.Get()
                             : link.name == "Twitter" ? twitterButton.Get() : nullptr;
    if (!button) continue;
    button->gameObject().SetActive(true);
    // Clearing first keeps one listener per button after repeated updates; if a name is listed
    // twice, the later link wins.
    button->onClick.Clear();
    // The addresses are copied into the listener because the link is gone once the loop ends.
    button->onClick.Add([android = link.androidUrl, ios = link.iosUrl] { SocialButton(android, ios); });
  }
}

void CharProfilePopup::SocialButton(const std::string& androidUrl, const std::string&) {
  // The platform opener takes only web links.
  if (engine::Engine* engine = engine::Engine::CurrentOrNull()) engine->platform().OpenURL(androidUrl);
}

void CharProfilePopup::SelectTab(int tabIndex) {
  // Any index other than 0 opens the settings tab.
  const bool info = tabIndex == 0;
  if (infoTabObj) infoTabObj->SetActive(info);
  if (settingTabObj) settingTabObj->SetActive(!info);
  // The open tab's own button is disabled, which leaves only the other one to press.
  if (infoBtn) infoBtn->SetInteractable(!info);
  if (settingBtn) settingBtn->SetInteractable(info);
  // Display runs on each switch to the settings, and not when the info tab is chosen.
  if (!info)
    if (SettingMenu* settings = settingMenu.Get()) settings->Display();
}

const engine::Sprite* CharProfilePopup::FlagOf(const std::string& code) const {
  return SelectFlagPopupMenu::FlagOf(spriteFlags, code);
}

const engine::Sprite* CharProfilePopup::ShownFlagOf(const std::string& code) const {
  // An unknown saved code shows the first flag; the saved code stays until another is confirmed.
  return SelectFlagPopupMenu::ShownFlagOf(spriteFlags, code);
}

void CharProfilePopup::ShowFlag(const std::string& code) {
  if (!imgFlag) return;
  const engine::Sprite* flag = ShownFlagOf(code);
  // With no flag to show, the image loses its sprite instead of keeping the previous one.
  imgFlag->sprite = flag ? std::optional<engine::Sprite>(*flag) : std::nullopt;
  // Must follow the sprite assignment, since the native size comes from the sprite.
  imgFlag->SetNativeSize();
}

void CharProfilePopup::ChangeName() {
  GameState* state = State();
  MenuManager* hub = MenuManager::Instance();
  // Leaves before the alert is cleared, so the dot remains if the editor cannot be opened.
  if (!state || !hub) return;
  state->IsFirstTimeAlertEditNameProfile = false;
  if (dotAlertEditName) dotAlertEditName->SetActive(false);
  const engine::Sprite* flag = ShownFlagOf(state->BattleMCFlag);
  engine::Ref<CharProfilePopup> self(this);
  hub->DisplayEditName(state->BattleMCName, state->BattleLimitName, flag,
                       [self](const std::string& name, const std::string& flagCode) {
                         // The state is fetched again because confirmation comes later, when the
                         // earlier pointer may no longer hold.
                         GameState* s = State();
                         if (!s) return;
                         // The rename comes first and does not depend on the popup, so it is kept
                         // even if the popup has gone by then.
                         LeaderBoardManager::RenameFighter(*s, name, flagCode);
                         if (self && self->userNameTxt) self->userNameTxt->SetText(name);
                         // Draws the code now held in the state rather than flagCode, so the image
                         // matches what RenameFighter left there.
                         if (self) self->ShowFlag(s->BattleMCFlag);
                       });
}

void CharProfilePopup::RegisterTemplate(engine::Engine& engine) {
  // The builder captures nothing, so it can be kept and run without depending on this call's
  // locals.
  engine.resources().RegisterTemplate(kTemplatePath, [](engine::GameObject& root) {
    using engine::GameObject;
    engine::RectOf(root).Stretch();
    auto* popup = root.AddComponent<CharProfilePopup>();
    // Press handlers hold this Ref instead of the raw pointer and do nothing once the popup is
    // gone.
    engine::Ref<CharProfilePopup> ref(popup);
    auto label = [](const char* name, GameObject* parent) {
      return GameObject::Create(name, parent)->AddComponent<engine::Text>();
    };
    auto button = [](const char* name, GameObject* parent, std::function<void()> press) {
      auto* b = GameObject::Create(name, parent)->AddComponent<engine::Button>();
      if (press) b->onClick.Add(std::move(press));
      return b;
    };
    popup->infoBtn = button("InfoTab", &root, [ref] {
      if (ref) ref->SelectTab(0);
    });
    popup->settingBtn = button("SettingTab", &root, [ref] {
      if (ref) ref->SelectTab(1);
    });
    GameObject* info = GameObject::Create("Info", &root);
    popup->infoTabObj = info;
    popup->userNameTxt = label("UserName", info);
    popup->userLevelTxt = label("UserLevel", info);
    popup->imgFlag = GameObject::Create("ProfileFlag", info)->AddComponent<engine::Image>();
    // Built without a press action: Set binds this button, and RemoteConfigUpdate binds the three
    // community buttons below.
    popup->editNameBtn = button("EditName", info, nullptr);
    // The dot is a child of the edit button, so that button has to exist first.
    popup->dotAlertEditName = GameObject::Create("Dot", &popup->editNameBtn->gameObject());
    popup->mainCharIncomePerSecondTxt = label("Income", info);
    popup->mainCharDMGTxt = label("Damage", info);
    popup->mainCharHPTxt = label("Health", info);
    popup->submainDMGPlusTxt = label("SubmainDamage", info);
    popup->submainHPPlusTxt = label("SubmainHealth", info);
    popup->discordButton = button("Discord", info, nullptr);
    popup->fbButton = button("Facebook", info, nullptr);
    popup->twitterButton = button("Twitter", info, nullptr);
    popup->settingTabObj = GameObject::Create("Settings", &root);
    popup->settingMenu = SettingMenu::BuildContent(*popup->settingTabObj);
    // A page of the profile, not a popup of its own: it never counts as an open popup.
    popup->settingMenu->isIgnoreCalculation = true;
    // Starts hidden, matching the info tab that Set selects.
    popup->settingTabObj->SetActive(false);
    popup->spriteFlags = SelectFlagPopupMenu::DefaultFlags();
    button("CloseProfile", &root, [ref] {
      if (ref) ref->OnBack();
    });
  });
}
