/*
 * Drives the settings panel, either as a popup of its own or as content built under another root.
 * A click flips the setting in the current GameState, and a routine redraws the switch from that
 * state on the next frame, so sliders and captions only mirror the state. A profile reset is
 * pushed on to the room and the top bar. The data-privacy request runs as a routine on the menu
 * hub when there is one, and the menu remembers the routine and its owner so that a new request
 * can stop the previous one.
 */
#include "ads/monetizr_sponsored_manager.h"
#include "ui/setting_menu.h"

#include "ads/ump_consent_manager.h"
#include "core/game_manager.h"
#include "core/game_sound_manager.h"
#include "core/game_state.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/ui.h"
#include "room/character_manager.h"
#include "room/game_room_manager.h"
#include "room/head_menu.h"
#include "ui/menu_manager.h"
#include "ui/sound_handler.h"

namespace {

// These three read the state afresh at each call and count a missing state as off. Being plain
// functions, they can be handed to C_RefreshSwitch as pointers.
bool MusicOn() { const GameState* s = GameManager::CurrentState(); return s && s->MusicSetting(); }
bool SoundOn() { const GameState* s = GameManager::CurrentState(); return s && s->SoundSetting(); }
bool VibrationOn() { const GameState* s = GameManager::CurrentState(); return s && s->VibrationSetting(); }

void ShowSwitch(const engine::Ref<engine::Slider>& slider, const engine::Ref<engine::Text>& caption, bool on) {
  // Set without notifying, so that redrawing the switch does not count as a change of its value.
  if (slider) slider->SetValueWithoutNotify(on ? slider->maxValue() : slider->minValue());
  if (caption) caption->SetText(on ? "ON" : "OFF");
}

}  // namespace

void SettingMenu::Display() {
  if (MonetizrSponsoredManager* sponsor = MonetizrSponsoredManager::Instance()) sponsor->HideTeaser();
  Init();
  if (btnRestore) btnRestore->SetActive(false);
  // Shown only when the consent platform offers a form.
  const UMPConsentManager* consent = UMPConsentManager::Instance();
  if (btnDataPrivacyUMP) btnDataPrivacyUMP->gameObject().SetActive(consent && consent->IsConsentFormAvailable());
}

void SettingMenu::Init() {
  // An inactive panel starts no routines and keeps its switches as they are until Init runs while
  // it is active.
  if (!gameObject().activeInHierarchy()) return;
  StartRoutine(C_RefreshMusic(false));
  StartRoutine(C_RefreshSwitch(sound, soundState, SoundOn));
  StartRoutine(C_RefreshSwitch(vibration, vibrationState, VibrationOn));
}

engine::Routine SettingMenu::C_RefreshMusic(bool changing) {
  co_await engine::NextFrame{};
  // Read after the wait, not when the routine starts: if two clicks in one frame take the setting
  // from on to off to on, both routines draw ON.
  const bool on = MusicOn();
  ShowSwitch(music, musicState, on);
  // Init passes false, so opening the panel redraws the switch but neither starts nor stops the
  // music.
  if (!changing) co_return;
  if (GameSoundManager* sounds = GameSoundManager::Instance()) {
    if (on)
      sounds->PlayBackgroundMusic();
    else
      sounds->StopAllBackgroundMusic(0.5f);
  }
}

// The refs are taken by value because the coroutine outlives the call that starts it: its frame
// keeps copies, where reference parameters could dangle after the wait.
engine::Routine SettingMenu::C_RefreshSwitch(engine::Ref<engine::Slider> slider, engine::Ref<engine::Text> caption,
                                             bool (*setting)()) {
  co_await engine::NextFrame{};
  ShowSwitch(slider, caption, setting());
}

void SettingMenu::MusicClicked() {
  GameState* state = GameManager::CurrentState();
  // Without a state there is nothing to flip, and the switch is left alone too.
  if (!state) return;
  state->SetMusicSetting(!state->MusicSetting());
  StartRoutine(C_RefreshMusic(true));
}

void SettingMenu::SoundClicked() {
  GameState* state = GameManager::CurrentState();
  if (!state) return;
  state->SetSoundSetting(!state->SoundSetting());
  StartRoutine(C_RefreshSwitch(sound, soundState, SoundOn));
}

void SettingMenu::VibrationClicked() {
  GameState* state = GameManager::CurrentState();
  if (!state) return;
  state->SetVibrationSetting(!state->VibrationSetting());
  StartRoutine(C_RefreshSwitch(vibration, vibrationState, VibrationOn));
}

void SettingMenu::RestoreClicked() {
  if (MenuManager* hub = MenuManager::Instance()) hub->RestoreClicked();
}

void SettingMenu::ResetProfile() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  gm->GameReset();
  // The room and the top bar show the fresh state at once, not only after a restart.
  const GameState* state = gm->GameState;
  if (GameRoomManager* room = GameRoomManager::Instance(); room && state) {
    // If the fresh map uses the scene already loaded, the room is set up again in place. The
    // accessory name is cleared before the two character calls, so that neither starts from the
    // name held before the reset.
    if (room->SceneLoaded() == GameRoomManager::RoomSceneName(state->Map)) {
      room->InitTheRoomScene();
      if (CharacterManager* character = CharacterManager::Instance()) {
        character->_accessoryName.clear();  // the reset state holds the default tool
        character->MapRoomCharacterScene(true);
        character->UpdateAccessory();
      }
      room->UpdateExercise(Exercise::Training);
    } else {
      room->LoadRoomScene(nullptr);  // the fresh state's map has another room
    }
  }
  if (HeadMenu* bar = HeadMenu::Instance()) bar->LoadingStartGame();
}

