/*
 * Builds the daily part of the main screen as one subtree named "Daily" and stores the pieces in
 * the fields of the given MainMenu, which drives them afterwards. Clicks go back to that same
 * MainMenu through its member functions. The mission cell's clips are registered here but not
 * started. The tab buttons must already be reachable through GetTabMenuBtn when this runs, because
 * the shop and equipment anchors are borrowed from them and not created.
 */
#include "ui/main_screen_daily_builder.h"

#include <string>
#include <tuple>

#include "engine/animation_clip.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "progression/daily_reward_popup.h"
#include "ui/main_menu.h"
#include "ui/menu_tab_btn_ui_handler.h"
#include "ui/sound_handler.h"

namespace {

using engine::GameObject;

GameObject* Child(GameObject* parent, const char* name, bool active = true) {
  GameObject* go = GameObject::Create(name, parent);
  engine::RectOf(*go);
  go->SetActive(active);
  return go;
}

engine::Text* Label(GameObject* parent, const char* name) { return Child(parent, name)->AddComponent<engine::Text>(); }

// The handler holds a Ref instead of the raw pointer and resolves it on each click, so a button
// that outlives its screen does nothing when pressed.
engine::Button* ScreenButton(GameObject* go, MainMenu* screen, void (MainMenu::*click)()) {
  auto* button = go->AddComponent<engine::Button>();
  engine::Ref<MainMenu> ref(screen);
  button->onClick.Add([ref, click] {
    if (MainMenu* m = ref.Get()) (m->*click)();
  });
  AddClickSound(*go);
  return button;
}

}  // namespace

void BuildMainScreenDailyCells(GameObject* screenObject, MainMenu* screen) {
  DailyRewardPopup::RegisterTemplate(engine::Engine::Current());
  GameObject* daily = Child(screenObject, "Daily");

  // The calendar icon, hidden until the calendar asks for it.
  GameObject* reward = Child(daily, "DailyRewardButton", false);
  ScreenButton(reward, screen, &MainMenu::OnDailyRewardClicked);
  screen->_dailyRewardContainer = reward;
  // The dot is a child of the icon, so switching it on shows nothing until the icon is active too.
  screen->_dailyRewardNotiDot = Child(reward, "NotiDot", false);

  // The mission cell: folded it shows "Daily 1/10" and "3/10", unfolded the title and the text.
  GameObject* cell = Child(daily, "DailyMissionCell", false);
  screen->dailyMissionRect = &engine::RectOf(*cell);
  screen->dailyMissionBtn = ScreenButton(cell, screen, &MainMenu::DailyMissionClicked);
  screen->dailyMissionImg = cell->AddComponent<engine::Image>();
  auto* anim = cell->AddComponent<engine::Animation>();
  // Nothing plays when the cell is first activated; a clip runs only when it is asked for by its
  // name.
  anim->playAutomatically = false;
  anim->AddClip(engine::AnimationClip::Create(MainMenu::DAILY_MISSION_MINIMIZED_CLIP, 0.25f));
  anim->AddClip(engine::AnimationClip::Create(MainMenu::DAILY_MISSION_MAXIMIZED_CLIP, 0.25f));
  anim->AddClip(engine::AnimationClip::Create(MainMenu::DAILY_MISSION_COMPLETED_IDLE_CLIP, 1, /*loop=*/true));
  screen->dailyMissionAnim = anim;
  screen->dailyMissionTitle = Label(cell, "MissionTitle");
  screen->dailyMissionContent = Label(cell, "MissionContent");
  screen->dailyMissionMinimizedTitle = Label(cell, "MissionMinimizedTitle");
  screen->dailyMissionMinimizedContent = Label(cell, "MissionMinimizedContent");
  screen->dailyMissionRewardDiamond = Label(cell, "MissionReward");
  screen->cellArrow = Child(cell, "Arrow");

  // What rewards fly to: the shop and equipment tab buttons, and the dress-up experience bar.
  for (auto [route, container, avatar] :
       {std::tuple{MenuTabRoute::Shop, &screen->shopContainer, &screen->shopAvatar},
        std::tuple{MenuTabRoute::Equipment, &screen->equipmentContainer, &screen->equipmentAvatar}})
    if (MenuTabBtnUiHandler* tab = screen->GetTabMenuBtn(route)) {
      *container = &tab->gameObject();
      *avatar = &tab->gameObject();
    }
  // Created without condition, unlike the shop and equipment anchors, whose fields keep their
  // previous values when the tab button is not found.
  screen->subMainExpAvatar = Child(daily, "SubMainExpAvatar");
  screen->subMainExpAvatar->AddComponent<engine::Image>();

  // The developer overlays, off until the debug panel switches them.
  screen->debugMCPointsPanel = Child(daily, "DebugMCStats", false);
  // The text stays active itself and follows its panel, so switching the panel is enough to show
  // or hide both.
  screen->debugMCPointsText = Label(screen->debugMCPointsPanel.Get(), "DebugMCStatsText");
  screen->screenGridDebug = Child(daily, "DebugScreenGrid", false);
}
