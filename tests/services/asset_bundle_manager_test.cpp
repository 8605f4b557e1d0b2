/*
 * Drives bundle downloading with a cloud service answered by hand and a real engine in a temporary
 * folder. The first tests call static helpers directly: version parsing, entry choice, path checks
 * and the bundle text format. The fixture tests publish a config, start a fetch and answer its
 * steps in order, sign-in first and transfer second, then compare the callback, the file on disk
 * and the "version" setting. The remaining tests cover scene bundles and the small file and
 * routine helpers.
 */
#include "services/asset_bundle_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/file_helper.h"
#include "core/routine_helper.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "support/error_line_guard.h"

namespace {

using Version = std::vector<int>;

TEST(AssetBundleVersions, CompareByNumericComponents) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  const Case cases[] = {
      {"1.2.3", "1.10", -1},  // dots deleted, 123 would pass 110
      {"1.1.0", "11.0", -1},  // and these two would be equal
      {"1.2", "1.2.0", 0},    {"2", "1.99.99", 1}, {"", "0", 0}, {"1.0.0", "1.0.0", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    const auto a = AssetBundleManager::TryParseVersion(c.a);
    const auto b = AssetBundleManager::TryParseVersion(c.b);
    // The empty text must parse as well: the row that pairs it with "0" needs a value on both
    // sides before missing components can count as zero.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(AssetBundleManager::CompareVersions(*a, *b), c.expected);
  }
  // Empty components, letters, a sign and a number too large for a 32-bit int must give no value
  // at all, not the part that could be read.
  for (const char* bad : {"1..2", "1.x", "-1", ".1", "1.", "99999999999"})
    EXPECT_FALSE(AssetBundleManager::TryParseVersion(bad)) << bad;
}

TEST(AssetBundleVersions, EntryChoice) {
  auto entry = [](const char* from, int version) {
    return AssetBundleManager::RemoteData{from, version, std::string("/v") + std::to_string(version)};
  };
  const std::vector<AssetBundleManager::RemoteData> list = {entry("100", 1), entry("110", 2), entry("120", 3)};
  struct Case {
    int app;
    int chosen;  // the chosen entry's version, 0 for none
  };
  // Between two entries the lower one applies, so 115 falls to the entry from 110 and gives 2.
  // Below the first entry (95) or above the last (125) nothing is chosen.
  for (const Case c : {Case{110, 2}, Case{115, 2}, Case{95, 0}, Case{125, 0}, Case{100, 1}}) {
    SCOPED_TRACE(c.app);
    const auto chosen = AssetBundleManager::GetTargetRemoteVersion({c.app}, list);
    EXPECT_EQ(chosen ? chosen->ConfigVersion : 0, c.chosen);
  }
  // The first equal entry wins; a dotted app version sorts among dotted entries by component.
  const std::vector<AssetBundleManager::RemoteData> twins = {entry("1.2", 4), entry("1.2", 5), entry("1.10", 6)};
  EXPECT_EQ(AssetBundleManager::GetTargetRemoteVersion({1, 2}, twins)->ConfigVersion, 4);
  // By component 9 lies between 2 and 10, so {1, 9} stays below "1.10". It matches no entry
  // exactly, and of the two equal lower entries the later one, version 5, applies.
  EXPECT_EQ(AssetBundleManager::GetTargetRemoteVersion({1, 9}, twins)->ConfigVersion, 5);
}

TEST(AssetBundleVersions, StoragePathsStayInsideTheBundleFolder) {
  EXPECT_EQ(AssetBundleManager::NormalizeStoragePath("  /Configs/V2.Bundle "), "/configs/v2.bundle");
  // Such paths are refused, not repaired. The path is kept under the data folder's Bundles, so a
  // single accepted ".." would let a download land outside it.
  for (const char* bad : {"/../game-save.json", "/configs/../../x", "configs/v2", "/", "//x", "/a//b", "/a/./b",
                          "/a\\b", "/c:/x", "/a/.."})
    EXPECT_FALSE(AssetBundleManager::NormalizeStoragePath(bad)) << bad;
}

TEST(AssetBundleFormat, ReadsEntriesAndRefusesWhatIsNotABundle) {
  std::string error;
  // An entry may be an object or a ready text: the object is served as its compact dump, the
  // string as its content without the JSON quotes.
  auto bundle = AssetBundle::Parse(R"({"bundle":1,"entries":{"Equipment":{"a":1},"Trivia":"[1]"}})", error);
  ASSERT_TRUE(bundle) << error;
  EXPECT_EQ(bundle->LoadText("Equipment"), R"({"a":1})");
  EXPECT_EQ(bundle->LoadText("Trivia"), "[1]");
  EXPECT_EQ(AssetBundle::Parse(bundle->Serialize(), error)->LoadText("Trivia"), "[1]");
  for (const char* bad : {"", "[]", R"({"entries":{}})", R"({"bundle":2,"entries":{}})", R"({"bundle":1})",
                          R"({"bundle":1,"entries":{"../save":"x"}})", R"({"bundle":1,"entries":{"a/b":"x"}})",
                          R"({"bundle":1,"entries":{"":"x"}})"})
    EXPECT_FALSE(AssetBundle::Parse(bad, error)) << bad;
}

// Cloud storage whose answers the test gives by hand.
struct HandCloud : sdk::CloudStorageService {
  // The callbacks are only stored, so the test decides when and whether a step ends. An empty one
  // means that the step has not been requested yet.
  std::function<void(bool)> signIn;
  std::function<void(bool, std::string)> transfer;
  int signIns = 0;
  void CheckAndFixDependencies(std::function<void(sdk::DependencyStatus)> done) override {
    // Answered inside the call, so a fetch reaches the sign-in without a frame and the tests can
    // use signIn right after Fetch().
    done(sdk::DependencyStatus::Available);
  }
  void SignInAnonymously(std::function<void(bool)> done) override {
    ++signIns;
    signIn = std::move(done);
  }
  void Download(const std::string&, std::int64_t, std::function<void(double, double)>,
                std::function<void(bool, std::string)> done) override {
    transfer = std::move(done);
  }
};

struct AssetBundleFetch : ::testing::Test {
  std::string dir = ::testing::TempDir() + "/asset_bundle_fetch_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::unique_ptr<engine::Engine> engine;
  std::shared_ptr<HandCloud> cloud = std::make_shared<HandCloud>();
  AssetBundleManager* manager = nullptr;
  std::string configGame;
  // Kept beside the count in answers, because a second callback with equal values would not show
  // here.
  std::optional<std::pair<bool, std::string>> answer;
  int answers = 0;

