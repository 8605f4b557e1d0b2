// The driver process is killed (SIGKILL) at random moments of a diamond-pack purchase, again and
// again on one data folder; afterwards every purchase the store charged is granted exactly once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <optional>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "engine/files.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct StoreKillTest : ::testing::Test {
  void SetUp() override {
    dir = ::testing::TempDir() + "/store_kill";
    fs::remove_all(dir);
    fs::create_directories(dir + "/data");
    engine::files::WriteFileAtomic(dir + "/remote.json", "{}");
    engine::files::WriteFileAtomic(dir + "/buy.txt", "wait 6\nstore buy IAP_COIN_PACK_1\nwait 3\n");
    engine::files::WriteFileAtomic(dir + "/settle.txt", "wait 8\n");
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);  // kept to be looked at
  }

  // Runs the driver on a script; kills it after `killAfter` unless it ended before. True when it was killed.
  bool RunDriver(const std::string& script, std::optional<Clock::duration> killAfter) {
    const pid_t pid = fork();
    if (pid == 0) {
      const int devnull = ::open("/dev/null", O_WRONLY);
      const int log = ::open((dir + "/driver.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      dup2(devnull, 1);
      dup2(log, 2);
      const std::string data = "--data-dir=" + dir + "/data", remote = "--remote-config=" + dir + "/remote.json";
      execl(CAVOLTA_BINARY, CAVOLTA_BINARY, data.c_str(), remote.c_str(), "run", script.c_str(), nullptr);
      _exit(127);
    }
    const auto start = Clock::now();
    int status = 0;
    while (true) {
      if (waitpid(pid, &status, WNOHANG) == pid) return false;
      if (killAfter && Clock::now() - start >= *killAfter) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return true;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  nlohmann::json Read(const std::string& file) {
    const auto text = engine::files::ReadFile(dir + "/data/" + file);
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  }

  std::string dir;
};

TEST_F(StoreKillTest, EveryPurchaseChargedIsGrantedExactlyOnceWhateverMomentTheGameIsKilled) {
  const auto t0 = Clock::now();
  ASSERT_FALSE(RunDriver(dir + "/buy.txt", std::nullopt));
  // Kill moments fall anywhere in a whole run: start-up, the purchase, the grant, the save.
  auto bound = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0);
  std::mt19937 random(20261227);
  int killed = 0;
  for (int attempt = 0; killed < 200 && attempt < 400; ++attempt) {
    const auto started = Clock::now();
    const std::chrono::microseconds moment(std::uniform_int_distribution<long long>(0, bound.count())(random));
    if (RunDriver(dir + "/buy.txt", moment))
      ++killed;
    else  // the run ended first: the next moments fall inside a run's length
      bound = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
  }
  ASSERT_EQ(killed, 200);
  ASSERT_FALSE(RunDriver(dir + "/settle.txt", std::nullopt));  // a last start delivers what was left

  const nlohmann::json store = Read("store-receipts.json");
  const nlohmann::json save = Read("game-save.json");
  ASSERT_TRUE(store.is_object());
  ASSERT_TRUE(save.is_object());
  std::map<std::string, int> grants;
  for (const auto& p : save["Purchasings"])
    if (p.value("PackID", "") == "IAP_COIN_PACK_1") ++grants[p.value("Receipt", "")];
  int charged = 0;
  for (const auto& t : store["transactions"]) {
    ASSERT_EQ(t.value("state", ""), "finished") << t.dump();
    ++charged;
    EXPECT_EQ(grants[t.value("id", "")], 1) << t.dump();
  }
  EXPECT_EQ(static_cast<int>(grants.size()), charged);
  ASSERT_GT(charged, 0);
  // 500 diamonds a pack, doubled once for its first purchase.
  EXPECT_EQ(save["Users"][0].value("Gem", 0), 500 * (charged + 1));
}

}  // namespace
