/*
 * Runs the SaveManager on a temporary folder and checks which file a load takes and what a save
 * leaves on disk. Tests put game-save.json and its .bak there by hand or through SaveGame, then
 * usually call Reload, which destroys the manager and loads again so that the result comes from
 * disk and not from memory. Damaged files must end up under a ".bad-" name, which KeptAside
 * counts. The manager is a single shared instance living in the fixture's engine, so each test
 * destroys it before its folder goes away. The last test kills a forked child in the middle of
 * saving.
 */
#include "core/save_manager.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include <nlohmann/json.hpp>

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/save_file_format.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "support/error_line_guard.h"

namespace fs = std::filesystem;

namespace {

// Owns one folder and one engine for each test, with the engine's data folder set to that folder.
class SaveManagerTest : public ::testing::Test {
 protected:
  SaveManagerTest() : dir_(MakeDir()), engine_(Options(dir_)) { engine_.clock().Freeze(1'798'367'101'000'000); }
  ~SaveManagerTest() override {
    // Runs while engine_ is still alive, because members are destroyed only after this body. The
    // manager must also be gone before the folder is removed.
    if (SaveManager* m = SaveManager::InstanceOrNull()) engine::Destroy(&m->gameObject());
    // With an error code, remove_all reports a failure here instead of throwing out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  static std::string MakeDir() {
    // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the six
    // X in place.
    char tmpl[] = "/tmp/save_manager_test_XXXXXX";
    return mkdtemp(tmpl);
  }
  static engine::EngineOptions Options(const std::string& dir) {
    engine::EngineOptions o;
    o.dataDir = dir;
    return o;
  }
  std::string SavePath() const { return dir_ + "/game-save.json"; }
  std::string BackupPath() const { return SavePath() + ".bak"; }
  void WriteSave(const std::string& path, int progress) {
    GameState s;
    s.Progress = progress;
    ASSERT_TRUE(engine::files::WriteFileAtomic(path, SaveFileFormat::Write(s)));
  }
  // Files moved aside as unreadable.
  int KeptAside() const {
    // Counts by name, so files set aside earlier in the same test are included. A test that loops
    // has to compare with the count before.
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir_))
      n += entry.path().filename().string().find(".bad-") != std::string::npos ? 1 : 0;
    return n;
  }
  // A fresh read of the folder, as the next run would do.
  GameState* Reload() {
    // Without this, LoadGame would return the state already in memory and the files would not be
    // looked at again.
    if (SaveManager* m = SaveManager::InstanceOrNull()) engine::Destroy(&m->gameObject());
    return SaveManager::Instance()->LoadGame();
  }

  // Must stay declared before engine_: members are built in this order, and the engine's options
  // are made from the folder's name.
  std::string dir_;
  engine::Engine engine_;
};

TEST_F(SaveManagerTest, NoFileGivesANewStateWithTheDefaultWallet) {
  GameState* s = SaveManager::Instance()->LoadGame();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetMoney(), 100);
  EXPECT_EQ(s->Users.at(0).Name, "C1");
  EXPECT_EQ(engine::GameObject::Find("SaveManager"), &SaveManager::Instance()->gameObject());
}

// The first save finds nothing to keep. The second moves the file with progress 5 to the backup
// and puts 6 in its place.
TEST_F(SaveManagerTest, SavedStateLoadsBackAndThePreviousSaveBecomesTheBackup) {
  GameState* s = SaveManager::Instance()->LoadGame();
  s->Progress = 5;
  ASSERT_TRUE(SaveManager::Instance()->SaveGame());
  s->Progress = 6;
  ASSERT_TRUE(SaveManager::Instance()->SaveGame());
  // Read before Reload so that the text can be compared with the state loaded from it. Loading
  // must add or change nothing that shows in the file.
  const std::string saved = *engine::files::ReadFile(SavePath());
  EXPECT_EQ(saved.substr(0, 3), "{\n ");  // no byte-order mark
  EXPECT_EQ(SaveFileFormat::Read(*engine::files::ReadFile(BackupPath()))->Progress, 5);
  GameState* back = Reload();
  EXPECT_EQ(back->Progress, 6);
  EXPECT_EQ(SaveFileFormat::Write(*back), saved);
}

