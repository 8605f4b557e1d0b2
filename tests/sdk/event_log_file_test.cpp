// The local services' events file: buffered writes, rotation, and files that are broken or
// cannot be written.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/files.h"
#include "engine/log.h"
#include "sdk/event_log_file.h"

namespace {

namespace fs = std::filesystem;

class EventLogFileTest : public ::testing::Test {
 protected:
  EventLogFileTest() : dir_(fs::temp_directory_path() / ("i15_eventlog_" + std::to_string(::getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    previous_ = engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { lines_.emplace_back(line); });
  }
  ~EventLogFileTest() override {
    engine::Log::SetSink(previous_);
    fs::remove_all(dir_);
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  // Our own lines; the file helpers log their failures too.
  std::size_t AnalyticsLines() const {
    std::size_t n = 0;
    for (const auto& l : lines_) n += l.find("[Analytics]") != std::string::npos;
    return n;
  }
  std::string Read(const std::string& path) const { return engine::files::ReadFile(path).value_or("<none>"); }

  fs::path dir_;
  engine::Log::Sink previous_;
  std::vector<std::string> lines_;
};

constexpr std::int64_t kSecond = 1000000;

TEST_F(EventLogFileTest, LinesWaitForTheFlushAndRotateAtTheSize) {
  const std::string path = Path("events.jsonl");
  {
    sdk::EventLogFile file(path, {.rotateBytes = 64, .flushSeconds = 3, .maxPendingBytes = 1024});
    file.Append(R"({"n":1})", 0);
    file.Append(R"({"n":2})", 1 * kSecond);
    EXPECT_FALSE(engine::files::Exists(path));  // not once per line
    file.Append(R"({"n":3})", 3 * kSecond);
    EXPECT_EQ(Read(path), "{\"n\":1}\n{\"n\":2}\n{\"n\":3}\n");
    for (int i = 4; i < 12; ++i) file.Append("{\"n\":" + std::to_string(i) + "}", 4 * kSecond);
    EXPECT_TRUE(file.Flush());
  }
  // The previous file is kept once; each is within its bound.
  EXPECT_TRUE(engine::files::Exists(path + ".1"));
  EXPECT_LE(Read(path).size(), 64u + 9u);
  {
    sdk::EventLogFile again(path);  // a later run goes on after the lines already there
    again.Append(R"({"n":99})", 0);
  }
  EXPECT_NE(Read(path).find("{\"n\":11}\n{\"n\":99}\n"), std::string::npos);
}

TEST_F(EventLogFileTest, ABrokenFileIsKeptAsideAndAnUnwritableOneCostsOneLogLine) {
  const std::string path = Path("broken.jsonl");
  ASSERT_TRUE(engine::files::WriteFileAtomic(path, "{\"n\":1}\n\x01garbage"));
  {
    sdk::EventLogFile file(path);
    file.Append(R"({"n":2})", 0);
  }
  EXPECT_EQ(Read(path), "{\"n\":2}\n");
  EXPECT_EQ(AnalyticsLines(), 1u);

  // A folder where the file should be: nothing can be written, the lines wait, bounded.
  const std::string blocked = Path("blocked.jsonl");
  fs::create_directories(blocked);
  lines_.clear();
  sdk::EventLogFile file(blocked, {.rotateBytes = 1024, .flushSeconds = 0, .maxPendingBytes = 32});
  for (int i = 0; i < 10; ++i) file.Append("{\"n\":" + std::to_string(i) + "}", i * kSecond);
  EXPECT_FALSE(file.Flush());
  EXPECT_LE(file.pendingBytes(), 32u);
  EXPECT_GT(file.droppedLines(), 0u);
  EXPECT_EQ(AnalyticsLines(), 1u);  // the first failed write only
}

TEST_F(EventLogFileTest, WritesAddOnlyTheWaitingLinesAndNeverFollowAPlantedLink) {
  const std::string path = Path("appended.jsonl");
  ASSERT_TRUE(engine::files::WriteFileAtomic(path, "{\"n\":1}\n"));
  const auto mode = fs::status(path).permissions();
  {
    sdk::EventLogFile file(path, {.rotateBytes = 1024, .flushSeconds = 0, .maxPendingBytes = 1024});
    file.Append(R"({"n":2})", 0);
    file.Append(R"({"n":3})", kSecond);
  }
  EXPECT_EQ(Read(path), "{\"n\":1}\n{\"n\":2}\n{\"n\":3}\n");
  EXPECT_EQ(fs::status(path).permissions(), mode);
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::group_all, fs::perms::none);

  // A link planted where the log goes: the file it points at is left alone and the lines wait.
  const std::string other = Path("other.txt");
  ASSERT_TRUE(engine::files::WriteFileAtomic(other, "{\"keep\":1}\n"));
  const std::string planted = Path("planted.jsonl");
  fs::create_symlink(other, planted);
  sdk::EventLogFile file(planted, {.rotateBytes = 1024, .flushSeconds = 0, .maxPendingBytes = 1024});
  file.Append(R"({"n":4})", 0);
  EXPECT_FALSE(file.Flush());
  EXPECT_EQ(Read(other), "{\"keep\":1}\n");
  EXPECT_GT(file.pendingBytes(), 0u);
}

}  // namespace
