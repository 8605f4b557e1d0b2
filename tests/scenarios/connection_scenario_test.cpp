// The connection popup over a download: when the connection is reported lost the player retries,
// and a bundle whose size comes as 0 shows a sane bar (0 %, empty, no NaN) instead of breaking it.
// The map change opens the popup and names the maps; map bundles are not downloaded in play yet,
// so the scenario asks the hub and the downloader for those steps.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/files.h"
#include "engine/ui/screen_readout.h"
#include "engine/ui/slider.h"
#include "services/asset_bundle_manager.h"
#include "support/error_line_guard.h"
#include "support/scenario_test.h"
#include "ui/menu_manager.h"

namespace {

struct ConnectionScenario : ScenarioTest {
  std::string cloud;
  void SetUp() override {
    ScenarioTest::SetUp();
    cloud = dir + "-cloud";
    std::filesystem::remove_all(cloud);
    engine::files::EnsureDirectory(cloud + "/scene_new_2");
  }
  void TearDown() override {
    std::filesystem::remove_all(cloud);
    ScenarioTest::TearDown();
  }
  static bool Has(const std::string& screen, const std::string& what) { return screen.find(what) != std::string::npos; }
};

TEST_F(ConnectionScenario, ABundleOfSizeZeroShowsAnEmptyBarAtZeroPercent) {
  // The empty map bundle is refused once downloaded; the popup then says the connection failed.
  ExpectErrorLines refused{"The download failed"};
  engine::files::WriteFileAtomic(cloud + "/scene_new_2/c2_android", "");
  cavolta::DriverOptions options = Options();
  options.bundlesDir = cloud;
  cavolta::Driver driver(options, out, err);
  Start(driver);
  Run(driver, {"wait 3", "bundles ok"});
  MenuManager::Instance()->ShowInternetConnect();
  AssetBundleManager* bundles = AssetBundleManager::Instance();
  ASSERT_NE(bundles, nullptr);
  bundles->loadedMapName = [] { return std::string("C1"); };
  bundles->requestedScene = "C2";
  bundles->NoInternetProcess();
  Run(driver, {"wait 1.5"});
  std::string screen = Screen(driver);
  ASSERT_TRUE(Has(screen, "No connection. Please check your network!")) << screen;
  Run(driver, {"click Retry"});
  for (int i = 0; i < 10 && !Has(Screen(driver), "Downloading content"); ++i) Run(driver, {"frames 1"});
  screen = Screen(driver);
  EXPECT_TRUE(Has(screen, "Downloading content... 0% (0.00MB/0.00MB)")) << screen;
  engine::GameObject* bar = engine::ScreenReadout::FindObject("LoadingBar");
  ASSERT_NE(bar, nullptr);
  const float value = bar->GetComponent<engine::Slider>()->value();
  EXPECT_TRUE(std::isfinite(value));
  EXPECT_EQ(value, 0.0f);
  out.str("");
  Run(driver, {"bundles"});
  EXPECT_TRUE(Has(out.str(), "download /scene_new_2/c2_android ok")) << out.str();
  Run(driver, {"wait 2"});
  EXPECT_FALSE(Has(Screen(driver), "nan"));
}

}  // namespace
