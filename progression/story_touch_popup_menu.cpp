/*
 * Runs the dialogue box through three stages: appearing, typing and waiting for a tap. Setting a
 * conversation on a visible box, or enabling the box, restarts the sequence from an empty text.
 * Two independent states steer taps: the typing routine's id tells whether text is still coming,
 * and blockNextDialog tells whether the appear clip still holds the step back. Advancing and
 * skipping are passed on to the tutorial manager.
 */
#include "progression/story_touch_popup_menu.h"

#include "core/game_manager.h"
#include "core/resource_manager.h"
#include "core/timer.h"
#include "progression/game_tutorial_manager.h"
#include "ui/game_haptic_manager.h"

void StoryTouchPopupMenu::SetConversation(const std::string& name, const std::string& conversion,
                                          const std::string& emotion, bool isBackgroundBlack) {
  if (m_Avatar && m_Avatar->gameObject().activeSelf()) {
    GameManager* gm = GameManager::Instance();
    const engine::Sprite* sprite =
        gm && gm->ResourceManager ? gm->ResourceManager->LoadSprite("Sprites/Avatars/NPC/" + emotion) : nullptr;
    // Without that picture the previous speaker's stays.
    if (sprite) m_Avatar->sprite = *sprite;
  }
  if (m_CharacterName) m_CharacterName->SetText(name);
  fullText_ = conversion;
  // A hidden box just stores the text here; OnEnable starts the typing once it is shown.
  if (gameObject().activeInHierarchy()) StartTypeWRiterRoutine();
  SetBackgroundColorBlack(isBackgroundBlack);
}

void StoryTouchPopupMenu::SetBackgroundColorBlack(bool enable) {
  // The colour is black in both cases and the alpha alone changes: 192/255, about 0.75, or fully
  // transparent.
  if (m_background) m_background->color = engine::Color{0, 0, 0, enable ? 192.0f / 255.0f : 0.0f};
}

void StoryTouchPopupMenu::OnEnable() { StartTypeWRiterRoutine(); }

namespace {
// The box's lock is the tutorial's, so its bound holds and a hidden box gives input back.
void SetTutorialInput(bool on) {
  if (GameTutorialManager* tutorial = GameTutorialManager::Instance()) tutorial->SetInput(on);
}
}  // namespace

void StoryTouchPopupMenu::OnDisable() {
  StopTyping();
  // Tested before the flag is cleared below, since the flag is what tells that this box still
  // holds the input lock.
  if (blockNextDialog) SetTutorialInput(true);  // hidden while it appeared
  blockNextDialog = false;
}

// Returns the clip's length in seconds, or 0 when the player or clip is absent, so the caller's
// delay then shrinks to nothing.
float StoryTouchPopupMenu::PlayClip(const char* name) {
  engine::Animation* player = animationStoryTouch.Get();
  engine::AnimationClipPtr clip = player ? player->GetClip(name) : nullptr;
  if (!clip) return 0;
  player->SetClip(clip);
  player->Play(name);
  return clip->length;
}

void StoryTouchPopupMenu::StopTyping() {
  if (typing_.Valid()) StopRoutine(typing_);
  typing_ = {};
}

void StoryTouchPopupMenu::StartTypeWRiterRoutine() {
  StopTyping();
  SetTutorialInput(false);
  if (m_Conversion) m_Conversion->SetText("");
  blockNextDialog = true;
  const float appear = PlayClip(kAppear);
  // The delayed call may outlive the box, so it holds a reference it can test instead of a bare
  // pointer.
  engine::Ref<StoryTouchPopupMenu> self(this);
  Timer::DelayedCall(appear, [self] {
    StoryTouchPopupMenu* me = self.Get();
    if (!me) return;
    me->PlayClip(kWait);
    me->blockNextDialog = false;
    SetTutorialInput(true);
  }, this);
  typing_ = StartRoutine(C_Type());
}

engine::Routine StoryTouchPopupMenu::C_Type() {
  std::string shown;
  for (char c : fullText_) {
    co_await engine::WaitSeconds{kTypeStep};
    shown.push_back(c);
    if (m_Conversion) m_Conversion->SetText(shown);
  }
  // Clearing the id marks the text as complete; otherwise IsTyping would stay true and the next
  // tap would complete the text again instead of advancing.
  typing_ = {};
}

void StoryTouchPopupMenu::OnClicked() {
  // Typing is tested before the block, so a tap that arrives while text is coming completes it and
  // does not advance.
  if (IsTyping()) {
    StopTyping();
    if (m_Conversion) m_Conversion->SetText(fullText_);
    return;
  }
  if (blockNextDialog) return;
  if (m_haptic)
    if (GameHapticManager* haptics = GameHapticManager::Instance()) haptics->Play(*m_haptic);
  if (GameTutorialManager* tutorial = GameTutorialManager::Instance()) tutorial->IncreaseState();
}

void StoryTouchPopupMenu::SkipTutorial() {
  if (GameTutorialManager* tutorial = GameTutorialManager::Instance()) tutorial->SkipPrologueDialogue();
}
