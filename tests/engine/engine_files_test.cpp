// The files of the data folder as a damaged disk, a kill or a planted object leaves them: what is
// not a regular file (or far too large) is not read, temporaries of a killed write are swept at
// the next start, a link among the game's own folders is found, and the typed reading of one
// entry of a kept file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/json_fields.h"
#include "engine/log.h"

namespace fs = std::filesystem;

namespace {

struct FilesTest : ::testing::Test {
  void SetUp() override {
    dir = fs::path(::testing::TempDir() + "/engine_files_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                   "_" + std::to_string(::getpid()))
              .lexically_normal()
              .string();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string dir;
};

// The id of a process that has ended: a writer that can no longer be writing.
pid_t EndedProcess() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return pid;
}

TEST_F(FilesTest, OnlyRegularFilesWithinTheBoundAreRead) {
  const std::string fifo = dir + "/game-save.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string zero = dir + "/settings.json";
  fs::create_symlink("/dev/zero", zero);
  const std::string big = dir + "/big.json";
  ASSERT_TRUE(engine::files::WriteFileAtomic(big, std::string(64, 'x')));
  const std::string sparse = dir + "/sparse.json";
  ASSERT_TRUE(engine::files::WriteFileAtomic(sparse, ""));
  fs::resize_file(sparse, engine::files::kMaxReadBytes + 1);

  engine::LogCapture log;
  EXPECT_FALSE(engine::files::ReadFile(fifo));  // at once: the open does not wait for a writer
  EXPECT_FALSE(engine::files::ReadFile(zero));
  EXPECT_FALSE(engine::files::ReadFile(dir));
  EXPECT_FALSE(engine::files::ReadFile(big, 63));
  EXPECT_FALSE(engine::files::ReadFile(sparse));
  EXPECT_EQ(engine::files::ReadFile(big, 64).value_or(""), std::string(64, 'x'));
  EXPECT_FALSE(engine::files::ReadFile(dir + "/missing.json"));
  EXPECT_TRUE(log.Contains("Refused to read " + fifo + ": not a regular file"));
  EXPECT_TRUE(log.Contains("Refused to read " + zero + ": not a regular file"));
  EXPECT_TRUE(log.Contains("Refused to read " + sparse));
  EXPECT_EQ(engine::files::ReadFile(sparse, std::numeric_limits<std::size_t>::max())->size(),
            engine::files::kMaxReadBytes + 1);
}

// What a killed write left behind goes when an engine next opens the folder; a file that only
// looks like one, a live writer's temporary and a link stay.
TEST_F(FilesTest, TemporariesOfAKilledWriteAreRemovedAtStart) {
  const pid_t ended = EndedProcess();
  fs::create_directories(dir + "/Bundles/configs");
  const auto name = [&](const std::string& base, pid_t pid) {
    return dir + "/" + base + ".tmp-" + std::to_string(pid) + "-3-9f0c2a";
  };
  const std::vector<std::string> stale{name("game-save.json", ended), name("settings.json", ended),
                                       name("Bundles/configs/v2.bundle", ended)};
  const std::vector<std::string> kept{name("store-receipts.json", ::getpid()), dir + "/notes.tmp-1-x-1",
                                      dir + "/game-save.json", dir + "/.tmp-" + std::to_string(ended) + "-1-a"};
  for (const auto& path : stale) ASSERT_TRUE(engine::files::WriteFileAtomic(path, "partial"));
  for (const auto& path : kept) ASSERT_TRUE(engine::files::WriteFileAtomic(path, "keep"));
  const std::string outside = dir + "-outside";
  fs::create_directories(outside);
  ASSERT_TRUE(engine::files::WriteFileAtomic(outside + "/x.tmp-" + std::to_string(ended) + "-3-9f0c2a", "not ours"));
  fs::create_directory_symlink(outside, dir + "/Linked");

  engine::LogCapture log;
  { engine::Engine engine(engine::EngineOptions{.dataDir = dir}); }
  for (const auto& path : stale) EXPECT_FALSE(fs::exists(path)) << path;
  for (const auto& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
  EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
  EXPECT_TRUE(log.Contains("Removed 3 temporary file(s) left by an interrupted write"));
  fs::remove_all(outside);
}

TEST_F(FilesTest, ALinkAmongTheGamesOwnFoldersIsFound) {
  fs::create_directories(dir + "/Bundles/configs");
  fs::create_directories(dir + "-elsewhere");
  fs::create_directory_symlink(dir + "-elsewhere", dir + "/Bundles/scenes");
  using engine::files::LinkBelow;
  EXPECT_EQ(LinkBelow(dir, dir + "/Bundles/configs"), "");
  EXPECT_EQ(LinkBelow(dir, dir + "/Bundles/configs/new/deeper"), "");  // not made yet
  EXPECT_EQ(LinkBelow(dir, dir + "/Bundles/scenes/a"), dir + "/Bundles/scenes");
  EXPECT_EQ(LinkBelow(dir, dir + "/Bundles/configs/../scenes"), dir + "/Bundles/scenes");
  EXPECT_EQ(LinkBelow(dir, "/tmp"), "");  // not under the folder: not its business
  fs::remove_all(dir + "/Bundles");
  fs::create_directory_symlink(dir + "-elsewhere", dir + "/Bundles");
  EXPECT_EQ(LinkBelow(dir, dir + "/Bundles/configs"), dir + "/Bundles");
  fs::remove_all(dir + "-elsewhere");
}

// One entry read member by member: a mistyped member refuses it and says which; a number beyond
// its range is held to it and named; an absent member keeps its value.
TEST(JsonFields, MistypedMembersRefuseTheEntryAndNumbersAreHeldToTheirRange) {
  struct Case {
    const char* entry;
    std::int64_t number;  // after reading "n" in [-10, 10]
    const char* error;
    const char* adjusted;
  };
  const Case cases[] = {
      {R"({"t": "a", "n": 3})", 3, "", ""},
      {R"({})", 7, "", ""},
      {R"({"t": 5})", 7, "\"t\" is not a text (number)", ""},
      {R"({"t": null})", 7, "\"t\" is not a text (null)", ""},
      {R"({"f": "yes"})", 7, "\"f\" is not true or false (string)", ""},
      {R"({"n": "3"})", 7, "\"n\" is not a number (string)", ""},
      {R"({"n": 1e300})", 10, "", "n"},
      {R"({"n": -1e300})", -10, "", "n"},
      {R"({"n": 18446744073709551615})", 10, "", "n"},
      {R"({"n": -9223372036854775808})", -10, "", "n"},
      {R"({"n": 2.5})", 2, "", "n"},
      {R"({"n": 4.0})", 4, "", ""},
      {R"([1])", 7, "the entry is not an object (array)", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const nlohmann::json entry = nlohmann::json::parse(c.entry);
    std::string text = "kept";
    bool flag = false;
    std::int64_t number = 7;
    engine::JsonFields f(entry);
    f.Text("t", text).Flag("f", flag).Integer("n", number, -10, 10);
    EXPECT_EQ(f.error(), c.error);
    EXPECT_EQ(f.adjusted(), c.adjusted);
    if (f.ok()) {
      EXPECT_EQ(number, c.number);
    }
  }
  int narrow = 0;
  const nlohmann::json wide = nlohmann::json::parse(R"({"n": 9223372036854775807})");
  engine::JsonFields(wide).Integer("n", narrow, 0, 65535);
  EXPECT_EQ(narrow, 65535);
}

}  // namespace
