// The remote-configuration client, the facade's reads and the A/B assignment.
#include "core/game_config_manager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>

#include "engine/engine.h"
#include "engine/files.h"
#include "support/fake_remote_config_service.h"
#include "support/error_line_guard.h"

namespace {

using Outcome = FakeRemoteConfigService::Outcome;

// Builds a manager around a fake service and records what its callback says. reports counts the
// calls and online keeps the last answer, staying empty until the first one, so a test can tell no
// report from a report of false.
struct ConfigFixture : ::testing::Test {
  engine::Engine e;
  std::shared_ptr<FakeRemoteConfigService> service = std::make_shared<FakeRemoteConfigService>();
  int reports = 0;
  std::optional<bool> online;
  // Declared last, so it is destroyed first, while the counters and the engine its callback may
  // reach still exist.
  std::unique_ptr<GameConfigManager> config;

  // A second call stands for a later launch: the settings in the engine stay, and the new manager
  // is built before the old one is released. The bound is in seconds.
  void Start(double bound = 5) {
    config = std::make_unique<GameConfigManager>(
        [this](bool isOnline) {
          ++reports;
          online = isOnline;
        },
        service, bound);
  }
  void Frames(int n) { e.RunFrames(n); }
};

// Success is the one outcome here that reports online. NeverAnswers gives no answer at all, so its
// single report has to come from the bound running out.
TEST_F(ConfigFixture, EveryOutcomeIsReportedExactlyOnce) {
  ExpectErrorLines expected{"Could not resolve all dependencies"};
  struct Case {
    Outcome outcome;
    bool expectOnline;
  };
  for (const Case c : {Case{Outcome::Success, true}, Case{Outcome::Throttled, false}, Case{Outcome::Error, false},
                       Case{Outcome::UnknownFailure, false}, Case{Outcome::Pending, false},
                       Case{Outcome::NeverAnswers, false}, Case{Outcome::DependenciesUnavailable, false}}) {
    service = std::make_shared<FakeRemoteConfigService>();
    service->outcome = c.outcome;
    reports = 0;
    online.reset();
    Start(/*bound=*/1);
    e.RunFor(3);  // past the bound
    EXPECT_EQ(reports, 1) << static_cast<int>(c.outcome);
    ASSERT_TRUE(online.has_value());
    EXPECT_EQ(*online, c.expectOnline) << static_cast<int>(c.outcome);
  }
}

TEST_F(ConfigFixture, AnswersComeInLaterFramesAndALateAnswerAfterTheBoundIsDropped) {
  service->values = {{"config_game", R"({"iap_timeout":12})"}};
  // Still pending at the bound of 1 second, so false is reported first. The answer due after about
  // ten seconds falls inside the 20 more seconds run below, where it must not raise the count to
  // 2.
  service->answerDelayFrames = 600;  // ten seconds of frames
  Start(/*bound=*/1);
  EXPECT_EQ(reports, 0);
  e.RunFor(1.2);
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(*online);
  e.RunFor(20);
  EXPECT_EQ(reports, 1);
}

TEST_F(ConfigFixture, SuccessActivatesTheFetchedValues) {
  service->values = {{"config_profile", R"({"lowFPS":20})"}, {"plain", "text"}};
  Start();
  EXPECT_EQ(config->GetValueString("config_profile", "d"), "d");  // nothing activated yet
  Frames(10);
  ASSERT_TRUE(online.value_or(false));
  EXPECT_EQ(config->GetValueString("config_profile", ""), R"({"lowFPS":20})");
  EXPECT_EQ(config->GetValueString("missing", "fallback"), "fallback");
}

TEST_F(ConfigFixture, FirstVersionIsStoredOnceAtTheFirstLaunch) {
  e.application().version = "1.7.0";
  Start();
  // Read with no frame run, so the version has to be stored during construction, whatever the
  // service answers later.
  EXPECT_EQ(e.settings().GetString("first_version"), "1.7.0");
  e.application().version = "1.8.0";
  Start();
  EXPECT_EQ(e.settings().GetString("first_version"), "1.7.0");
  EXPECT_EQ(config->FirstVersion(), GameConfigManager::ParseVersion("1.7.0"));
}

TEST(GameConfigVersion, ParsesAndOrdersVersions) {
  using V = GameConfigManager;
  EXPECT_FALSE(V::ParseVersion(""));
  EXPECT_FALSE(V::ParseVersion("1"));
  EXPECT_FALSE(V::ParseVersion("1.x.0"));
  EXPECT_FALSE(V::ParseVersion("1.2.3.4.5"));
  // A missing part sorts before a zero, so 1.7 is less than 1.7.0. Parts compare as numbers, so 9
  // comes before 10, where plain text would put 1.10.0 first.
  EXPECT_LT(*V::ParseVersion("1.7"), *V::ParseVersion("1.7.0"));
  EXPECT_LT(*V::ParseVersion("1.9.0"), *V::ParseVersion("1.10.0"));
  EXPECT_EQ(*V::ParseVersion("1.7.0"), *V::ParseVersion("1.7.0"));
}

// ---- A/B assignment: the draws are taken from a copy of the engine's random source.

struct AbFixture : ConfigFixture {
  // The two draws SetABVariant will make.
  std::pair<int, int> NextDraws() {
    // Drawing from a copy leaves the engine's own sequence where it was. The range and the order
    // of the two calls must match the draws they predict: test first, option second.
    engine::Random copy = e.random();
    const int first = copy.Range(0, 100);
    const int second = copy.Range(0, 100);
    return {first, second};
  }
  void StartOnline(const std::string& ab) {
    // With no first version stored yet, 1.7.0 becomes the one that the tests' first_version limits
    // are compared with.
    e.application().version = "1.7.0";
    service->values = {{"config_ab", ab}, {"config_trivia", R"({"type":"doc"})"}};
    Start();
    Frames(10);
  }
};

// For a first version of 1.7.0 both tests are open. A takes draws 0 to 29, B takes 30 to 49, and
// 50 and up belong to neither. B's option covers 60 of 100, so an option draw of 75 picks no name.
constexpr const char* kTwoTests = R"([
  {"id":"A","first_version":"1.0.0","percentUser":30,
   "options":[{"name":"a_left","weight":50,"data":{"config_trivia.type":"left"}},
              {"name":"a_right","weight":50,"data":{"config_trivia.type":"right"}}]},
  {"id":"B","first_version":"1.5.0","percentUser":20,
   "options":[{"name":"b_only","weight":60,"data":{"config_trivia.type":"b"}}]}
])";

