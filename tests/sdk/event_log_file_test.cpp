// The local services' events file: buffered writes, rotation, and files that are broken or
// cannot be written.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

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

TEST_F(EventLogFileTest, NoWriteComesBeforeTheEarliestFlushTimeItTells) {
  constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kAtOnce = std::numeric_limits<std::int64_t>::min();
  struct Case {
    const char* name;
    double flushSeconds;
    std::int64_t lineAt;
    std::int64_t told;  // what the file tells after its one line
  };
  const Case cases[] = {
      {"a pause of seconds", 3, 1'800'000'000'000'000, 1'800'000'003'000'000},
      {"a pause of a part of a microsecond", 2.5e-6, 5000, 5002},
      {"a pause too long to tell", 1e300, 0, kAtOnce},
      {"no pause: written at the append", 0, 7, kNever},
      {"a pause that is not a number: written at the append", std::nan(""), 7, kNever},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto fresh = [&] {
      auto file = std::make_unique<sdk::EventLogFile>("", sdk::EventLogFile::Options{.flushSeconds = c.flushSeconds});
      EXPECT_EQ(file->EarliestFlushMicros(), kNever);  // nothing waits
      const std::uint64_t appends = sdk::EventLogFile::Appends();
      file->Append(R"({"n":1})", c.lineAt);
      EXPECT_EQ(sdk::EventLogFile::Appends(), appends + 1);
      return file;
    };
    const std::int64_t told = fresh()->EarliestFlushMicros();
    EXPECT_EQ(told, c.told);
    if (told == kNever || told == kAtOnce) continue;
    for (std::int64_t now = told - 3; now <= told + 3; ++now) {
      auto file = fresh();
      file->FlushIfDue(now);
      const bool written = file->pendingBytes() == 0;
      // Not before the time told, and at most a microsecond after it.
      if (now < told) {
        EXPECT_FALSE(written) << now - told;
      } else if (now > told) {
        EXPECT_TRUE(written) << now - told;
      }
    }
  }

  // A file that cannot be written tries again a pause after each try, and at once at the size.
  const std::string taken = Path("a-folder.jsonl");
  fs::create_directories(taken);
  sdk::EventLogFile failing(taken, {.rotateBytes = 64, .flushSeconds = 3, .maxPendingBytes = 1024});
  failing.Append(R"({"n":1})", 0);
  failing.FlushIfDue(3 * kSecond);
  EXPECT_EQ(failing.EarliestFlushMicros(), 6 * kSecond);
  for (int i = 0; i < 8; ++i) failing.Append(R"({"n":2})", 4 * kSecond);
  ASSERT_GE(failing.pendingBytes(), 64u);
  EXPECT_EQ(failing.EarliestFlushMicros(), kAtOnce);
}

}  // namespace