// Progress 5 is saved with no earlier file, 6 moves 5 to the backup, and 7 comes too soon to touch
// it. Without the interval, a quick run of saves would push the older state out of the backup at
// once.
TEST_F(SaveManagerTest, BackupIsRefreshedAtMostEveryIntervalDuringABurst) {
  SaveManager* m = SaveManager::Instance();
  GameState* s = m->LoadGame();
  const auto backupProgress = [&] { return SaveFileFormat::Read(*engine::files::ReadFile(BackupPath()))->Progress; };
  for (int progress : {5, 6, 7}) {
    s->Progress = progress;
    ASSERT_TRUE(m->SaveGame());
  }
  EXPECT_EQ(backupProgress(), 5);  // kept at the burst's second save
  // Moves engine time past the interval, so the next save may renew the backup, now with 7, the
  // last state of the burst.
  engine_.RunFor(SaveManager::BackupIntervalSeconds);
  s->Progress = 8;
  ASSERT_TRUE(m->SaveGame());
  EXPECT_EQ(backupProgress(), 7);
  EXPECT_EQ(Reload()->Progress, 8);
}

// Broken files of every kind: the previous save comes back and the broken file is kept.
TEST_F(SaveManagerTest, UnreadableSaveFallsBackToTheBackupAndIsKeptAside) {
  // Built and written in one expression so that the first broken file can be a real save cut in
  // half.
  const std::string saved = [&] {
    GameState s;
    s.Progress = 9;
    return SaveFileFormat::Write(s);
  }();
  for (const std::string& broken : {saved.substr(0, saved.size() / 2), std::string("garbage"), std::string(""),
                                   std::string("null")}) {
    SCOPED_TRACE(broken.substr(0, 20));
    WriteSave(BackupPath(), 7);
    ASSERT_TRUE(engine::files::WriteFileAtomic(SavePath(), broken));
    // Files from earlier passes stay in the folder, so each pass checks for one more and not for
    // exactly one.
    const int asideBefore = KeptAside();
    engine::LogCapture log;
    GameState* s = Reload();
    EXPECT_EQ(s->Progress, 7);
    EXPECT_EQ(KeptAside(), asideBefore + 1);
    EXPECT_TRUE(log.Contains("unreadable"));
    // The next save writes a good file and never over the broken one.
    s->Progress = 8;
    ASSERT_TRUE(SaveManager::Instance()->SaveGame());
    EXPECT_EQ(Reload()->Progress, 8);
    fs::remove(BackupPath());
  }
}

// This text is valid JSON, but Users is not a list. The backup is then taken whole: Progress is 7,
// although the save's own 9 could be read.
TEST_F(SaveManagerTest, ASaveFailingValidationIsKeptAsideAndNeverRotatedOverTheBackup) {
  WriteSave(BackupPath(), 7);
  ASSERT_TRUE(engine::files::WriteFileAtomic(SavePath(), R"({"Progress": 9, "Users": "x"})"));
  engine::LogCapture log;
  GameState* s = Reload();
  EXPECT_EQ(s->Progress, 7);
  EXPECT_EQ(KeptAside(), 1);
  EXPECT_TRUE(log.Contains("fails validation"));
  // The first save writes a new save beside the backup, which stays the good one.
  ASSERT_TRUE(SaveManager::Instance()->SaveGame());
  // The damaged file was moved away at load, so the first save has no previous file to turn into a
  // backup.
  EXPECT_EQ(SaveFileFormat::Read(*engine::files::ReadFile(BackupPath()))->Progress, 7);
}