TEST_F(AbFixture, DrawsFallIntoTheTestsAndOptionsByTheirShares) {
  for (std::uint64_t seed = 1; seed <= 80; ++seed) {
    // Clears the previous seed's assignment and first version, so that each pass is a new player
    // and draws again.
    e.settings().DeleteAll();
    e.random().Seed(seed);
    // The facade's fetch happens before the draws; take the draws just before the A/B step.
    auto fresh = std::make_shared<FakeRemoteConfigService>();
    service = fresh;
    e.application().version = "1.7.0";
    service->values = {{"config_ab", kTwoTests}};
    const auto [testDraw, optionDraw] = NextDraws();
    Start();
    Frames(10);
    // The default given here separates a key that was not written from one written as empty: a
    // player outside both shares still gets an empty ab_id stored.
    const std::string id = e.settings().GetString("ab_id", "<none>");
    const std::string name = e.settings().GetString("ab_name", "<none>");
    if (testDraw < 30) {
      EXPECT_EQ(id, "A");
      EXPECT_EQ(name, optionDraw < 50 ? "a_left" : "a_right");
    } else if (testDraw < 50) {
      EXPECT_EQ(id, "B");
      // The player can be in B without an option: test draw 40 with option draw 75 stores B and an
      // empty name.
      EXPECT_EQ(name, optionDraw < 60 ? "b_only" : "");
    } else {
      EXPECT_EQ(id, "");
      EXPECT_EQ(name, "");
    }
  }
}

TEST_F(AbFixture, AnIneligibleTestTakesNoSlotsButKeepsItsIndex) {
  // Test 0 needs a later first version; test 1 takes every slot and must be found by its own index.
  StartOnline(R"([
    {"id":"late","first_version":"2.0.0","percentUser":100,"options":[{"name":"x","weight":100}]},
    {"id":"mine","first_version":"1.0.0","percentUser":100,"options":[{"name":"y","weight":100,"data":{"config_trivia.type":"ab"}}]}
  ])");
  EXPECT_EQ(e.settings().GetString("ab_id"), "mine");
  EXPECT_EQ(e.settings().GetString("ab_name"), "y");
  EXPECT_EQ(config->GetConfigValueString("config_trivia", "type", "default", true), "ab");
}

TEST_F(AbFixture, NothingIsStoredWithoutAnEligibleTestOrWithABadVersion) {
  for (const char* ab : {R"([{"id":"late","first_version":"2.0.0","percentUser":100}])",
                         R"([{"id":"bad","first_version":"soon","percentUser":100}])", R"({"id":"x"})", "[]", "nonsense"}) {
    e.settings().DeleteAll();
    StartOnline(ab);
    // No key at all, in contrast to a draw outside the shares, which stores an empty one.
    EXPECT_FALSE(e.settings().HasKey("ab_id")) << ab;
  }
}

