/*
 * Creates the tutorial's screen objects under the game canvas and stores them in the director's
 * fields. There is one pointer overlay with its dim layer, hint and hand, and two dialogue boxes
 * built by the same helper, the first of which also gets the skip button. All three are hidden
 * layers that block touches when shown; the director has to activate them.
 */
#include "progression/tutorial_scene_builder.h"

#include "engine/animation.h"
#include "engine/animation_clip.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "progression/game_tutorial_manager.h"
#include "progression/story_touch_popup_menu.h"
#include "ui/tap_tutorial.h"

namespace {

using engine::GameObject;

// The object is given its rect transform before the active flag is set, so hidden parts already
// have one when they are laid out.
GameObject* Child(GameObject& parent, const char* name, bool active = true) {
  GameObject* go = GameObject::Create(name, &parent);
  engine::RectOf(*go);
  go->SetActive(active);
  return go;
}

// Returns null when there is no such child, which leaves the matching root of the director empty.
GameObject* FindChild(GameObject& parent, const char* name) {
  engine::Transform* t = parent.transform().Find(name);
  return t ? &t->gameObject() : nullptr;
}

// A full-screen layer over the game's screens that swallows every touch outside itself.
GameObject* Layer(GameObject& canvas, const char* name, int order) {
  GameObject* layer = Child(canvas, name, false);
  layer->AddComponent<engine::Canvas>()->sortingOrder = order;
  engine::RectOf(*layer).Stretch();
  layer->AddComponent<engine::InputBlocker>();
  return layer;
}

// Builds one dialogue box and wires its parts to the menu component. Both boxes share sorting
// order 60, and a tap goes through a ref to OnClicked, so it does nothing once the menu is gone.
StoryTouchPopupMenu* DialogueBox(GameObject& canvas, const char* name) {
  GameObject* box = Layer(canvas, name, 60);
  auto* menu = box->AddComponent<StoryTouchPopupMenu>();
  auto* clips = box->AddComponent<engine::Animation>();
  // The box appears in 0.3 s; the wait clip takes 1 s and loops, since the player may read for any
  // length of time. Clips are stored under the menu's constants, which are also the names to play
  // them by.
  clips->AddClip(engine::AnimationClip::Create(StoryTouchPopupMenu::kAppear, 0.3f), StoryTouchPopupMenu::kAppear);
  clips->AddClip(engine::AnimationClip::Create(StoryTouchPopupMenu::kWait, 1.0f, true), StoryTouchPopupMenu::kWait);
  menu->animationStoryTouch = clips;
  menu->m_background = Child(*box, "Background")->AddComponent<engine::Image>();
  menu->m_Avatar = Child(*box, "Avatar")->AddComponent<engine::Image>();
  menu->m_CharacterName = Child(*box, "Speaker")->AddComponent<engine::Text>();
  menu->m_Conversion = Child(*box, "Conversion")->AddComponent<engine::Text>();
  engine::Ref<StoryTouchPopupMenu> ref(menu);
  auto* tap = Child(*box, "DialogueTap")->AddComponent<engine::Button>();
  tap->onClick.Add([ref] {
    if (StoryTouchPopupMenu* m = ref.Get()) m->OnClicked();
  });
  return menu;
}

}  // namespace

void BuildTutorialScreens(GameObject& canvas, GameTutorialManager& director) {
  GameTutorialManager* tutorial = &director;
  tutorial->rootMenuCanvas = &canvas;
  GameObject* screen = FindChild(canvas, "MainScreen");
  // The main screen serves as both roots here, so the director finds the bars and what lies under
  // them in one object.
  tutorial->rootTopAndFooterCanvas = screen;
  tutorial->rootUnderTopAndFooterCanvas = screen;
  tutorial->rootPopupsCanvas = FindChild(canvas, "Popups");

  // The pointer overlay: the dim layer, the hint box, the hand and ring, and the node the
  // target is lifted under (last, so the target sits above the rest of the overlay).
  GameObject* overlay = Layer(canvas, "TutorialOverlay", GameTutorialManager::kTutorialParentCanvasDefaultOrder);
  auto* tap = overlay->AddComponent<TapTutorial>();
  tap->Fade = Child(*overlay, "Fade", false);
  // Black at 0.75 alpha leaves a quarter of the screen's brightness showing through.
  tap->Fade->AddComponent<engine::Image>()->color = engine::Color{0, 0, 0, 0.75f};
  tap->Content = &engine::RectOf(*Child(*overlay, "Content"));
  GameObject* box = Child(*overlay, "Box", false);
  tap->Box = &engine::RectOf(*box);
  tap->Conversion = Child(*overlay, "Hint")->AddComponent<engine::Text>();
  tap->Cursor = Child(*overlay, "Cursor", false);
  tap->Ring = Child(*overlay, "Ring", false);
  tap->Tutorial = Child(*overlay, "Target");
  auto* clips = overlay->AddComponent<engine::Animation>();
  clips->AddClip(engine::AnimationClip::Create(TapTutorial::kAppear, 0.3f), TapTutorial::kAppear);
  clips->AddClip(engine::AnimationClip::Create(TapTutorial::kIdle, 1.0f, true), TapTutorial::kIdle);
  tap->SetAnimation(clips);
  // The overlay fills two roles: it is the tutorial object to show and the canvas that targets
  // belong to.
  tutorial->m_tutorial = overlay;
  tutorial->tutorialParentCanvas = overlay;

  // The plain box is kept as a component because the skip button below needs its SkipTutorial; the
  // room's box is stored as an object alone.
  StoryTouchPopupMenu* dialogue = DialogueBox(canvas, "TutorialDialogue");
  tutorial->m_dialogue = &dialogue->gameObject();
  tutorial->m_dialogue_submain = &DialogueBox(canvas, "TutorialDialogueSubmain")->gameObject();
  // The prologue's skip button sits on the normal box.
  GameObject* skip = Child(dialogue->gameObject(), "SkipTutorialButton", false);
  engine::Ref<StoryTouchPopupMenu> ref(dialogue);
  skip->AddComponent<engine::Button>()->onClick.Add([ref] {
    if (StoryTouchPopupMenu* m = ref.Get()) m->SkipTutorial();
  });
  skip->AddComponent<engine::Text>("Skip");
  tutorial->skipTutorialBtn = skip;
}