  void SetUp() override {
    std::filesystem::remove_all(dir);
    engine::files::EnsureDirectory(dir);
    engine = std::make_unique<engine::Engine>(engine::EngineOptions{.dataDir = dir});
    // This flag is static and outlives the manager, so TearDown has to clear it for the tests that
    // follow.
    AssetBundleManager::IsFirebaseInit = true;
    manager = engine::GameObject::Create("AssetBundleManager")->AddComponent<AssetBundleManager>();
    manager->SetCloudStorage(cloud);
    manager->configValue = [this](const std::string& key) { return key == "config_game" ? configGame : ""; };
    Publish("/configs/v2.bundle", 2);
  }
  void TearDown() override {
    engine.reset();
    AssetBundleManager::IsFirebaseInit = false;
    std::filesystem::remove_all(dir);
  }
  void Publish(const std::string& url, int version) {
    // The extra braces make the value of "data_version" an array holding one object; without them
    // it would be the object itself and not a list of entries.
    configGame = nlohmann::json{{"data_version", {{{"from_app_version", "1.0.0"}, {"version", version}, {"url", url}}}}}
                     .dump();
  }
  void Fetch() {
    manager->FetchDataConfigsFromServerIfNeeded([this](bool ok, std::string path) {
      answer = {ok, path};
      ++answers;
    });
  }
  void Frames(int n) { engine->RunFrames(n); }
  std::string Local() const { return dir + "/Bundles/configs/v2.bundle"; }
  static std::string Bundle(const std::string& text) { return AssetBundle({{"Equipment", text}}).Serialize(); }
};

TEST_F(AssetBundleFetch, AFailedTransferKeepsTheGoodFileAndTheRecordedVersion) {
  engine::files::EnsureDirectory(dir + "/Bundles/configs");
  engine::files::WriteFileAtomic(Local(), Bundle("old"));
  engine->settings().SetInt("version", 1);
  Fetch();
  ASSERT_TRUE(cloud->signIn);
  cloud->signIn(true);
  ASSERT_TRUE(cloud->transfer);
  // The file and the recorded version 1 must both survive. If 2 were recorded here, the next fetch
  // would take the old file for the new one and skip the download.
  cloud->transfer(false, "");
  EXPECT_EQ(answer, std::make_pair(false, std::string()));
  EXPECT_EQ(engine->settings().GetInt("version", 0), 1);
  EXPECT_EQ(engine::files::ReadFile(Local()), Bundle("old"));

  // The next try brings the bundle: recorded, replaced, and its path handed over.
  Fetch();
  cloud->signIn(true);
  cloud->transfer(true, Bundle("new"));
  EXPECT_EQ(answer, std::make_pair(true, Local()));
  EXPECT_EQ(engine->settings().GetInt("version", 0), 2);
  EXPECT_EQ(manager->GetConfigsAssetBundle(Local())->LoadText("Equipment"), "new");
  EXPECT_EQ(answers, 2);
}

TEST_F(AssetBundleFetch, AWriteThatFailsIsAFailureAndRecordsNothing) {
  ExpectErrorLines expected{"[Files] Cannot replace"};
  // A folder where the file should go: the write cannot replace it.
  engine::files::EnsureDirectory(Local());
  Fetch();
  cloud->signIn(true);
  cloud->transfer(true, Bundle("new"));
  EXPECT_EQ(answer, std::make_pair(false, std::string()));
  // The transfer itself went well, yet no version is recorded: that step depends on the file
  // having been written.
  EXPECT_EQ(engine->settings().GetInt("version", 0), 0);
}

TEST_F(AssetBundleFetch, ALinkLeavingTheBundleFolderTouchesNoFile) {
  engine::files::WriteFileAtomic(dir + "/game-save.json", "{}");
  // Joined to the Bundles folder, this link would lead to the save file written above.
  Publish("/../game-save.json", 2);
  engine::LogCapture log;
  Fetch();
  EXPECT_EQ(answer, std::make_pair(false, std::string()));
  EXPECT_EQ(cloud->signIns, 0);
  EXPECT_TRUE(log.Contains("not a plain storage path"));
  EXPECT_EQ(engine::files::ReadFile(dir + "/game-save.json"), "{}");
}

TEST_F(AssetBundleFetch, EveryWaitIsBoundedAndALateAnswerIsDropped) {
  manager->signInLimitSeconds = 1;
  manager->transferLimitSeconds = 2;
  Fetch();
  engine->RunFor(1.1);
  EXPECT_EQ(answer, std::make_pair(false, std::string()));
  cloud->signIn(true);  // too late: no transfer starts
  EXPECT_FALSE(cloud->transfer);

  Fetch();
  cloud->signIn(true);
  engine->RunFor(1.5);  // past the sign-in's limit, inside the transfer's
  EXPECT_EQ(answers, 1);
  // 1.5 + 0.6 = 2.1 s after the transfer began, just past its own limit of 2 s.
  engine->RunFor(0.6);
  EXPECT_EQ(answers, 2);
  // The content is good, but the fetch has already been answered as failed. Taking it now would
  // call back twice and record a version the caller was told it did not get.
  cloud->transfer(true, Bundle("late"));
  EXPECT_EQ(answers, 2);
  EXPECT_FALSE(engine::files::Exists(Local()));
  EXPECT_EQ(engine->settings().GetInt("version", 0), 0);
}

TEST_F(AssetBundleFetch, NoApplicableEntryOrAnOlderVersionDownloadsNothing) {
  engine->settings().SetInt("version", 2);
  Fetch();
  EXPECT_EQ(answer, std::make_pair(true, Local()));
  configGame = "";
  Fetch();
  // Having no entry to apply is a success with an empty path; a failure also has an empty path, so
  // only the flag tells them apart.
  EXPECT_EQ(answer, std::make_pair(true, std::string()));
  EXPECT_EQ(cloud->signIns, 0);
}

TEST_F(AssetBundleFetch, SceneBundlesOpenTheirOwnMapAndTheNextMapFollowsTheLoadedOne) {
  auto write = [&](const std::string& map, const std::vector<std::string>& scenes) {
    std::map<std::string, std::string, std::less<>> docs;
    for (const auto& scene : scenes) docs[scene] = "{}";
    engine::files::EnsureDirectory(dir + "/Bundles/scene_new_2");
    engine::files::WriteFileAtomic(dir + "/Bundles" + AssetBundleManager::ScenePath(map), AssetBundle(docs).Serialize());
  };
  // "Intro" sorts before "Room_C2", so opening simply the first entry would give the wrong scene.
  write("C2", {"Intro", "Room_C2"});
  write("C3", {"Room_C3"});
  std::vector<std::string> opened;
  manager->OpenScene("c2", true, [&](const std::string& s) { opened.push_back(s); }, nullptr);
  manager->OpenScene("C3", true, [&](const std::string& s) { opened.push_back(s); }, nullptr);
  EXPECT_EQ(opened, (std::vector<std::string>{"Room_C2", "Room_C3"}));

  std::vector<std::string> asked;
  int fails = 0;
  // The whole number is raised, so "C9" leads to "C10", while "Room" has no number and goes to the
  // fail callback.
  for (const char* loaded : {"C9", "Room"}) {
    manager->loadedMapName = [loaded] { return std::string(loaded); };
    manager->CheckAndAutoDownload(nullptr, [&] { ++fails; });
  }
  EXPECT_EQ(fails, 1);  // "Room" is no map number
  EXPECT_EQ(cloud->signIns, 1);  // "C10" is being downloaded
  // A second download while one runs is refused to its requester at once.
  manager->DownloadScene_Firebase("C4", true, nullptr, [&] { ++fails; });
  EXPECT_EQ(fails, 1);  // the transfer has not started yet: the sign-in is pending
  // From here a transfer is running, which is why the same request for "C4" fails only after this
  // line.
  cloud->signIn(true);
  manager->DownloadScene_Firebase("C4", true, nullptr, [&] { ++fails; });
  EXPECT_EQ(fails, 2);
}

TEST(FileAndRoutineHelpers, PathsFoldersAndScaledDelays) {
  const std::string dir = ::testing::TempDir() + "/file_helper";
  std::filesystem::remove_all(dir);
  engine::Engine e(engine::EngineOptions{.dataDir = dir});
  EXPECT_EQ(FileHelper::GetWritablePath(""), dir + "/");
  EXPECT_EQ(FileHelper::SaveFile("x", "a/b/c.txt", false), dir + "/a/b/c.txt");
  EXPECT_FALSE(FileHelper::SaveFile("x", "", false));
  FileHelper::DeleteFile("a/b/c.txt", false);
  EXPECT_FALSE(engine::files::Exists(dir + "/a/b/c.txt"));

  auto* host = engine::GameObject::Create("Host")->AddComponent<engine::Component>();
  int calls = 0;
  // The routine's delay counts scaled time: at scale 0, two seconds of frames add nothing to its 1
  // s.
  e.time().timeScale = 0;
  host->StartRoutine(RoutineHelper::DoSomeThing(1, [&] { ++calls; }));
  e.RunFor(2);
  EXPECT_EQ(calls, 0);
  e.time().timeScale = 1;
  e.RunFor(1.1);
  EXPECT_EQ(calls, 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