TEST_F(AbFixture, AClosedTestMovesThePlayerToItsWinner) {
  e.settings().SetString("ab_id", "T");
  e.settings().SetString("ab_name", "loser");
  // A percentUser of 0 marks the test as closed. The stored option loser then gives way to the one
  // of weight 100, and that option's data becomes the override.
  StartOnline(R"([{"id":"T","first_version":"1.0.0","percentUser":0,"options":[
      {"name":"loser","weight":0,"data":{"config_trivia.type":"old"}},
      {"name":"winner","weight":100,"data":{"config_trivia.type":"new"}}]}])");
  EXPECT_EQ(e.settings().GetString("ab_name"), "winner");
  EXPECT_EQ(config->GetConfigValueString("config_trivia", "type", "default", false), "new");
}

TEST_F(AbFixture, AnOpenTestReappliesThePlayersOverrides) {
  e.settings().SetString("ab_id", "T");
  e.settings().SetString("ab_name", "mine");
  // A share above 0 keeps the test open, so the stored choice stands. The two weights are equal,
  // so a fresh draw could give the other option.
  StartOnline(R"([{"id":"T","first_version":"1.0.0","percentUser":50,"options":[
      {"name":"mine","weight":50,"data":{"config_trivia.type":"mine"}},
      {"name":"other","weight":50,"data":{"config_trivia.type":"other"}}]}])");
  EXPECT_EQ(e.settings().GetString("ab_name"), "mine");
  EXPECT_EQ(config->GetConfigValueString("config_trivia", "type", "default", false), "mine");
}

TEST_F(AbFixture, MemberReadsGoThroughOverridesThenTheDocumentThenTheTopLevelKey) {
  StartOnline("[]");
  // No override: the document's member, cached as an override when asked.
  EXPECT_EQ(config->GetConfigValueString("config_trivia", "type", "default", true), "doc");
  EXPECT_EQ(config->ConfigValues().count("config_trivia.type"), 1u);
  // Absent member: the top-level key of that name, else the default.
  EXPECT_EQ(config->GetConfigValueString("config_trivia", "missing", "default", false), "default");
  // No member name: the key's whole text.
  EXPECT_EQ(config->GetConfigValueString("config_trivia", "", "default", false), R"({"type":"doc"})");
}

TEST_F(AbFixture, OfflineThereIsNoAssignment) {
  service->outcome = Outcome::Error;
  StartOnline(kTwoTests);
  EXPECT_FALSE(e.settings().HasKey("ab_id"));
  EXPECT_TRUE(config->ConfigValues().empty());
}

// ---- The local stand-in reads the launcher's document.

TEST(LocalRemoteConfig, ReadsTheDocumentAndFailsOfflineOrOnABrokenOne) {
  engine::Engine e;
  const std::string dir = ::testing::TempDir() + "/local_rc";
  engine::files::EnsureDirectory(dir);
  const std::string good = dir + "/good.json", broken = dir + "/broken.json";
  // An object member reads back as its compact JSON text, a string member as the bare text without
  // quotes.
  engine::files::WriteFileAtomic(good, R"({"config_game":{"iap_timeout":12},"config_att_version":"2"})");
  engine::files::WriteFileAtomic(broken, R"({"config_game": )");

  struct Case {
    std::string path;
    bool offline;
    bool reachable;
    bool expectOnline;
  };
  // One good case, then one fault at a time: switched offline, network unreachable, document cut
  // short, file absent.
  for (const Case& c : {Case{good, false, true, true}, Case{good, true, true, false}, Case{good, false, false, false},
                        Case{broken, false, true, false}, Case{dir + "/none.json", false, true, false}}) {
    e.network().SetReachable(c.reachable);
    std::optional<bool> online;
    GameConfigManager config([&](bool o) { online = o; },
                             std::make_shared<sdk::LocalRemoteConfigService>(c.path, c.offline), 5);
    e.RunFrames(10);
    ASSERT_TRUE(online.has_value()) << c.path;
    EXPECT_EQ(*online, c.expectOnline) << c.path;
    if (c.expectOnline) {
      EXPECT_EQ(config.GetValueString("config_game", ""), R"({"iap_timeout":12})");
      EXPECT_EQ(config.GetValueString("config_att_version", ""), "2");
    }
  }
}

}  // namespace

TEST_F(AbFixture, SharesBeyondAnIntStopAtItsEndsInsteadOfWrapping) {
  // 4294967346 read as an int would wrap to 50; saturated it takes every slot, and the running
  // start of the next test stays at the top instead of overflowing.
  StartOnline(R"([
    {"id":"big","first_version":"1.0.0","percentUser":4294967346,
     "options":[{"name":"all","weight":9223372036854775807},{"name":"never","weight":2147483647}]},
    {"id":"next","first_version":"1.0.0","percentUser":2147483647,"options":[{"name":"n","weight":100}]}
  ])");
  // The weights follow the same rule. 9223372036854775807 read as an int would wrap to -1; held at
  // the top it covers every option draw, and adding the weight of the option after it must not
  // overflow. No seed is set, so the result has to hold whatever is drawn.
  EXPECT_EQ(e.settings().GetString("ab_id"), "big");
  EXPECT_EQ(e.settings().GetString("ab_name"), "all");
}
