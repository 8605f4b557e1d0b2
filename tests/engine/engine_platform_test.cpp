// Device services: links, the back key, touches, quality tiers and the screen.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"

using namespace engine;

namespace {

// The scheme is matched without regard to case, something must follow the "//", and a line break
// anywhere refuses the link. Accepted links are recorded in order and with their spelling
// unchanged.
TEST(PlatformTest, OnlyHttpAndHttpsLinksAreOpened) {
  Engine e;
  Platform& p = e.platform();
  LogCapture capture;
  const std::vector<std::pair<std::string, bool>> cases{
      {"https://example.org/privacy", true},  {"HTTP://example.org/terms", true},
      {"market://details?id=x", false},       {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},         {"https://", false},
      {"", false},                            {"https://example.org/\nrm -rf", false},
  };
  for (const auto& [url, opened] : cases) {
    SCOPED_TRACE(url);
    EXPECT_EQ(p.OpenURL(url), opened);
  }
  EXPECT_EQ(p.openedUrls(), (std::vector<std::string>{"https://example.org/privacy", "HTTP://example.org/terms"}));
  EXPECT_TRUE(capture.Contains("[Platform] Refused to open 'market://details?id=x'"));
}

TEST(PlatformTest, BackKeyLastsOneFrame) {
  Engine e;
  struct Reader : Component {
    int seen = 0;
    // Adds one for each frame that sees the key, so a total of 1 after three frames means that the
    // press was seen once and then cleared.
    void Update() override { seen += Engine::Current().platform().input.backKeyPressed() ? 1 : 0; }
  };
  auto* r = GameObject::Create("r")->AddComponent<Reader>();
  e.platform().input.PressBack();
  e.RunFrames(3);
  EXPECT_EQ(r->seen, 1);
}

TEST(PlatformTest, MultiTouchOffReportsOneFinger) {
  Input in;
  in.touches = {{0, {10, 10}}, {1, {20, 20}}};
  EXPECT_EQ(in.touchCount(), 2);
  // The list still holds both touches; only the reported count is held to one, and with no touches
  // it is 0, not 1.
  in.multiTouchEnabled = false;
  EXPECT_EQ(in.touchCount(), 1);
  in.touches.clear();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(PlatformTest, QualityLevelIsClampedToTheNamedTiers) {
  QualitySettings q;
  q.SetQualityLevel(1);
  EXPECT_EQ(q.levelName(), "Low");
  q.SetQualityLevel(42);
  EXPECT_EQ(q.level(), static_cast<int>(q.names.size()) - 1);
  q.SetQualityLevel(-3);
  EXPECT_EQ(q.level(), 0);
  // With no tiers there is no last index to clamp to, and the name must read as empty instead of
  // reaching outside the list.
  q.names.clear();
  q.SetQualityLevel(2);
  EXPECT_EQ(q.levelName(), "");
}

TEST(PlatformTest, SetResolutionScalesTheSafeAreaAndRefusesEmptySizes) {
  Screen s;
  s.width = 1000;
  s.height = 2000;
  s.safeArea = {0, 100, 1000, 1800};
  // Both sides are halved, so the safe area's top goes from 100 to 50 and its height from 1800 to
  // 900. The call with a zero width below changes nothing.
  s.SetResolution(500, 1000);
  EXPECT_EQ(s.width, 500);
  EXPECT_EQ(s.safeArea, (ScreenRect{0, 50, 500, 900}));
  s.SetResolution(0, 100);
  EXPECT_EQ(s.width, 500);
}

TEST(PlatformTest, LowMemoryWarningReachesListeners) {
  Engine e;
  int warnings = 0;
  e.platform().lowMemory.Add([&] { ++warnings; });
  // The listener runs inside this call; no frame is needed.
  e.platform().SendLowMemory();
  EXPECT_EQ(warnings, 1);
}

}  // namespace
