/*
 * Checks that templates load and spawn through callbacks, and that content already on the device
 * needs no download. In the first test the callbacks must come inside the call, because no frame
 * is run before the results are read; the download test runs three frames first.
 */
#include "services/content_asset_manager.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"

namespace {

struct Marker : engine::Component {};

TEST(ContentAssetManager, TemplatesLoadOnceAndMissingContentAnswersNothing) {
  engine::Engine e;
  e.resources().RegisterTemplate("Prefabs/Thing", [](engine::GameObject& root) { root.AddComponent<Marker>(); });
  auto* content = engine::GameObject::Create("ContentAssetManager")->AddComponent<ContentAssetManager>();
  Marker* loaded = nullptr;
  content->LoadAssetAsync<Marker>("Prefabs/Thing", [&](Marker* m) { loaded = m; });
  ASSERT_NE(loaded, nullptr);
  Marker* again = nullptr;
  content->LoadAssetAsync<Marker>("Prefabs/Thing", [&](Marker* m) { again = m; });
  // The same pointer means that the second load was served from the first one's object.
  EXPECT_EQ(again, loaded);

  auto* parent = engine::GameObject::Create("Parent");
  Marker* spawned = nullptr;
  content->SpawnAssetAsync<Marker>("Prefabs/Thing", {1, 2, 3}, {}, &parent->transform(), [&](Marker* m) { spawned = m; });
  ASSERT_NE(spawned, nullptr);
  // Spawning makes a new object each time it is asked, so changing it cannot alter the loaded
  // template.
  EXPECT_NE(spawned, loaded);
  EXPECT_EQ(spawned->transform().parent(), &parent->transform());

  engine::LogCapture log;
  bool called = false;
  content->SpawnAssetAsync<Marker>("Prefabs/None", {}, {}, nullptr, [&](Marker* m) {
    called = true;
    EXPECT_EQ(m, nullptr);
  });
  EXPECT_TRUE(called);
  EXPECT_TRUE(log.Contains("SpawnAssetAsync error Prefabs/None"));
}

TEST(ContentAssetManager, ContentOnTheDeviceNeedsNoDownloadAndReportsDone) {
  engine::Engine e;
  auto* content = engine::GameObject::Create("ContentAssetManager")->AddComponent<ContentAssetManager>();
  std::optional<bool> precheck;
  std::vector<float> progress;
  content->PrecheckDownload("maps", [&](bool needed) { precheck = needed; });
  content->DownloadRemoteAssets("maps", [&](float p) { progress.push_back(p); });
  e.RunFrames(3);
  EXPECT_EQ(precheck, false);
  // Progress is reported once, as 1, even with nothing to fetch, so a caller waiting for
  // completion still gets it.
  EXPECT_EQ(progress, std::vector<float>{1});
}

}  // namespace
