// The profile from the top bar: a new name is confirmed, saved and shown again after a restart;
// an over-long name cannot be confirmed and a blank one is stored as "ROOKIE".
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/screen_readout.h"
#include "support/scenario_test.h"

namespace {

// Helpers shared by the profile tests: one reads a single text off the screen, the other types a
// name into the editor. Both work through driver commands, so a test sees what a player would see.
struct ProfileScenario : ScenarioTest {
  // Empties `out` before the command so that the result holds this one answer and not the output
  // of earlier steps; whatever was collected before is lost.
  std::string Text(cavolta::Driver& driver, const std::string& name) {
    out.str("");
    Run(driver, {"text " + name});
    // Trailing newlines and spaces are cut off, which lets callers compare with an exact word such
    // as "ON". The emptiness test comes first because back() needs at least one character.
    std::string shown = out.str();
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == ' ')) shown.pop_back();
    return shown;
  }
  // Goes from the home screen to the name editor and types, but does not confirm: the caller
  // clicks ConfirmName, or the name stays as it was. The profile must be closed beforehand, since
  // the first click is on CharMain.
  void Rename(cavolta::Driver& driver, const std::string& typed) {
    Run(driver, {"click CharMain", "wait 1", "click EditName", "wait 1", "type InputName " + typed});
  }
};

TEST_F(ProfileScenario, ANewNameIsSavedAndShownAfterARestartAndBadNamesAreRefused) {
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 3"});
  Rename(driver, "Slugger");
  Run(driver, {"click ConfirmName", "wait 2"});
  EXPECT_EQ(State().BattleMCName, "Slugger");
  EXPECT_NE(Text(driver, "UserName").find("Slugger"), std::string::npos);
  // The restart happens inside the same driver, with "quit" followed by "start", so the name
  // checked next has to come through that cycle.
  Run(driver, {"click CloseProfile", "wait 1", "quit", "start", "wait 3"});
  EXPECT_EQ(State().BattleMCName, "Slugger");
  Run(driver, {"click CharMain", "wait 1"});
  EXPECT_NE(Text(driver, "UserName").find("Slugger"), std::string::npos);

  // One character over the limit: the confirm button takes no click and the name stays.
  Run(driver, {"click EditName", "wait 1", "type InputName " + std::string(State().BattleLimitName + 1, 'A')});
  EXPECT_EQ(engine::ScreenReadout::FindButton("ConfirmName"), nullptr);
  // A name of exactly the limit is accepted: with a limit of 10, eleven letters block the button
  // and ten bring it back. This also relies on "type" replacing the field's text, as appending
  // would give 21 letters.
  Run(driver, {"type InputName " + std::string(State().BattleLimitName, 'B')});
  EXPECT_NE(engine::ScreenReadout::FindButton("ConfirmName"), nullptr);
  // Leaves the editor without confirming, so the valid name of B's is dropped and the saved one
  // must remain.
  Run(driver, {"click CloseEditName", "wait 1"});
  EXPECT_EQ(State().BattleMCName, "Slugger");

  // A blank name is stored as the fallback.
  Run(driver, {"click EditName", "wait 1", "type InputName    ", "click ConfirmName", "wait 2"});
  EXPECT_EQ(State().BattleMCName, "ROOKIE");
}

TEST_F(ProfileScenario, AChosenFlagShowsOnTheProfileAndStaysAfterARestart) {
  // Looks the object up anew on each call, because the profile is closed and reopened between
  // uses. A missing flag or image gives "(no flag)", which makes a comparison fail readably
  // instead of dereferencing null.
  auto shownFlag = [] {
    engine::GameObject* flag = engine::ScreenReadout::FindObject("ProfileFlag");
    auto* image = flag ? flag->GetComponent<engine::Image>() : nullptr;
    return image ? image->spriteName() : std::string("(no flag)");
  };
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 3", "click CharMain", "wait 1"});
  const std::string before = shownFlag();
  // The starting flag must differ from the one picked later, or the checks after the confirm would
  // pass without any change.
  EXPECT_NE(before, "Sprites/Flags/flags_de");
  Run(driver, {"click EditName", "wait 1", "click EditFlag", "wait 1"});
  // The picker opens on the saved flag; picking another moves the one selection.
  EXPECT_NE(Screen(driver).find("Flag_" + State().BattleMCFlag + "/Select"), std::string::npos);
  // Two picks in a row: choosing jp and then de shows that the earlier mark is cleared.
  Run(driver, {"click Flag_jp", "click Flag_de", "wait 1"});
  EXPECT_EQ(Screen(driver).find("Flag_jp/Select"), std::string::npos);
  Run(driver, {"click ConfirmFlag", "wait 1"});
  // Picking alone confirms nothing: the editor shows it until its own confirm.
  EXPECT_EQ(shownFlag(), before);
  Run(driver, {"click ConfirmName", "wait 2"});
  EXPECT_EQ(State().BattleMCFlag, "de");
  EXPECT_EQ(shownFlag(), "Sprites/Flags/flags_de");
  // The player's leaderboard profiles carry their own copy of the flag, and the confirm has to
  // update these too.
  for (const LeaderBoardProfile& entry : State().lsLeaderBoardProfile) EXPECT_EQ(entry.flag, "de");

  Run(driver, {"click CloseProfile", "wait 1", "quit", "start", "wait 3", "click CharMain", "wait 1"});
  EXPECT_EQ(State().BattleMCFlag, "de");
  EXPECT_EQ(shownFlag(), "Sprites/Flags/flags_de");
}