void SettingMenu::OpenPrivacyPolicyPage() {
  if (GameManager* gm = GameManager::Instance()) gm->OpenPolicyLink();
}

// Locks the button and raises the loading popup before the request starts; C_DataPrivacy undoes
// both when its wait ends. Consent is reset here, ahead of the routine's InitRequest.
void SettingMenu::OpenDataPrivacyPage() {
  if (btnDataPrivacyUMP) btnDataPrivacyUMP->SetInteractable(false);
  MenuManager* hub = MenuManager::Instance();
  if (hub) hub->ShowLoadingPopup(true);
  if (UMPConsentManager* consent = UMPConsentManager::Instance()) consent->ResetConsent();
  // The stop goes to the component that started the earlier routine, which need not be the one
  // chosen below. Left running, the old wait could hide the loading popup and unlock the button
  // while the new request is still pending.
  if (engine::Component* owner = dataPrivacyOwner_.Get(); owner && dataPrivacyRoutine_.Valid())
    owner->StopRoutine(dataPrivacyRoutine_);
  // Without a hub the menu runs the routine itself. The cast gives the two branches a common type,
  // which the conditional operator needs.
  engine::Component* owner = hub ? static_cast<engine::Component*>(hub) : this;
  dataPrivacyOwner_ = owner;
  dataPrivacyRoutine_ = owner->StartRoutine(C_DataPrivacy(btnDataPrivacyUMP));
}

// Static and given the button as a Ref by value, so it uses no member of the menu, which may be
// gone before the wait ends.
engine::Routine SettingMenu::C_DataPrivacy(engine::Ref<engine::Button> button) {
  const double start = engine::Engine::Current().time().unscaledTime;
  if (UMPConsentManager* consent = UMPConsentManager::Instance()) consent->InitRequest(kConsentWaitSeconds);
  // The manager is looked up at each test, and a missing one counts as not requesting, which ends
  // the wait.
  auto requesting = [] {
    const UMPConsentManager* consent = UMPConsentManager::Instance();
    return consent && consent->isRequestingConsent;
  };
  // With a start at 100, the wait ends on the first frame at 130 or later, or as soon as the
  // request is over. If nothing is being requested, the loop is skipped and the cleanup follows at
  // once.
  while (requesting() && engine::Engine::Current().time().unscaledTime - start < kConsentWaitSeconds)
    co_await engine::NextFrame{};
  if (requesting()) engine::Log::Warning("[SettingMenu] The consent form did not answer; giving up the wait");
  if (button) button->SetInteractable(true);
  if (MenuManager* hub = MenuManager::Instance()) hub->ShowLoadingPopup(false);
}

void SettingMenu::OnBack() {
  // Not held back by the input delay.
  if (MonetizrSponsoredManager* sponsor = MonetizrSponsoredManager::Instance(); sponsor && sponsor->HasActiveCampaigns())
    sponsor->CheckAndActiveMonetizrFloatIcon();
  // Listeners are called before the popup starts to move away.
  OnPopupClose.Invoke();
  MoveOffscreen(nullptr);
}

void SettingMenu::RegisterTemplate(engine::Engine& engine) {
  engine.resources().RegisterTemplate(kTemplatePath, [](engine::GameObject& root) {
    engine::RectOf(root).Stretch();
    SettingMenu* popup = BuildContent(root);
    engine::Ref<SettingMenu> ref(popup);
    auto* close = engine::GameObject::Create("Close", &root)->AddComponent<engine::Button>();
    close->onClick.Add([ref] {
      if (ref) ref->OnBack();
    });
    AddClickSound(close->gameObject());
  });
}

SettingMenu* SettingMenu::BuildContent(engine::GameObject& root) {
  auto* popup = root.AddComponent<SettingMenu>();
  engine::Ref<SettingMenu> ref(popup);
  auto button = [&root](const char* name, std::function<void()> press) {
    auto* b = engine::GameObject::Create(name, &root)->AddComponent<engine::Button>();
    b->onClick.Add(std::move(press));
    AddClickSound(b->gameObject());
    return b;
  };
  // `slider` and `caption` refer to the popup's own fields, so creating a switch also wires it up.
  // `press` is a member pointer, which lets one handler serve all three switches.
  auto toggle = [&](const char* name, void (SettingMenu::*press)(), engine::Ref<engine::Slider>& slider,
                    engine::Ref<engine::Text>& caption) {
    auto* b = button(name, [ref, press] {
      if (ref) (ref.Get()->*press)();
    });
    slider = engine::GameObject::Create("Switch", &b->gameObject())->AddComponent<engine::Slider>();
    caption = engine::GameObject::Create("State", &b->gameObject())->AddComponent<engine::Text>();
  };
  engine::GameObject::Create("Title", &root)->AddComponent<engine::Text>()->SetText("Settings");
  toggle("Music", &SettingMenu::MusicClicked, popup->music, popup->musicState);
  toggle("Sound", &SettingMenu::SoundClicked, popup->sound, popup->soundState);
  toggle("Vibration", &SettingMenu::VibrationClicked, popup->vibration, popup->vibrationState);
  popup->btnRestore = &button("Restore", [ref] {
    if (ref) ref->RestoreClicked();
  })->gameObject();
  button("ResetProfile", [ref] {
    if (ref) ref->ResetProfile();
  });
  button("PrivacyPolicy", [ref] {
    if (ref) ref->OpenPrivacyPolicyPage();
  });
  popup->btnDataPrivacyUMP = button("DataPrivacy", [ref] {
    if (ref) ref->OpenDataPrivacyPage();
  });
  return popup;
}
