/*
 * Checks the loading screen's bar, layouts, splash themes, single instance and fades by running
 * frames and reading the HUD's state. Build creates the screen and runs the frame in which it
 * initializes, so it comes before Show or UpdateLoadingBar in the tests that use it. Settle then
 * gives the bar time to arrive and call its completion, and several tests collect completions in
 * done to see which ran and in what order. Two separate tests cover a BaseHUD without a canvas
 * group and the template names.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "ui/hb_loading_screen_hud.h"
#include "ui/hb_ui_const.h"

namespace {

class LoadingScreenFixture : public ::testing::Test {
 protected:
  engine::Engine engine;
  HBLoadingScreenHUD* hud = nullptr;
  std::vector<int> done;

  // Without sliders the object is put together by hand with just a canvas group and the HUD, so
  // the screen has no bar to move.
  void Build(bool withSliders = true) {
    if (withSliders) {
      hud = HBLoadingScreenHUD::Create(nullptr);
    } else {
      engine::GameObject* go = engine::GameObject::Create("LoadingScreenHUD");
      go->AddComponent<engine::CanvasGroup>();
      hud = go->AddComponent<HBLoadingScreenHUD>();
    }
    engine.RunFrames(1);  // its first frame: Init
  }
  // Frames until the bar has settled.
  void Settle() { engine.RunFor(1.1); }
};

TEST_F(LoadingScreenFixture, TheBarReachesEachTargetItIsGivenAndCompletesThere) {
  Build();
  hud->Show(true, nullptr, LoadingScreenType::SPLASH_SCREEN, SplashScreenTheme::SUMMER);
  for (float target : {0.15f, 0.3f, 0.5f, 0.6f, 0.8f, 0.9f, 0.95f, 1.0f}) {
    bool reached = false;
    // The callback holds a reference to a variable of this loop pass, so it has to run within the
    // Settle below. The largest step is 0.2, which takes about 0.2 s at one bar per second.
    hud->UpdateLoadingBar(target, [&] { reached = true; });
    Settle();
    EXPECT_TRUE(reached) << target;
    EXPECT_FLOAT_EQ(hud->progress(), target);
  }
  EXPECT_EQ(hud->loadingBarTargets().size(), 8u);
}

TEST_F(LoadingScreenFixture, ABarRisesAtOneBarPerSecondOfGameTime) {
  Build();
  bool reached = false;
  hud->UpdateLoadingBar(1, [&] { reached = true; });
  engine.RunFor(0.5);
  EXPECT_NEAR(hud->progress(), 0.5f, 0.02f);
  EXPECT_FALSE(reached);
  // Brings the total to 1.05 s, just past the second that a full bar takes.
  engine.RunFor(0.55);
  EXPECT_TRUE(reached);
}

TEST_F(LoadingScreenFixture, ALaterTargetReplacesTheEarlierCompletion) {
  Build();
  hud->UpdateLoadingBar(0.5f, [&] { done.push_back(1); });
  // Three frames are too few to reach 0.5, so the first completion is still pending when the new
  // target arrives. It is then dropped, not run late.
  engine.RunFrames(3);
  hud->UpdateLoadingBar(0.8f, [&] { done.push_back(2); });
  Settle();
  EXPECT_EQ(done, std::vector<int>{2});
  EXPECT_FLOAT_EQ(hud->progress(), 0.8f);
}

TEST_F(LoadingScreenFixture, ATargetBelowTheBarSnapsItDownAtTheNextFrame) {
  Build();
  hud->UpdateLoadingBar(1);
  Settle();
  hud->UpdateLoadingBar(0, [&] { done.push_back(0); });
  // A single frame is enough for the whole way from 1 to 0; the limit of one bar per second holds
  // for rising only.
  engine.RunFrames(1);
  EXPECT_FLOAT_EQ(hud->progress(), 0);
  EXPECT_EQ(done, std::vector<int>{0});
}

TEST_F(LoadingScreenFixture, AScreenWithoutASliderStillCompletes) {
  Build(/*withSliders=*/false);
  hud->Show(true, nullptr, LoadingScreenType::LOADING_SCREEN, SplashScreenTheme::SUMMER);
  hud->UpdateLoadingBar(0.4f, [&] { done.push_back(1); });
  Settle();
  EXPECT_EQ(done, std::vector<int>{1});
  // The progress is kept as a number of its own, so it arrives at the target even with no slider
  // to show it.
  EXPECT_FLOAT_EQ(hud->progress(), 0.4f);

  hud->isUseSlider = false;  // a screen told not to use its bar behaves the same
  hud->UpdateLoadingBar(1, [&] { done.push_back(2); });
  Settle();
  EXPECT_EQ(done, (std::vector<int>{1, 2}));
}