TEST_F(ProfileScenario, OnlyTheConfiguredCommunityLinksShowAndOpenTheirPage) {
  const std::string config = dir + "/remote-config.json";
  // Discord has a link for each platform, and the test expects the Android one to open. Myspace is
  // configured although the test looks for no button of that name.
  engine::files::WriteFileAtomic(config, R"({"config_community": {"communities": [
      {"name": "Discord", "android_url": "https://chat.example.org/fighters", "ios_url": "https://ios.example.org"},
      {"name": "Myspace", "android_url": "https://old.example.org"}]}})");
  cavolta::DriverOptions options = Options();
  options.remoteConfigFile = config;
  cavolta::Driver driver(options, out, err);
  Start(driver);
  Run(driver, {"wait 8", "click CharMain", "wait 1"});
  EXPECT_EQ(engine::ScreenReadout::FindButton("Facebook"), nullptr);
  EXPECT_EQ(engine::ScreenReadout::FindButton("Twitter"), nullptr);
  Run(driver, {"click Discord"});
  const auto& opened = driver.engine().platform().openedUrls();
  // Stops the test here when nothing was opened, since back() on an empty list is undefined.
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.back(), "https://chat.example.org/fighters");
}

// Community entries whose name or link is not a text are skipped with a log line: the profile's
// and the shop's free pack's links still work with the good entry.
TEST_F(ProfileScenario, ACommunityEntryOfTheWrongTypeHidesOnlyItself) {
  const std::string config = dir + "/remote-config.json";
  // Entries 0 to 2 each have one bad field: a number as name, a list as link, a null iOS link.
  // Entry 2 is dropped even though its Android link is good, so the Discord button rests on entry
  // 3.
  engine::files::WriteFileAtomic(config, R"({"config_community": {"communities": [
      {"name": 7, "android_url": "https://seven.example.org"},
      {"name": "Facebook", "android_url": ["https://list.example.org"]},
      {"name": "Discord", "android_url": "https://chat.example.org/fighters", "ios_url": null},
      {"name": "Discord", "android_url": "https://chat.example.org/fighters", "ios_url": "https://ios.example.org"}]}})");
  cavolta::DriverOptions options = Options();
  options.remoteConfigFile = config;
  cavolta::Driver driver(options, out, err);
  // Capturing begins before the start so that lines logged while the configuration is read are
  // included.
  engine::LogCapture log;
  Start(driver);
  Run(driver, {"wait 8", "click CharMain", "wait 1"});
  EXPECT_EQ(engine::ScreenReadout::FindButton("Facebook"), nullptr);
  Run(driver, {"click Discord", "click CloseProfile", "wait 1"});
  // Held as a reference to the platform's list: the size check after the shop click sees the
  // second link without fetching the list again.
  const auto& opened = driver.engine().platform().openedUrls();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened.back(), "https://chat.example.org/fighters");
  // The number in the message is the entry's zero-based position in the array.
  EXPECT_TRUE(log.Contains("community 0 skipped (\"name\" is not a text (number))"));
  EXPECT_TRUE(log.Contains("community 2 skipped (\"ios_url\" is not a text (null))"));
  Run(driver, {"click BtnShop", "frames 3", "click TabCurrency", "frames 2",
               "click ShopPopupModel(Clone)/View/Scroll/Content/CoinPacks/FreeCoinPack/Buy", "wait 2"});
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened.back(), "https://chat.example.org/fighters");
}

TEST_F(ProfileScenario, WithoutCommunitiesNoLinkShows) {
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 3", "click CharMain", "wait 1"});
  for (const char* name : {"Discord", "Facebook", "Twitter"}) EXPECT_EQ(engine::ScreenReadout::FindButton(name), nullptr) << name;
}

// The profile's settings tab holds the settings: the switches show the saved choice and change
// it, the info tab comes back, and the profile closes from either tab.
TEST_F(ProfileScenario, TheSettingsTabHoldsTheSwitchesAndChangesTheSavedChoice) {
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 3", "click CharMain", "wait 1", "click SettingTab", "frames 2"});
  for (const char* sw : {"Music", "Sound", "Vibration"})
    EXPECT_EQ(Text(driver, std::string("MainCharProfilePopup(Clone)/Settings/") + sw + "/State"), "ON") << sw;
  for (const char* button : {"Settings/ResetProfile", "Settings/PrivacyPolicy"})
    EXPECT_NE(engine::ScreenReadout::FindButton(button), nullptr) << button;
  // The name belongs to the info tab, so its absence shows that the tabs replace each other.
  EXPECT_EQ(engine::ScreenReadout::FindButton("UserName"), nullptr);
  Run(driver, {"click MainCharProfilePopup(Clone)/Settings/Music", "frames 2"});
  EXPECT_EQ(Text(driver, "MainCharProfilePopup(Clone)/Settings/Music/State"), "OFF");
  // The label and the saved setting are checked separately, as a switch could redraw without
  // storing its choice.
  EXPECT_FALSE(State().MusicSetting());
  Run(driver, {"click InfoTab", "frames 1"});
  EXPECT_EQ(engine::ScreenReadout::FindButton("Settings/Music"), nullptr);
  EXPECT_NE(Text(driver, "UserName"), "");
  Run(driver, {"click SettingTab", "frames 2", "click CloseProfile", "wait 1"});
  EXPECT_EQ(engine::ScreenReadout::FindButton("CloseProfile"), nullptr);
  Run(driver, {"quit", "start", "wait 3", "click CharMain", "wait 1", "click SettingTab", "frames 2"});
  EXPECT_EQ(Text(driver, "MainCharProfilePopup(Clone)/Settings/Music/State"), "OFF");
  driver.Quit();
}

}  // namespace
