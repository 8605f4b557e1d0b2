// The settings store on disk, and resource paths that must stay inside the resource root.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/json_parse.h"
#include "engine/log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Settings and resources are tested against real files in a temporary directory that is emptied at
// the start and removed at the end. A restart is played by ending one engine and building another
// on the same directory, so what the second one reads must have come from disk. Damaged settings
// files are written before an engine opens them, and the directory listing then shows what was
// kept aside or backed up. Between these, the JSON parser is checked alone for its depth limit and
// for the order in which it hands over members.
class TempDir {
 public:
  // Has to run inside a test, since current_test_info() is null outside one. The test's name in
  // the path keeps tests apart.
  explicit TempDir(const std::string& tag) {
    path_ = fs::temp_directory_path() /
            ("cavolta_" + tag + "_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted earlier run may have left under the same name.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(path_)) out.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, and the tests compare whole lists or rely on
    // positions.
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  fs::path path_;
};

EngineOptions InDir(const TempDir& dir) {
  EngineOptions o;
  o.dataDir = dir.str();
  return o;
}

TEST(SettingsStoreTest, SurvivesARestartAndIsWrittenWhole) {
  // Declared before the engines so that it is destroyed after them, and the directory outlasts
  // their use of it.
  TempDir dir("settings");
  {
    // The inner scope ends this engine before the next one opens the same directory.
    Engine e(InDir(dir));
    e.settings().SetInt("GameManager_iap_timeout", 30);
    e.settings().SetFloat("volume", 0.25f);
    e.settings().SetString("TroasCache", "{\"a\":1}");
    e.settings().SetInt("gone", 1);
    e.settings().DeleteKey("gone");
    EXPECT_TRUE(e.settings().Save());
  }
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"settings.json"}));  // no temporary left behind
  Engine e(InDir(dir));
  EXPECT_EQ(e.settings().GetInt("GameManager_iap_timeout"), 30);
  EXPECT_FLOAT_EQ(e.settings().GetFloat("volume"), 0.25f);
  EXPECT_EQ(e.settings().GetString("TroasCache"), "{\"a\":1}");
  EXPECT_FALSE(e.settings().HasKey("gone"));
  // A key read as another type gives the fallback.
  EXPECT_EQ(e.settings().GetInt("volume", -7), -7);
}

TEST(SettingsStoreTest, PauseAndQuitSave) {
  TempDir dir("settings");
  {
    Engine e(InDir(dir));
    e.settings().SetInt("a", 1);
    e.SendApplicationPause(true);
    EXPECT_TRUE(files::Exists(e.settings().path()));
    // Set after the save on pause, so its value can reach the disk only through the quit.
    e.settings().SetInt("b", 2);
    e.SendApplicationQuit();
  }
  Engine e(InDir(dir));
  EXPECT_EQ(e.settings().GetInt("a"), 1);
  EXPECT_EQ(e.settings().GetInt("b"), 2);
}