// A save that reads but has members that cannot be (a text where diamonds go, an equipment level,
// a calendar date): each such member comes from a backup that reads cleanly, the rest of the save
// stays, and the damaged file is kept aside so the next save never rotates it over the backup.
TEST_F(SaveManagerTest, MembersThatCannotBeReadAreTakenFromACleanBackup) {
  GameState older;
  older.Init("1.0.0");
  older.Progress = 7;
  older.GetUserProperty()->Gem = 500;
  // The save gets item 7 in front of these two, so item 5 is at index 1 there and at index 0 here.
  // Repair by position would take item 2 and its level 2; the level 3 expected below shows that
  // entries are matched by item.
  older.EquipmentItems = {{5, 3, 0.2f, 0.1f}, {2, 2, 0.1f, 0.05f}};
  older.StartTimeDailyReward = DateTime(2026, 3, 1);
  older.DaysReceiveReward = {1, 2};
  ASSERT_TRUE(engine::files::WriteFileAtomic(BackupPath(), SaveFileFormat::Write(older)));
  GameState newer = older;
  newer.Progress = 9;
  newer.EquipmentItems.insert(newer.EquipmentItems.begin(), {7, 1, 0.3f, 0});
  auto doc = nlohmann::ordered_json::parse(SaveFileFormat::Write(newer));
  // Four members are given texts where a number, a date or a list belongs. The file still parses
  // and passes validation, so only the decoding notices.
  doc["Users"][0]["Gem"] = "";
  doc["EquipmentItems"][1]["CurrentLevel"] = "three";
  doc["StartTimeDailyReward"] = "the first of March";
  doc["DaysReceiveReward"] = "1,2";
  ASSERT_TRUE(engine::files::WriteFileAtomic(SavePath(), doc.dump(2)));

  engine::LogCapture log;
  GameState* s = Reload();
  EXPECT_EQ(s->Progress, 9);
  EXPECT_EQ(s->GetUserProperty()->Gem, 500);
  ASSERT_EQ(s->EquipmentItems.size(), 3u);
  EXPECT_EQ(s->GetEquipmentItem(5)->CurrentLevel, 3);
  // The backup does not know item 7, which was not damaged and must stay in the repaired list.
  EXPECT_EQ(s->GetEquipmentItem(7)->CurrentLevel, 1);
  EXPECT_EQ(s->StartTimeDailyReward, older.StartTimeDailyReward);
  EXPECT_EQ(s->DaysReceiveReward, older.DaysReceiveReward);
  // The path names the place in the damaged save, not in the backup.
  EXPECT_TRUE(log.Contains("Save member /Users/0/Gem was damaged; took the backup's value."));
  EXPECT_TRUE(log.Contains("Save member /EquipmentItems/1/CurrentLevel was damaged"));
  EXPECT_EQ(KeptAside(), 1);
  ASSERT_TRUE(SaveManager::Instance()->SaveGame());
  EXPECT_EQ(SaveFileFormat::Read(*engine::files::ReadFile(BackupPath()))->Progress, 7);
  EXPECT_EQ(SaveFileFormat::Read(*engine::files::ReadFile(SavePath()))->GetUserProperty()->Gem, 500);
}

// With no clean backup the members keep their defaults, and the damaged save is still kept aside
// rather than rotated over the backup.
TEST_F(SaveManagerTest, WithoutACleanBackupDamagedMembersKeepTheirDefaultsAndTheBackupStays) {
  GameState older;
  older.Init("1.0.0");
  older.Progress = 7;
  auto backup = nlohmann::ordered_json::parse(SaveFileFormat::Write(older));
  // Damages the same member in the backup, so it no longer counts as clean and cannot supply the
  // value.
  backup["Users"][0]["Gem"] = "x";
  ASSERT_TRUE(engine::files::WriteFileAtomic(BackupPath(), backup.dump(2)));
  GameState newer = older;
  newer.Progress = 9;
  auto doc = nlohmann::ordered_json::parse(SaveFileFormat::Write(newer));
  doc["Users"][0]["Gem"] = "";
  ASSERT_TRUE(engine::files::WriteFileAtomic(SavePath(), doc.dump(2)));
  GameState* s = Reload();
  EXPECT_EQ(s->Progress, 9);
  EXPECT_EQ(s->GetUserProperty()->Gem, 0);
  EXPECT_EQ(KeptAside(), 1);
  ASSERT_TRUE(SaveManager::Instance()->SaveGame());
  // Compares the text exactly: even a backup with a damaged member must not be written over by the
  // load or by the save after it.
  EXPECT_EQ(*engine::files::ReadFile(BackupPath()), backup.dump(2));
}

