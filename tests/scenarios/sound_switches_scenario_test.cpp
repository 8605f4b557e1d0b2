// The settings popup's Sound and Music switches as a player hears them: `sounds` lists what was
// played since it was last asked. Sound off silences the buttons' clicks, Music off keeps the
// room's next track from starting, and both hold after quitting and starting again.
#include <gtest/gtest.h>

#include <string>

#include "room/level_up_fixture.h"

namespace {

struct SoundSwitchesScenario : LevelUpFixture {
  // What was heard since the last call.
  std::string Heard() {
    out.str("");
    Run("sounds");
    return out.str();
  }
  void Restart() {
    Run("quit");
    Run("start");
    Run("wait 3");
  }
};

TEST_F(SoundSwitchesScenario, SoundOffSilencesEveryEffectAlsoAfterARestart) {
  Heard();
  Run("click BtnSettings");
  EXPECT_EQ(Heard(), "ui Click\n");
  Run("click Sound");
  Run("click Vibration");
  Run("click Vibration");
  Run("click Close");
  EXPECT_EQ(Heard(), "");
  Restart();
  Run("click BtnSettings");
  Run("click Close");
  EXPECT_EQ(Heard().find("ui "), std::string::npos);
  // Sound on again: the switch's own click is heard.
  Run("click BtnSettings");
  Run("click Sound");
  EXPECT_EQ(Heard(), "ui Click\n");
}

TEST_F(SoundSwitchesScenario, MusicOffKeepsTheNextTrackFromStartingAlsoAfterARestart) {
  EXPECT_NE(Heard().find("music Music/Training"), std::string::npos);
  Run("click BtnSettings");
  Run("click Music");
  Run("click Close");
  Heard();
  // A level-up returns the room to training, which asks for its track.
  for (int i = 0; i < 300 && Screen().find("[button] Canvas/MainScreen/TopBar/UserProgress/BtnLevelUp\n") == std::string::npos; ++i)
    Run("wait 1");
  callbacks_ = Room()->levelUpCallbacks;
  Run("click BtnLevelUp");
  ASSERT_TRUE(FinishFlow()) << Screen();
  EXPECT_EQ(Heard().find("music "), std::string::npos);
  Restart();
  EXPECT_EQ(Heard().find("music "), std::string::npos);
  // Music on again replays the room's track.
  Run("click BtnSettings");
  Run("click Music");
  Run("frames 2");
  EXPECT_NE(Heard().find("music Music/Training"), std::string::npos);
}

}  // namespace