TEST_F(LoadingScreenFixture, LayoutsSwapSlidersAndBackground) {
  Build();
  hud->Show(true, nullptr, LoadingScreenType::LOADING_SCREEN, SplashScreenTheme::WINTER);
  EXPECT_FALSE(hud->progressBar->gameObject().activeSelf());
  EXPECT_TRUE(hud->progressBarLoadingScreen->gameObject().activeSelf());
  // The current slider has to be the visible one of the two, since each layout shows its own bar.
  EXPECT_EQ(hud->currentSliderProgress.Get(), hud->progressBarLoadingScreen.Get());
  EXPECT_EQ(hud->screenBG->spriteName(), hud->loadingScreenBG.name);
  EXPECT_EQ(hud->splashScreenTheme(), SplashScreenTheme::SUMMER);  // the theme is for splashes only

  hud->Show(true, nullptr, LoadingScreenType::SPLASH_SCREEN, SplashScreenTheme::WINTER);
  EXPECT_TRUE(hud->progressBar->gameObject().activeSelf());
  EXPECT_EQ(hud->screenBG->spriteName(), hud->winterTheme.name);
  EXPECT_FALSE(hud->debugVersion->activeSelf());
}

TEST_F(LoadingScreenFixture, SplashThemeFromTheSettingsStore) {
  struct Case {
    int stored;  // 0: none
    SplashScreenTheme theme;
  };
  // 2 selects winter and 1 summer; a missing value and an unknown one such as 7 both fall back to
  // summer.
  for (const Case& c : {Case{2, SplashScreenTheme::WINTER}, Case{1, SplashScreenTheme::SUMMER},
                        Case{0, SplashScreenTheme::SUMMER}, Case{7, SplashScreenTheme::SUMMER}}) {
    // A new engine for each case, so that neither the stored setting nor the screen carries over
    // to the next one.
    engine::Engine local;
    if (c.stored) local.settings().SetInt("GameRoomManager_SetBG", c.stored);
    HBLoadingScreenHUD* screen = HBLoadingScreenHUD::Create(nullptr);
    local.RunFrames(1);
    EXPECT_EQ(screen->splashScreenTheme(), c.theme) << c.stored;
    const auto& expected = c.theme == SplashScreenTheme::WINTER ? screen->winterTheme : screen->summerTheme;
    EXPECT_EQ(screen->screenBG->spriteName(), expected.name) << c.stored;
  }
}

TEST_F(LoadingScreenFixture, TheFirstScreenIsTheInstance) {
  Build();
  HBLoadingScreenHUD* first = hud;
  engine::GameObject* second = engine::GameObject::Create("Second");
  // The second component does not survive its creation, though its object does, and the instance
  // stays with the first.
  second->AddComponent<HBLoadingScreenHUD>();
  EXPECT_EQ(HBLoadingScreenHUD::Instance(), first);
  EXPECT_EQ(second->GetComponent<HBLoadingScreenHUD>(), nullptr);
  engine::Destroy(&first->gameObject());
  EXPECT_EQ(HBLoadingScreenHUD::Instance(), nullptr);
}

TEST_F(LoadingScreenFixture, FadesRunOnUnscaledTimeAndCompleteAfterTheirTime) {
  Build();
  auto* group = hud->GetComponent<engine::CanvasGroup>();
  // With game time frozen, the fades below can finish only if they count unscaled time.
  engine::Time::SetTimeScale(0);
  BaseHUD* shownWith = nullptr;
  hud->Show(false, [&](BaseHUD* h) { shownWith = h; });
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_FALSE(group->blocksRaycasts);
  // Still fading at 0.15 s and complete by 0.25 s, so the completion belongs to the end of the
  // fade and not to the call.
  engine.RunFor(0.15);
  EXPECT_EQ(shownWith, nullptr);
  engine.RunFor(0.1);
  EXPECT_EQ(shownWith, hud);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_TRUE(group->blocksRaycasts);

  bool hidden = false;
  hud->Hide(false, [&](bool ok) { hidden = ok; });
  engine.RunFor(0.25);
  EXPECT_TRUE(hidden);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_TRUE(hud->gameObject().activeSelf());  // hidden, not switched off
  // The scale is set through a static call, so normal time is put back for whatever runs next.
  engine::Time::SetTimeScale(1);
}

TEST(BaseHUDTest, WithoutACanvasGroupShowAndHideStillComplete) {
  engine::Engine engine;
  auto* hud = engine::GameObject::Create("HUD")->AddComponent<BaseHUD>();
  hud->gameObject().SetActive(false);
  int completions = 0;
  hud->Show(false, [&](BaseHUD*) { ++completions; });
  EXPECT_TRUE(hud->gameObject().activeSelf());
  hud->Hide(false, [&](bool) { ++completions; });
  // No frame has run, so with nothing to fade both completions are called within Show and Hide
  // themselves.
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(engine::RectOf(hud->gameObject()).anchorMax(), (engine::Vec2{1, 1}));
}

TEST(HBUIConstTest, TemplateNames) {
  EXPECT_EQ(HBUIConst::GetHUDTemplateByType(EnumHUD::HUD_MAIN_MENU), "HUDMainMenu");
  EXPECT_EQ(HBUIConst::GetHUDTemplateByType(EnumHUD::HUD_LOADING_SCREEN), "HUDLoadingScreen");
  // A type that has no template name gives an empty string.
  EXPECT_EQ(HBUIConst::GetHUDTemplateByType(EnumHUD::HUD_SETTING_POPUP), "");
}

}  // namespace
