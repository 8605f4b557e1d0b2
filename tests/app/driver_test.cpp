// The driver against a small test scene: a canvas with buttons, a tap area, an event system.
#include "app/driver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "engine/ui/ui.h"

namespace cavolta {
namespace {

namespace fs = std::filesystem;
using namespace engine;

// Counts taps in the settings store, so they outlive a quit.
struct TapCounter : Component, IPointerClickHandler {
  // Finds the engine through Engine::Current() at each press, so the count goes to the settings of
  // the engine running then.
  void OnPointerClick(PointerEventData&) override {
    auto& s = Engine::Current().settings();
    // A count that was not stored yet reads as 0, so the first tap in a fresh folder writes 1.
    s.SetInt("taps", s.GetInt("taps") + 1);
  }
};

// Creates the objects that the scripts in this file address by name or path. Names, nesting and
// creation order are part of the tests: the `ui` expectation lists the children of Menu in the
// order they are made here, and the error texts quote their names.
void BuildTestScene(Scene&) {
  GameObject* canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<Canvas>();
  RectOf(*canvasObject);
  // The event system is a root object of its own, so InputOff can switch input off while the
  // canvas and its buttons stay active.
  GameObject* es = GameObject::Create("EventSystem");
  es->AddComponent<EventSystem>();

  GameObject* menu = GameObject::Create("Menu", canvasObject);
  // The markup is there to be stripped: `ui` and `text Title` are expected to print plain Hello.
  GameObject::Create("Title", menu)->AddComponent<Text>("<b>Hello</b>");
  auto* ok = GameObject::Create("Ok", menu)->AddComponent<Button>();
  ok->onClick.Add([] {
    auto& s = Engine::Current().settings();
    s.SetInt("clicks", s.GetInt("clicks") + 1);
  });
  // Present and active but not interactable, so a click on it must fail with a different message
  // than a missing button.
  GameObject::Create("Locked", menu)->AddComponent<Button>()->SetInteractable(false);
  auto* off = GameObject::Create("InputOff", menu)->AddComponent<Button>();
  // The handler outlives this function, so it holds a Ref and tests it before use instead of
  // keeping the raw pointer.
  Ref<GameObject> esRef(es);
  off->onClick.Add([esRef] {
    if (esRef) esRef->SetActive(false);
  });
  auto* hide = GameObject::Create("HideTapZone", menu)->AddComponent<Button>();
  // Looks the zone up by name at click time, because TapZone is created further down. If no such
  // object is found, the click does nothing.
  hide->onClick.Add([] {
    if (GameObject* zone = GameObject::Find("TapZone")) zone->SetActive(false);
  });
  // Sits directly on the canvas and not under Menu, so it adds no line to the `ui` listing. `tap`
  // looks for an object of exactly this name.
  GameObject::Create("TapZone", canvasObject)->AddComponent<TapCounter>();
}

// The boot function given to each Driver: it fills the new engine with one scene. The list and the
// builder are set before LoadScene, whose index 0 refers to the first entry of that list.
void TestBoot(Engine& engine, const DriverOptions&, DriverHooks& hooks) {
  engine.scenes().SetBuildList({"Test"});
  engine.scenes().RegisterBuilder("Test", BuildTestScene);
  engine.scenes().LoadScene(0);
  // Captures the engine by reference, so the hook may be called only while that engine exists. The
  // fixed inner.list part gives `state` a nested object and an array to walk: inner.list.1 is 20.
  hooks.playerStateJson = [&engine]() -> std::optional<std::string> {
    auto& s = engine.settings();
    return "{\"clicks\": " + std::to_string(s.GetInt("clicks")) + ", \"taps\": " + std::to_string(s.GetInt("taps")) +
           ", \"inner\": {\"list\": [10, 20]}}";
  };
}

class DriverTest : public ::testing::Test {
 protected:
  // Gives each test its own data folder. The process id keeps test processes running side by side
  // apart, and the static counter separates the tests within one process.
  DriverTest() {
    static int counter = 0;
    dir = fs::temp_directory_path() /
          ("cavolta-driver-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    options.mode = DriverMode::Run;
    // Drivers made by the same test share this folder, which is how settings survive from one to
    // the next.
    options.dataDir = dir.string();
    options.resourceDir = engine::BuiltInResourceDir();
  }
  ~DriverTest() override { fs::remove_all(dir); }

  // Runs a whole script in a driver of its own and returns the exit status: 0 when each line
  // succeeded, 1 when one failed. Scene changes end with that driver, but settings stay in the
  // folder and out and err keep growing across calls.
  int Run(const std::string& script) {
    Driver driver(options, out, err, TestBoot);
    std::istringstream in(script);
    return driver.RunScript(in, "test.cav");
  }

  // For tests that send commands one by one and look at the engine in between. It uses EXPECT_TRUE
  // because ASSERT_TRUE returns without a value and would not compile in a function that returns
  // one.
  std::unique_ptr<Driver> Started() {
    auto d = std::make_unique<Driver>(options, out, err, TestBoot);
    std::string error;
    EXPECT_TRUE(d->Start(error)) << error;
    return d;
  }

  fs::path dir;
  DriverOptions options;
  std::ostringstream out, err;
};

TEST_F(DriverTest, ClickPressesTheButtonAndAFailedClickStopsTheScript) {
  EXPECT_EQ(Run("# a comment\n\nclick Ok\nclick Menu/Ok\nstate clicks\nclick Locked\nstate\n"), 1);
  EXPECT_EQ(out.str(), "2\n");  // the last line never ran
  EXPECT_EQ(err.str(), "test.cav:6: click Locked: the button Locked is not interactable\n");
}

TEST_F(DriverTest, BadLinesFailWithTheirLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"bogus 3", "test.cav:2: bogus 3: unknown command 'bogus' (try `help`)"},
      {"wait abc", "test.cav:2: wait abc: the time must be a number, not 'abc'"},
      {"wait -1", "test.cav:2: wait -1: cannot wait a negative time"},
      {"wait", "test.cav:2: wait: usage: wait SECONDS"},
      {"frames 1.5", "test.cav:2: frames 1.5: the frame count must be a whole number of 0 or more, not '1.5'"},
      {"tap x", "test.cav:2: tap x: the tap count must be a whole number of 0 or more, not 'x'"},
      {"network maybe", "test.cav:2: network maybe: say `network on` or `network off`"},
      {"click Nope", "test.cav:2: click Nope: there is no active button Nope"},
      {"text Nope", "test.cav:2: text Nope: there is no active text Nope"},
      {"state missing", "test.cav:2: state missing: the player state has no member missing"},
      {"start", "test.cav:2: start: the game is already running"},
      {"click InputOff\ntap", "test.cav:3: tap: the tap did not land: input is off (no enabled event system)"},
      {"click InputOff\nclick Ok",
       "test.cav:3: click Ok: the click did not land: input is off (no enabled event system)"},
      {"click HideTapZone\ntap", "test.cav:3: tap: there is no active tap area (an object named TapZone)"},
      {"quit\nui", "test.cav:3: ui: the game is not running (use `start`)"},
      {"ads next maybe", "test.cav:2: ads next maybe: say `ads next complete`, `skip`, `fail` or `never`"},
      {"ads fill", "test.cav:2: ads fill: say `ads`, `ads fill on|off` or `ads next complete|skip|fail|never`"},
  };
  for (const auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    // Run appends to the shared stream, so the previous case's message has to go first.
    err.str("");
    EXPECT_EQ(Run(std::string("frames 1\n") + line + "\nframes 1\n"), 1);
    EXPECT_EQ(err.str(), std::string(message) + "\n");
  }
}

TEST_F(DriverTest, ReadsTheScreenTextsAndState) {
  EXPECT_EQ(Run("ui\ntext Title\nstate inner.list.1\n"), 0);
  EXPECT_EQ(out.str(),
            "== Canvas/Menu\n"
            "  Canvas/Menu/Title: Hello\n"
            "  [button] Canvas/Menu/Ok\n"
            "  [button] Canvas/Menu/Locked (not interactable)\n"
            "  [button] Canvas/Menu/InputOff\n"
            "  [button] Canvas/Menu/HideTapZone\n"
            "Hello\n"
            "20\n");
}

TEST_F(DriverTest, WaitFramesAndTapsAdvanceTimeExactly) {
  auto d = Started();
  Engine& e = d->engine();
  const std::int64_t clock0 = e.clock().UtcNowMicros();
  ASSERT_TRUE(d->Execute("wait 2.5", "t", 1));
  // At 60 frames a second, 2.5 s is 150 frames. The clock must show exactly 2,500,000
  // microseconds; adding a rounded 16,667 per frame would give 2,500,050.
  EXPECT_EQ(e.time().frameCount, 150);
  EXPECT_EQ(e.clock().UtcNowMicros() - clock0, 2'500'000);
  ASSERT_TRUE(d->Execute("frames 30", "t", 2));
  ASSERT_TRUE(d->Execute("tap 3", "t", 3));
  // 150 + 30 + 3: each tap takes one frame of its own.
  EXPECT_EQ(e.time().frameCount, 183);
  EXPECT_EQ(e.settings().GetInt("taps"), 3);
  ASSERT_TRUE(d->Execute("wait 1h", "t", 4));
  // An hour is 3600 * 60 = 216,000 frames.
  EXPECT_EQ(e.time().frameCount, 183 + 216000);
  EXPECT_EQ(e.clock().UtcNowMicros() - clock0, 3'603'050'000LL);  // 183 frames and an hour

  // Paused, no frames run but the clock goes on.
  ASSERT_TRUE(d->Execute("pause", "t", 5));
  ASSERT_TRUE(d->Execute("wait 10", "t", 6));
  EXPECT_EQ(e.time().frameCount, 183 + 216000);
  ASSERT_TRUE(d->Execute("resume", "t", 7));
  // The 10 paused seconds are added in full, and neither `pause` nor `resume` takes time itself.
  EXPECT_EQ(e.clock().UtcNowMicros() - clock0, 3'613'050'000LL);
}

TEST_F(DriverTest, ClockAndNetworkCommands) {
  auto d = Started();
  Engine& e = d->engine();
  const std::int64_t clock0 = e.clock().UtcNowMicros();
  ASSERT_TRUE(d->Execute("clock +3600", "t", 1));
  // A number without a unit is seconds, and the command moves the clock without running a frame,
  // so the difference is exact.
  EXPECT_EQ(e.clock().UtcNowMicros() - clock0, 3'600'000'000LL);
  ASSERT_TRUE(d->Execute("clock -1.5m", "t", 2));
  // 1.5 minutes back is 90 s: 3600 - 90 = 3510 s.
  EXPECT_EQ(e.clock().UtcNowMicros() - clock0, 3'510'000'000LL);
  ASSERT_TRUE(d->Execute("network off", "t", 3));
  EXPECT_FALSE(e.network().reachable());
  ASSERT_TRUE(d->Execute("network on", "t", 4));
  EXPECT_TRUE(e.network().reachable());
}

TEST_F(DriverTest, QuitAndStartKeepTheDataFolderTheClockAndTheNetwork) {
  auto d = Started();
  const std::int64_t clock0 = d->engine().clock().UtcNowMicros();
  ASSERT_TRUE(d->Execute("click Ok", "t", 1));  // one frame
  ASSERT_TRUE(d->Execute("network off", "t", 2));
  ASSERT_TRUE(d->Execute("quit", "t", 3));
  EXPECT_FALSE(d->running());
  EXPECT_TRUE(fs::exists(dir / "settings.json"));
  // `clock` is accepted while the game is stopped, unlike `ui`, and the shift must carry into the
  // next start.
  ASSERT_TRUE(d->Execute("clock +60", "t", 4));
  ASSERT_TRUE(d->Execute("start", "t", 5));
  // The minute plus the one frame of the click, 1/60 s rounded to a microsecond. The engine is
  // asked for again here instead of being held across the quit.
  EXPECT_EQ(d->engine().clock().UtcNowMicros() - clock0, 60'000'000 + 16'667);
  EXPECT_FALSE(d->engine().network().reachable());
  out.str("");
  ASSERT_TRUE(d->Execute("state clicks", "t", 6));
  EXPECT_EQ(out.str(), "1\n");
}

TEST_F(DriverTest, PlayShowsTheScreenAndEndsAtQuit) {
  options.mode = DriverMode::Play;
  Driver driver(options, out, err, TestBoot);
  std::istringstream in("click Ok\nnonsense\nquit\nclick Ok\n");
  // Play reports the bad line and carries on, where RunScript would stop, so the result is still
  // 0.
  EXPECT_EQ(driver.Play(in, false), 0);
  EXPECT_FALSE(driver.running());
  EXPECT_EQ(err.str(), "stdin:2: nonsense: unknown command 'nonsense' (try `help`)\n");
  // The screen at start and after each of the first two commands.
  std::size_t shown = 0;
  // Stepping at forward by one after each match makes the next search start behind it; without
  // that the loop would find the same heading forever.
  for (std::size_t at = 0; (at = out.str().find("== Canvas/Menu", at)) != std::string::npos; ++at) ++shown;
  EXPECT_EQ(shown, 3u);
  // Quit saved the settings; the click after quit never ran.
  Driver again(options, out, err, TestBoot);
  std::string error;
  ASSERT_TRUE(again.Start(error));
  // A second driver on the same folder reads the saved value. It would be 2 had the click after
  // quit run.
  EXPECT_EQ(again.engine().settings().GetInt("clicks"), 1);
}

TEST(DriverOptions, ParsesTheCommandLine) {
  // The environment is passed in as a function, so the results do not depend on the variables of
  // the machine running the test.
  auto env = [](const char* name) -> const char* {
    if (std::string(name) == "HOME") return "/home/p";
    return nullptr;
  };
  std::string error;
  auto o = ParseDriverOptions({}, env, error);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->mode, DriverMode::Play);
  EXPECT_EQ(o->dataDir, "/home/p/.local/share/cavolta");

  auto xdg = [](const char* name) -> const char* { return std::string(name) == "XDG_DATA_HOME" ? "/x" : nullptr; };
  // XDG_DATA_HOME is used directly as the parent folder, without the .local/share part added to
  // HOME.
  EXPECT_EQ(ParseDriverOptions({}, xdg, error)->dataDir, "/x/cavolta");

  // Covers both ways of giving a value, `--data-dir=/d` in one argument and `--seed 42` in two.
  o = ParseDriverOptions({"--data-dir=/d", "--seed", "42", "--offline", "--remote-config", "rc.json", "run", "s.cav"},
                         env, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->dataDir, "/d");
  EXPECT_EQ(o->seed, 42u);
  EXPECT_TRUE(o->offline);
  EXPECT_EQ(o->remoteConfigFile, "rc.json");
  EXPECT_EQ(o->mode, DriverMode::Run);
  EXPECT_EQ(o->script, "s.cav");
  EXPECT_EQ(ParseDriverOptions({"--time-server", "https://t.example/"}, env, error)->timeServerUrl, "https://t.example/");

  const std::pair<std::vector<std::string>, const char*> bad[] = {
      {{"--seed", "x"}, "--seed needs a whole number, not 'x'"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"run"}, "run needs a script file"},
      {{"--fast"}, "unknown option --fast"},
      {{"play", "more"}, "unexpected argument 'more'"},
      {{"jump"}, "unexpected argument 'jump'"},
      {{"--time-server", "file:///etc/passwd"}, "--time-server needs an http:// or https:// address, not 'file:///etc/passwd'"},
  };
  for (const auto& [args, message] : bad) {
    // A failure yields no options and leaves its message in error, which each case overwrites.
    EXPECT_FALSE(ParseDriverOptions(args, env, error));
    EXPECT_EQ(error, message);
  }
  auto nowhere = [](const char*) -> const char* { return nullptr; };
  // With neither variable set and no --data-dir there is no place for the data, so parsing fails.
  EXPECT_FALSE(ParseDriverOptions({}, nowhere, error));
}

}  // namespace
}  // namespace cavolta
