/*
 * Drives the haptic, sound and button components inside a running engine and checks what comes out
 * at the far end. The haptics tests send presets and patterns through one GameHapticManager into a
 * local device and compare its played() list in order, so time has to be advanced before a preset
 * can be heard. The sound tests read the audios held by GameSoundManager instead, and need a
 * GameManager instance registered before a handler plays. The closing test covers ButtonHandler
 * alone, with an engine of its own.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/game_sound_manager.h"
#include "engine/engine.h"
#include "ui/button_handler.h"
#include "ui/game_haptic_manager.h"
#include "ui/haptic_handler.h"
#include "ui/input_handler.h"
#include "ui/sound_handler.h"

namespace {

using Played = std::vector<std::string>;

class HapticsFixture : public ::testing::Test {
 protected:
  engine::Engine engine;
  sdk::LocalHapticsService device;
  GameHapticManager* haptics = nullptr;

  // Creating the manager, handing it the device and filling the pattern list all come before the
  // first frame, so each test begins with a complete manager whose quiet start has just begun.
  void SetUp() override {
    haptics = engine::GameObject::Create("GameHapticManager")->AddComponent<GameHapticManager>();
    haptics->SetHaptics(&device);
    // The order counts, because PlayAHAP takes a position in this list: 0 is expected to play
    // Dice, and 42 lies past the end and plays nothing.
    for (const char* name : {"Dice", "Drums", "GameOver", "HeatBeats", "Laser", "PowerOff", "Reload", "Teleport",
                             "Carillon"})
      haptics->DemoItems.push_back({name, {name}});
    engine.RunFrames(1);  // starts: the first 0.33 s are quiet
  }
  void Wait(double seconds) { engine.RunFor(seconds); }
};

// On the test's clock the first preset plays at 0.34 s, Success at 0.54 s is only 0.2 s later and
// is lost, and Warning at 0.69 s is 0.35 s later and plays. The last one-second wait would reveal
// Success if it had been queued.
TEST_F(HapticsFixture, PresetsAreThrottledAndDroppedNotQueued) {
  haptics->Play(HapticPreset::LightImpact);  // inside the quiet start
  EXPECT_TRUE(device.played().empty());
  Wait(0.34);
  haptics->Play(HapticPreset::LightImpact);
  Wait(0.2);
  haptics->Play(HapticPreset::Success);  // 0.2 s later: dropped
  Wait(0.15);
  haptics->Play(HapticPreset::Warning);  // 0.35 s after the first: plays
  Wait(1);
  EXPECT_EQ(device.played(), (Played{"preset:LightImpact", "preset:Warning"}));
}

// HeavyImpact plays at 0.34 s, the pattern at 0.44 s and Selection at 0.69 s. Selection is 0.35 s
// after the preset but only 0.25 s after the pattern, so it would be missing if patterns restarted
// the throttle.
TEST_F(HapticsFixture, PatternsIgnoreTheThrottleAndUseTheLightFallback) {
  Wait(0.34);
  haptics->Play(HapticPreset::HeavyImpact);
  Wait(0.1);
  haptics->PlayAHAP(0);
  haptics->PlayAHAP(42);  // no such pattern
  Wait(0.25);
  haptics->Play(HapticPreset::Selection);  // the pattern did not restart the throttle
  EXPECT_EQ(device.played(), (Played{"preset:HeavyImpact", "pattern:Dice", "preset:Selection"}));
  EXPECT_EQ(device.fallbackPreset(), HapticPreset::LightImpact);
}

TEST_F(HapticsFixture, VibrationSwitchedOffPlaysNothing) {
  // Gets past the quiet start, so that the silence checked below comes from the switch and not
  // from the throttle.
  Wait(0.5);
  haptics->SetEnabled(false);
  haptics->Play(HapticPreset::Success);
  haptics->PlayAHAP(1);
  auto* handler = engine::GameObject::Create("h")->AddComponent<HapticHandler>();
  handler->PlayDrums();
  handler->PlayFailure();
  EXPECT_TRUE(device.played().empty());
}

TEST_F(HapticsFixture, HandlerVibratesOnCreationAndClicksAPatternWinningOverAPreset) {
  Wait(0.5);
  engine::GameObject* go = nullptr;
  {
    // The AWAKE entry must be in the handler's table by the time the handler wakes, so the object
    // is put together inside the scope. The preset is expected to have played once the scope
    // closes, without a frame being run.
    engine::BuildScope build;
    go = engine::GameObject::Create("Button");
    // The button sits on a child, so the handler has to find it below its own object.
    engine::GameObject::Create("Icon", go)->AddComponent<engine::Button>();
    auto* handler = go->AddComponent<HapticHandler>();
    handler->m_hapticData = {{EVENT_PLAY::AWAKE, HapticPreset::SoftImpact}, {EVENT_PLAY::CLICKED, HapticPreset::Failure}};
    handler->m_hapticPatternData = {{EVENT_PLAY::CLICKED, HAPTIC_PATTERN::Laser}};
  }
  EXPECT_EQ(device.played(), (Played{"preset:SoftImpact"}));
  engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  // No time has passed since the awake preset, yet the pattern is heard, because patterns are not
  // held back by the throttle.
  ASSERT_TRUE(go->GetComponentInChildren<engine::Button>()->Press());
  EXPECT_EQ(device.played(), (Played{"preset:SoftImpact", "pattern:Laser"}));
}

TEST_F(HapticsFixture, AnObjectWithoutAButtonVibratesOnItsTapAreasClickUntilTheHandlerGoes) {
  Wait(0.5);
  engine::GameObject* go = nullptr;
  HapticHandler* handler = nullptr;
  {
    engine::BuildScope build;
    go = engine::GameObject::Create("TapZone");
    go->AddComponent<InputHandler>();
    handler = go->AddComponent<HapticHandler>();
    handler->m_hapticData = {{EVENT_PLAY::CLICKED, HapticPreset::LightImpact}};
  }
  auto* zone = go->GetComponent<InputHandler>();
  engine::PointerEventData click;
  zone->OnPointerClick(click);
  EXPECT_EQ(device.played(), (Played{"preset:LightImpact"}));
  // Without this wait the second click would fall within the throttle and stay silent even with
  // the handler still attached, and the test would prove nothing about its removal.
  Wait(0.4);
  engine::Destroy(handler);
  zone->OnPointerClick(click);
  EXPECT_EQ(device.played().size(), 1u);
}

TEST_F(HapticsFixture, PresetsByNameAndNamedOperations) {
  auto* handler = engine::GameObject::Create("h")->AddComponent<HapticHandler>();
  Wait(0.5);
  handler->Play("MediumImpact");
  Wait(0.4);
  handler->Play("Shake");  // not a preset name
  // A pattern, so it needs no further wait after the preset above.
  handler->PlayCarillon();
  EXPECT_EQ(device.played(), (Played{"preset:MediumImpact", "pattern:Carillon"}));
}

class SoundHandlerFixture : public ::testing::Test {
 protected:
  // Must stay the first member: the initializer of sound below already creates a game object, and
  // members are initialized in the order of their declaration.
  engine::Engine engine;
  GameSoundManager* sound = engine::GameObject::Create("Sound")->AddComponent<GameSoundManager>();
  AudioClipPtr music = std::make_shared<AudioClip>(AudioClip{"gym_theme", 30});

  void SetUp() override {
    // The handler asks for a game manager; one that never wakes is enough here.
    engine::GameObject* holder = engine::GameObject::Create("GameManager");
    // Switched off before the component is added, so the manager never wakes and has to be
    // registered by hand.
    holder->SetActive(false);
    GameManager::SetInstance(holder->AddComponent<GameManager>());
  }
  // The instance is static and outlives the fixture, so it is cleared before the engine and its
  // objects are destroyed. Otherwise the next test would start with a dangling pointer.
  void TearDown() override { GameManager::SetInstance(nullptr); }

  static AudioClipPtr Clip(const std::string& name) { return std::make_shared<AudioClip>(AudioClip{name, 1}); }
  // Counts only music that is playing now, since a stopped audio may still be in the list. Each
  // comparison adds 0 or 1.
  int PlayingMusic() const {
    int n = 0;
    for (const auto& a : sound->sounds().audios()) n += a->audioType == Audio::AudioType::Music && a->IsPlaying();
    return n;
  }
  // Collects clip names whether or not the audio is still playing. Being a set, it tells which
  // sounds were started but not how often.
  std::set<std::string> UISoundsHeard() const {
    std::set<std::string> heard;
    for (const auto& a : sound->sounds().audios())
      if (a->audioType == Audio::AudioType::UISound) heard.insert(a->clip->name);
    return heard;
  }
};

TEST_F(SoundHandlerFixture, ClicksPickEachOfTheirSoundsAtRandom) {
  engine::GameObject* go = engine::GameObject::Create("Button");
  auto* button = go->AddComponent<engine::Button>();
  auto* handler = go->AddComponent<SoundHandler>();
  handler->button = button;
  handler->m_soundData[SOUND_PLAY::CLICKED] = {SoundData(Clip("a"), 1, false, false), SoundData(Clip("b"), 1, false, false),
                                               SoundData(Clip("c"), 1, false, false)};
  // With an even draw among three clips, the chance of one given clip being missed 40 times is
  // (2/3)^40, so a failure by bad luck is about one in four million runs.
  for (int i = 0; i < 40; ++i) handler->PlayRandomSound(SOUND_PLAY::CLICKED);
  EXPECT_EQ(UISoundsHeard(), (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(SoundHandlerFixture, EmptyFirstSlotOrSoundSwitchedOffPlaysNothing) {
  auto* handler = engine::GameObject::Create("h")->AddComponent<SoundHandler>();
  handler->PlayRandomSound(SOUND_PLAY::CLICKED);  // the new handler's one empty slot
  handler->m_soundData[SOUND_PLAY::AWAKE] = {SoundData(Clip("hello"), 1, false, false)};
  // The slot now holds a real clip, so silence from here on is due to the switch and not to an
  // empty slot.
  sound->SetSfxEnabled(false);
  handler->PlayRandomSound(SOUND_PLAY::AWAKE);
  EXPECT_TRUE(UISoundsHeard().empty());
}

TEST_F(SoundHandlerFixture, MusicStartedOnEnableStopsOnDisableAndComesBackOnEnable) {
  engine::GameObject* go = nullptr;
  SoundHandler* handler = nullptr;
  {
    engine::BuildScope build;
    go = engine::GameObject::Create("Room");
    handler = go->AddComponent<SoundHandler>();
    handler->m_soundData[SOUND_PLAY::ENABLED] = {SoundData(music, 0.7f, true, true)};
  }
  // A handle of -1 means the handler has no sound of its own running.
  EXPECT_NE(handler->soundHandle, -1);
  EXPECT_EQ(PlayingMusic(), 1);
  go->SetActive(false);
  EXPECT_EQ(handler->soundHandle, -1);
  // The handle is cleared at once on disable, while the music itself is given two seconds to end
  // before it is counted.
  engine.RunFor(2);
  EXPECT_EQ(PlayingMusic(), 0);
  go->SetActive(true);
  // Exactly one: coming back must start the music again without leaving a second copy playing.
  EXPECT_EQ(PlayingMusic(), 1);

  // With music switched off nothing starts, so there is nothing to stop.
  go->SetActive(false);
  sound->SetMusicEnabled(false);
  go->SetActive(true);
  EXPECT_EQ(handler->soundHandle, -1);
}

TEST_F(SoundHandlerFixture, WithoutAGameManagerNothingPlays) {
  // Undoes the registration from SetUp. The slot below holds a real clip, so the missing manager
  // is what keeps it quiet.
  GameManager::SetInstance(nullptr);
  auto* handler = engine::GameObject::Create("h")->AddComponent<SoundHandler>();
  handler->m_soundData[SOUND_PLAY::CLICKED] = {SoundData(Clip("tap"), 1, false, false)};
  handler->PlayRandomSound(SOUND_PLAY::CLICKED);
  EXPECT_TRUE(UISoundsHeard().empty());
}

// Active shows one look and hides the other, so the two are opposite after each call. ActiveAll
// gives both the same state, here hiding the one that was still showing.
TEST(ButtonHandlerTest, SwitchesBetweenLooksOrBoth) {
  engine::Engine engine;
  auto* handler = engine::GameObject::Create("b")->AddComponent<ButtonHandler>();
  engine::GameObject* on = engine::GameObject::Create("On", &handler->gameObject());
  engine::GameObject* off = engine::GameObject::Create("Off", &handler->gameObject());
  handler->m_active = on;
  handler->m_deactive = off;
  handler->Active(false);
  EXPECT_FALSE(on->activeSelf());
  EXPECT_TRUE(off->activeSelf());
  handler->Active(true);
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
  handler->ActiveAll(false);
  EXPECT_FALSE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
}

}  // namespace