TEST(SettingsStoreTest, UnreadableFileIsKeptAsideAndDefaultsUsed) {
  // The first text lacks its closing braces, the second has an entry that is not an object, and
  // the third declares type "i" but holds a text.
  const std::vector<std::pair<const char*, std::string>> cases{
      {"not json", "{\"a\": {\"t\": \"i\", \"v\": 1"},
      {"wrong shape", "{\"a\": 5}"},
      {"wrong value type", "{\"a\": {\"t\": \"i\", \"v\": \"x\"}}"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    TempDir dir("settings_bad");
    const std::string path = (dir.path() / "settings.json").string();
    ASSERT_TRUE(files::WriteFileAtomic(path, text));
    // Stands before the engine so that lines logged while it opens the file are caught.
    LogCapture capture;
    Engine e(InDir(dir));
    EXPECT_FALSE(e.settings().HasKey("a"));
    EXPECT_EQ(e.settings().GetInt("a", 9), 9);
    EXPECT_TRUE(capture.Contains("[Settings]"));
    e.settings().SetInt("a", 2);
    ASSERT_TRUE(e.settings().Save());
    // The bad file is still there, beside the new one.
    const auto names = dir.Names();
    ASSERT_EQ(names.size(), 2u);
    // In the sorted list the plain name precedes the longer names that begin with it.
    EXPECT_EQ(names[0], "settings.json");
    EXPECT_TRUE(names[1].starts_with("settings.json.bad-"));
    // The text set aside is unchanged, so nothing the player had is lost by the new save.
    EXPECT_EQ(files::ReadFile((dir.path() / names[1]).string()), text);
  }
}

TEST(SettingsStoreTest, AMalformedEntryIsSkippedAndTheRestKept) {
  TempDir dir("settings_entry");
  const std::string path = (dir.path() / "settings.json").string();
  // The b entries fail in different ways: null, 1e300 beyond a float, 5000000000 beyond a 32-bit
  // integer, a fraction under "i", a number under "s", an unknown type letter, no object at all,
  // and no type.
  ASSERT_TRUE(files::WriteFileAtomic(path, R"({
    "ab_id": {"t": "s", "v": "A"}, "first_version": {"t": "s", "v": "1.0.0"}, "lowFPS": {"t": "i", "v": 20},
    "volume": {"t": "f", "v": 0.5},
    "b1": {"t": "f", "v": null}, "b2": {"t": "f", "v": 1e300}, "b3": {"t": "i", "v": 5000000000},
    "b4": {"t": "i", "v": 1.5}, "b5": {"t": "s", "v": 3}, "b6": {"t": "q", "v": 1}, "b7": 5, "b8": {"v": 1}
  })"));
  {
    LogCapture capture;
    Engine e(InDir(dir));
    EXPECT_EQ(e.settings().GetString("ab_id"), "A");
    EXPECT_EQ(e.settings().GetString("first_version"), "1.0.0");
    EXPECT_EQ(e.settings().GetInt("lowFPS"), 20);
    EXPECT_FLOAT_EQ(e.settings().GetFloat("volume"), 0.5f);
    for (const char* bad : {"b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8"}) {
      EXPECT_FALSE(e.settings().HasKey(bad)) << bad;
      EXPECT_TRUE(capture.Contains(std::string("entry \"") + bad + "\" skipped")) << bad;
    }
    e.settings().SetFloat("nan", std::numeric_limits<float>::quiet_NaN());  // refused, so it never writes null
    EXPECT_FALSE(e.settings().HasKey("nan"));
    // Differs from the 20 in the damaged file, so reading 21 later proves that the new file is the
    // one in use.
    e.settings().SetInt("lowFPS", 21);
    ASSERT_TRUE(e.settings().Save());
  }
  // The damaged file is kept aside, not rotated over the backup; what was written reads back.
  const auto names = dir.Names();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "settings.json");
  EXPECT_TRUE(names[1].starts_with("settings.json.bad-"));
  Engine e(InDir(dir));
  EXPECT_EQ(e.settings().GetInt("lowFPS"), 21);
  EXPECT_EQ(e.settings().GetString("ab_id"), "A");
}

TEST(SettingsStoreTest, TheFirstSaveOfARunKeepsABackupThatServesWhenTheFileIsUnreadable) {
  TempDir dir("settings_backup");
  {
    Engine e(InDir(dir));
    e.settings().SetString("ab_id", "A");
    ASSERT_TRUE(e.settings().Save());
  }
  {
    // The first run found no file to back up. This run's first save does, so the backup holds the
    // state with ab_id but without "later".
    Engine e(InDir(dir));
    e.settings().SetInt("later", 1);
    ASSERT_TRUE(e.settings().Save());
  }
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"settings.json", "settings.json.bak"}));
  ASSERT_TRUE(files::WriteFileAtomic((dir.path() / "settings.json").string(), "{ broken"));
  LogCapture capture;
  Engine e(InDir(dir));
  EXPECT_EQ(e.settings().GetString("ab_id"), "A");
  // Absent because the backup was taken before this key was written.
  EXPECT_FALSE(e.settings().HasKey("later"));
  EXPECT_TRUE(capture.Contains("Restored the settings from the backup"));
  ASSERT_TRUE(e.settings().Save());
  EXPECT_TRUE(files::Exists((dir.path() / "settings.json").string()));
}