// Generator counts no upgrade can reach: held to their range at load, with a log line, so the
// rows' arithmetic (steps left = steps per level - upgrades) never overflows.
TEST_F(SaveManagerTest, GeneratorCountsOutOfRangeAreHeldAtLoad) {
  GameState saved;
  // The third value is the level and the fourth the upgrades. Subtracting the smallest int from a
  // positive count overflows, so those upgrades become 0 while level 3 stays. The largest int is
  // lowered to MaxLevel, and level -1 is raised to 0.
  saved.Tasks = {{"Power", "C1", 3, std::numeric_limits<int>::min()},
                 {"Weight", "C1", std::numeric_limits<int>::max(), 4},
                 {"Power", "C2", -1, 2}};
  ASSERT_TRUE(engine::files::WriteFileAtomic(SavePath(), SaveFileFormat::Write(saved)));
  engine::LogCapture log;
  GameState* s = Reload();
  EXPECT_EQ(s->GetTaskExp("C1", "Power"), 0);
  EXPECT_EQ(s->GetTaskLevel("C1", "Power"), 3);
  EXPECT_EQ(s->GetTaskLevel("C1", "Weight"), TaskProperty::MaxLevel);
  EXPECT_EQ(s->GetTaskLevel("C2", "Power"), 0);
  EXPECT_TRUE(log.Contains("Generator Power of C1: level 3 and upgrades -2147483648 held to 3 and 0."));
}

// The largest int is lowered by one at load, so a later step of plus one lands on the limit and
// does not overflow.
TEST_F(SaveManagerTest, ALevelOrMapAtTheTopOfIntKeepsRoomForTheNextOne) {
  GameState saved;
  saved.Progress = std::numeric_limits<int>::max();
  saved.Map = std::numeric_limits<int>::max();
  ASSERT_TRUE(engine::files::WriteFileAtomic(SavePath(), SaveFileFormat::Write(saved)));
  GameState* s = Reload();
  EXPECT_EQ(s->Progress, std::numeric_limits<int>::max() - 1);
  EXPECT_EQ(s->Map, std::numeric_limits<int>::max() - 1);
}

// With no usable backup, the load takes what it can from the save. Progress 9 is read although
// Users is damaged. The backup, which reads but lacks members a save needs, is passed over, so its
// 4 does not appear.
TEST_F(SaveManagerTest, WhenNeitherFilePassesWhatTheSaveStillHoldsIsKept) {
  ExpectErrorLines expected{"fails validation", "Kept the damaged save", "Kept the damaged backup"};
  ASSERT_TRUE(engine::files::WriteFileAtomic(SavePath(), R"({"Progress": 9, "Users": "x"})"));
  ASSERT_TRUE(engine::files::WriteFileAtomic(BackupPath(), R"({"Progress": 4})"));
  GameState* s = Reload();
  EXPECT_EQ(s->Progress, 9);
  EXPECT_EQ(KeptAside(), 2);  // neither damaged file is written over
}

// Text that does not parse gives nothing at all: Progress is the new state's 1, not the 4 that
// stands in the broken text. Compare the test above, where the text parses and its members are
// used.
TEST_F(SaveManagerTest, UnreadableSaveWithoutBackupGivesANewStateButKeepsTheFile) {
  ExpectErrorLines expected{"is unreadable", "Kept the damaged save"};
  ASSERT_TRUE(engine::files::WriteFileAtomic(SavePath(), "{\"Progress\": 4"));
  GameState* s = Reload();
  EXPECT_EQ(s->Progress, 1);
  EXPECT_EQ(KeptAside(), 1);
  EXPECT_FALSE(engine::files::Exists(SavePath()));
}

