// The connection popup and its download panel: the progress line and bar (also for a report
// without a known total), the stall watch, the statuses and the full bar before hiding.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "services/asset_bundle_manager.h"
#include "ui/internet_popup_menu.h"

namespace {

// Puts a popup and a bundle manager into one engine. `slow` and `lost` count the manager's two
// events; the tests never raise these themselves, so a change in them comes from the popup's stall
// watch.
struct ConnectionPopupTest : ::testing::Test {
  engine::Engine engine_;
  InternetPopupMenu* popup = nullptr;
  AssetBundleManager* bundles = nullptr;
  int slow = 0, lost = 0;

  ConnectionPopupTest() {
    bundles = engine::GameObject::Create("Bundles")->AddComponent<AssetBundleManager>();
    bundles->onSlowInternet.Add([this] { ++slow; });
    bundles->onNoInternet.Add([this] { ++lost; });
    engine::GameObject* root = engine::GameObject::Create("InternetConnectPopup");
    InternetPopupMenu::Build(*root);
    popup = root->GetComponent<InternetPopupMenu>();
    popup->MoveOnscreen(false);
  }
  StatusDLCPopup& Panel() { return *popup->statusDlcPopup; }
};

TEST_F(ConnectionPopupTest, TheProgressLineAndBarStaySaneForEveryReport) {
  // A power of two, so the amounts are exact as floats and the expected texts have no rounding in
  // them. In the fifth case 1200 / 2000 gives 0.6, shown as 60%, with thousands separators in the
  // amounts.
  const float MB = 1048576;
  struct Case {
    float current, total;
    const char* line;
    float bar;
  } cases[] = {
      {MB, 2 * MB, "Downloading content... 50% (1.00MB/2.00MB)", 0.5f},
      {0, 0, "Downloading content... 0% (0.00MB/0.00MB)", 0},             // total not known yet
      {3 * MB, 0, "Downloading content... 0% (3.00MB/0.00MB)", 0},
      {3 * MB, 2 * MB, "Downloading content... 100% (3.00MB/2.00MB)", 1},  // more than announced
      {1200 * MB, 2000 * MB, "Downloading content... 60% (1,200.00MB/2,000.00MB)", 0.6f},
      {NAN, MB, "Downloading content... 0% (0.00MB/1.00MB)", 0},
  };
  for (const Case& c : cases) {
    // One popup takes all the reports in turn, so the bar must also be able to fall: from 1 to 0.6
    // and then to 0 for the NAN count.
    popup->StartDownloading(c.current, c.total);
    EXPECT_EQ(popup->Status(), InternetPopupMenuStatus::DOWNLOADING);
    EXPECT_EQ(Panel().txtDownloading->text, c.line);
    EXPECT_FLOAT_EQ(Panel().loadingSlider->value(), c.bar) << c.line;
  }
}

TEST_F(ConnectionPopupTest, TheStallWatchReportsAfterFiveAndFifteenSecondsAndStopsAtTheEnd) {
  popup->StartDownloading(1000, 100000);
  engine_.RunFor(4);
  popup->StartDownloading(1000, 100000);  // the same count: no progress, no restart
  // Now 5.5 s after the first report, past the five-second limit. Had the repeated count restarted
  // the watch, only 1.5 s would have passed and `slow` would still be 0.
  engine_.RunFor(1.5);
  EXPECT_EQ(slow, 1);
  EXPECT_EQ(popup->Status(), InternetPopupMenuStatus::SLOW_INTERNET);
  engine_.RunFor(1.5);
  EXPECT_TRUE(Panel().retryBtn->activeSelf());
  // 7 s had passed at the retry button check; these 9 bring it to 16, past the fifteen-second
  // limit.
  engine_.RunFor(9);
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(popup->Status(), InternetPopupMenuStatus::NO_INTERNET);

  popup->StartDownloading(100000, 100000);  // complete: a later stall is not reported
  EXPECT_FALSE(Panel().StallWatchRunning());
  // Longer than both limits, so a watch still running would have raised the counts above 1.
  engine_.RunFor(20);
  EXPECT_EQ(slow, 1);
  EXPECT_EQ(lost, 1);
}

TEST_F(ConnectionPopupTest, StatusesSetThePanelAndHidingFillsTheBarFirst) {
  popup->SetStatus(InternetPopupMenuStatus::UPDATE_NEW_UPDATED);
  EXPECT_FALSE(Panel().internetTxt->gameObject().activeSelf());
  EXPECT_FALSE(Panel().retryBtn->activeSelf());
  popup->SetStatus(InternetPopupMenuStatus::EXTRACT);
  // Leaves the bar at 0.3, a known start from which the filling can be seen.
  Panel().UpdateExtracting(0.3f, "Extracting files...");
  popup->MoveOffscreen();
  // A look into the middle of hiding: the popup is still shown while its bar has already risen
  // above 0.3. Only after the longer run below is the bar full and the popup gone.
  engine_.RunFor(0.25);
  EXPECT_TRUE(popup->gameObject().activeSelf());
  EXPECT_GT(Panel().loadingSlider->value(), 0.3f);
  engine_.RunFor(2);
  EXPECT_FLOAT_EQ(Panel().loadingSlider->value(), 1);
  EXPECT_FALSE(popup->gameObject().activeSelf());
}

}  // namespace