TEST(JsonParseTest, TextNestedDeeperThanTheLimitIsRefusedBeforeParsing) {
  // Gives depth opening brackets followed by as many closing ones: nested(2) is [[]].
  const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // The limit itself still parses and one more does not. An enclosing object counts as a level,
  // which is why those cases nest one less. Brackets inside a text do not count, however many
  // there are.
  const std::vector<std::pair<std::string, bool>> cases{
      {nested(MaxJsonDepth), true},
      {nested(MaxJsonDepth + 1), false},
      {nested(500'000), false},
      {"{\"a\": " + nested(MaxJsonDepth - 1) + "}", true},
      {"{\"a\": \"" + std::string(10'000, '[') + "\"}", true},  // brackets in a text
      {"{\"a\": \"\\\"[[[\"}", true},                            // an escaped quote keeps the text open
      {"not json", false},
  };
  for (const auto& [text, parses] : cases) {
    EXPECT_EQ(!ParseJson(text).is_discarded(), parses) << text.substr(0, 40);
    EXPECT_EQ(!ParseOrderedJson(text).is_discarded(), parses) << text.substr(0, 40);
  }
}

TEST(JsonParseTest, AnObjectsMembersAreHandedOverInTheirOrderAndAFaultStopsTheParse) {
  const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  struct Case {
    std::string text;
    bool parses;
    std::string members;  // name=value of each member handed over, in order
  };
  // Members are handed over as they are read, so a parse that fails later may already have
  // delivered some: "a=1" arrives although b is nested too deep. A repeated name is delivered
  // twice rather than merged.
  const std::vector<Case> cases{
      {R"({"a": 1, "b": {"c": [true, null]}, "a": "x"})", true, R"(a=1 b={"c":[true,null]} a="x" )"},
      {"{}", true, ""},
      {"{\"a\": " + nested(MaxJsonDepth - 1) + "}", true, "a=" + nested(MaxJsonDepth - 1) + " "},
      {"{\"a\": 1, \"b\": " + nested(MaxJsonDepth) + "}", false, "a=1 "},
      {R"({"a": 1, "b": 2)", false, "a=1 b=2 "},  // breaks off before the object closes
      {R"({"a": 1} [])", false, "a=1 "},
      {"[1]", false, ""},
      {"7", false, ""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    std::string members;
    const bool parsed = ParseOrderedJsonMembers(c.text, [&](const std::string& name, nlohmann::ordered_json&& value) {
      // dump() writes compact JSON, so [true, null] comes back as [true,null] and texts keep their
      // quotes.
      members += name + "=" + value.dump() + " ";
      return true;
    });
    EXPECT_EQ(parsed, c.parses) << c.text.substr(0, 40);
    EXPECT_EQ(members, c.members) << c.text.substr(0, 40);
  }
  // The sink stops the parse by answering false.
  int handed = 0;
  EXPECT_FALSE(ParseOrderedJsonMembers(R"({"a": 1, "b": 2, "c": 3})", [&](const std::string& name, auto&&) {
    ++handed;
    return name != "b";
  }));
  // a is accepted and b is refused but still counted; c is not handed over.
  EXPECT_EQ(handed, 2);
}

TEST(SettingsStoreTest, NoDataDirKeepsSettingsInMemory) {
  Engine e;
  e.settings().SetInt("a", 1);
  // With no directory there is nothing to write, and saving still reports success.
  EXPECT_TRUE(e.settings().Save());
  EXPECT_TRUE(e.settings().path().empty());
  e.settings().DeleteAll();
  EXPECT_FALSE(e.settings().HasKey("a"));
}

class ResourcePathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root.path() / "res" / "Data");
    files::WriteFileAtomic((root.path() / "res" / "Data" / "C1_A.json").string(), "{\"ok\":1}");
    files::WriteFileAtomic((root.path() / "secret.txt").string(), "secret");
    // A neighbour whose name begins with "res": comparing paths as plain text prefixes would take
    // it for part of the root.
    fs::create_directories(root.path() / "res2");
    files::WriteFileAtomic((root.path() / "res2" / "x.txt").string(), "neighbour");
    // The two links sit inside the root but lead out of it, one to a file and one to the parent
    // directory.
    fs::create_symlink(root.path() / "secret.txt", root.path() / "res" / "Data" / "link.txt");
    fs::create_directory_symlink(root.path(), root.path() / "res" / "Up");
  }
  TempDir root{"resources"};
};

TEST_F(ResourcePathTest, LoadsInsideTheRootWithOrWithoutExtension) {
  // The root must work with and without a trailing slash.
  for (const std::string& dir : std::vector<std::string>{(root.path() / "res").string(), (root.path() / "res").string() + "/"}) {
    SCOPED_TRACE(dir);
    EngineOptions o;
    o.resourceDir = dir;
    Engine e(o);
    EXPECT_EQ(e.resources().LoadText("Data/C1_A"), "{\"ok\":1}");
    EXPECT_EQ(e.resources().LoadText("Data/C1_A.json"), "{\"ok\":1}");
    EXPECT_EQ(e.resources().LoadText("Data/Missing"), std::nullopt);
  }
}

TEST_F(ResourcePathTest, PathsThatLeaveTheRootAreRefused) {
  EngineOptions o;
  o.resourceDir = (root.path() / "res").string();
  Engine e(o);
  // "Up/secret.txt" and "Data/link.txt" contain no dots to catch, so refusing them takes resolving
  // the links. The others climb with either kind of slash, are absolute, or are empty.
  for (const std::string& path : std::vector<std::string>{"../secret.txt", "Data/../../secret.txt", "/etc/passwd",
                                 (root.path() / "secret.txt").string(), "Data/link.txt", "Up/secret.txt",
                                 "../res2/x.txt", "Data\\..\\..\\secret.txt", ""}) {
    SCOPED_TRACE(path);
    LogCapture capture;
    EXPECT_EQ(e.resources().LoadText(path), std::nullopt);
    EXPECT_EQ(e.resources().LoadSprite(path), std::nullopt);
  }
  // Refused even though it would resolve to "b" inside the root: a ".." part is enough.
  EXPECT_FALSE(Resources::IsSafePath("a/../b"));
  EXPECT_TRUE(Resources::IsSafePath("Prefabs/Icons/none"));
}

}  // namespace