TEST_F(SaveManagerTest, NonFiniteMoneyIsRepairedInEveryWallet) {
  // A save of wallets only: the whole-file check turns it away before the wallets are read.
  ExpectErrorLines expected{"fails validation", "Kept the damaged save"};
  ASSERT_TRUE(engine::files::WriteFileAtomic(
      SavePath(), R"({"Users": [{"Name": "C1", "Money": "Infinity"}, {"Name": "C2", "Money": "NaN"},
                                {"Name": "C3", "Money": "-Infinity"}, {"Name": "C4", "Money": -5.0}]})"));
  GameState* s = Reload();
  // Infinity of either sign becomes 1E+36 and NaN becomes 0. A finite amount, even a negative one,
  // is left alone at this stage.
  EXPECT_EQ(s->Users.at(0).Money, 1E+36);
  EXPECT_EQ(s->Users.at(1).Money, 0);
  EXPECT_EQ(s->Users.at(2).Money, 1E+36);
  EXPECT_EQ(s->Users.at(3).Money, -5);  // negative money is the start-up's repair
  // Saves the repaired state and searches the text, so the markers must be gone from the file and
  // not only from memory.
  ASSERT_TRUE(SaveManager::Instance()->SaveGame());
  const std::string text = *engine::files::ReadFile(SavePath());
  EXPECT_EQ(text.find("Infinity"), std::string::npos);
  EXPECT_EQ(text.find("NaN"), std::string::npos);
}

TEST_F(SaveManagerTest, FailedWriteIsReportedAndRetriedAtTheNextSave) {
  GameState* s = SaveManager::Instance()->LoadGame();
  s->Progress = 3;
  ASSERT_TRUE(SaveManager::Instance()->SaveGame());
  // The folder is replaced by a plain file, so no temporary can be created in it.
  const fs::path folder = fs::path(SavePath()).parent_path();
  const fs::path away = folder.string() + ".away";
  fs::rename(folder, away);
  { std::ofstream(folder.string()) << "x"; }
  // From here memory holds 4 while the file, moved away with its folder, still holds 3.
  s->Progress = 4;
  engine::LogCapture log;
  EXPECT_FALSE(SaveManager::Instance()->SaveGame());
  EXPECT_TRUE(SaveManager::Instance()->LastSaveFailed());
  EXPECT_TRUE(log.Contains("retried at the next save"));
  fs::remove(folder);
  fs::rename(away, folder);
  // A failed save must leave the earlier file as it was. Only the next SaveGame call brings 4 to
  // disk and clears the failure flag.
  EXPECT_EQ(SaveFileFormat::Read(*engine::files::ReadFile(SavePath()))->Progress, 3);  // still on disk
  EXPECT_TRUE(SaveManager::Instance()->SaveGame());
  EXPECT_FALSE(SaveManager::Instance()->LastSaveFailed());
  EXPECT_EQ(Reload()->Progress, 4);
}

// The first request at 0 seconds would save at 5, but the one at 3 moves that to 8. At 7.9 there
// is no file yet, and at 8.1 there is.
TEST_F(SaveManagerTest, DelayedSavesCollapseIntoOneFiveSecondsAfterTheLast) {
  SaveManager* m = SaveManager::Instance();
  m->LoadGame();
  m->SaveGameRoutine();
  engine_.RunFor(3.0);
  m->SaveGameRoutine();
  engine_.RunFor(4.9);
  EXPECT_FALSE(engine::files::Exists(SavePath()));
  engine_.RunFor(0.2);
  EXPECT_TRUE(engine::files::Exists(SavePath()));
  EXPECT_FALSE(m->HasPendingDelayedSave());
}

// The same pause is sent twice with a resume between, and only isAdShowing differs. LoadGame
// itself writes no file, so a file on disk can only come from the pause.
TEST_F(SaveManagerTest, PauseSavesUnlessAnAdIsOnScreen) {
  SaveManager::Instance()->LoadGame();
  auto* ads = engine::GameObject::Create("Ads")->AddComponent<GameAdsManager>();
  ads->isAdShowing = true;
  engine_.SendApplicationPause(true);
  EXPECT_FALSE(engine::files::Exists(SavePath()));
  engine_.SendApplicationPause(false);
  ads->isAdShowing = false;
  engine_.SendApplicationPause(true);
  EXPECT_TRUE(engine::files::Exists(SavePath()));
  engine::Destroy(&ads->gameObject());
}

// The second call returns the same object with the unsaved progress 10, not the 6 on disk. Init
// still runs again and puts the real device id back over "changed".
TEST_F(SaveManagerTest, LoadGameTwiceReadsOnceAndRepeatsInit) {
  WriteSave(SavePath(), 6);
  SaveManager* m = SaveManager::Instance();
  GameState* first = m->LoadGame();
  first->UserDeviceId = "changed";
  first->Progress = 10;
  GameState* second = m->LoadGame();
  EXPECT_EQ(first, second);
  EXPECT_EQ(second->Progress, 10);
  EXPECT_EQ(second->UserDeviceId, engine_.platform().device.deviceUniqueIdentifier);
}

// The first ten frames count for nothing because there is no game manager. The 60 frames after it
// appears add up to one second, with a small tolerance for the rounding in each sum.
TEST_F(SaveManagerTest, EveryFrameAdvancesTheStateWhenTheGameManagerExists) {
  GameState* s = SaveManager::Instance()->LoadGame();
  engine_.RunFrames(10);
  EXPECT_EQ(s->TotalPlayedTime, 0);  // no game manager yet
  auto* gm = engine::GameObject::Create("Game")->AddComponent<GameManager>();
  engine_.RunFrames(60);
  EXPECT_NEAR(s->TotalPlayedTime, 1.0, 1e-6);
  engine::Destroy(&gm->gameObject());
}

// A key that was never set reads as 0, so the caller cannot tell it from a stored 0.
TEST_F(SaveManagerTest, SettingsAccessorsReadZeroWhenAbsent) {
  EXPECT_EQ(SaveManager::GetIntFromSettings("version"), 0);
  SaveManager::SetIntToSettings("version", 7);
  EXPECT_EQ(SaveManager::GetIntFromSettings("version"), 7);
}

// A process killed at any moment of saving leaves a save with the last or the previous progress.
TEST_F(SaveManagerTest, KillDuringSavingNeverLosesTheSave) {
  // The fixed seed gives the same series of delays in each run, though where the kill lands still
  // depends on the machine.
  std::mt19937 random(12345);
  // Also creates the manager and its state in the parent, which the forked child then finds in its
  // copy of the memory.
  int onDisk = Reload()->Progress;
  for (int round = 0; round < 150; ++round) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      GameState* s = SaveManager::Instance()->State();
      // Has no end of its own: the child saves until it is killed, or leaves when it cannot
      // report.
      for (int progress = onDisk + 1;; ++progress) {
        s->Progress = progress;
        // Ties a second member to the progress, so a file mixing two saves would show up as a
        // broken ratio.
        s->TotalPlayedTime = progress * 0.5;
        if (SaveManager::Instance()->SaveGame()) {
          // Reports only after SaveGame has returned true. A pipe write this small is not split,
          // so the parent never reads half a number. _exit skips the destructors, which would
          // delete the folder the parent is still using.
          if (write(pipeFds[1], &progress, sizeof progress) != sizeof progress) _exit(2);
        }
      }
    }
    // The parent must close its own writing end, or the read loop below would never see the end of
    // the pipe.
    close(pipeFds[1]);
    usleep(std::uniform_int_distribution<int>(0, 4000)(random));
    kill(child, SIGKILL);
    // Waits until the child is really gone, so nothing still writes to the folder while the parent
    // reloads.
    waitpid(child, nullptr, 0);
    // Starts from the progress on disk, in case the child is killed before its first report. The
    // loop then keeps the last number received.
    int reported = onDisk, value = 0;
    while (read(pipeFds[0], &value, sizeof value) == sizeof value) reported = value;
    close(pipeFds[0]);

    GameState* loaded = Reload();
    // One more than the last report is allowed, because the kill can fall after the new file is in
    // place but before the number is sent.
    ASSERT_TRUE(loaded->Progress == reported || loaded->Progress == reported + 1)
        << "round " << round << ": loaded " << loaded->Progress << ", last reported " << reported;
    // Progress 1 is the new state from before the first save, where the played time is 0 and the
    // ratio does not hold.
    if (loaded->Progress > 1) {
      EXPECT_EQ(loaded->TotalPlayedTime, loaded->Progress * 0.5);  // one save, whole
    }
    // No kill may leave a file that has to be set aside, even if the backup could have covered for
    // it.
    ASSERT_EQ(KeptAside(), 0) << "round " << round;
    onDisk = loaded->Progress;
  }
}

}  // namespace
