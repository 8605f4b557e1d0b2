// The driver's commands: one row each. A feature that needs a command adds its row here and a
// line in README.md.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/driver.h"
#include "fights/fight_scene_builder.h"
#include "fights/game_mini_manager.h"
#include "fights/lucky_spin_2d.h"
#include "fights/machine_scene_builder.h"
#include "fights/trivia_manager.h"
#include "fights/trivia_pop_menu.h"
#include "fights/minigame.h"
#include "fights/minigame_scene.h"
#include "fights/timing_bar_swing.h"
#include "ads/monetizr_sponsored_manager.h"
#include "core/launch_options.h"
#include "devtools/debug_console.h"
#include "engine/find.h"
#include "engine/json_parse.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/screen_readout.h"
#include "engine/ui/toggle.h"
#include "engine/ui/text.h"
#include "progression/game_tutorial_manager.h"
#include "progression/story_touch_popup_menu.h"
#include "sdk/in_app_review_service.h"
#include "sdk/local_notification_service.h"

namespace cavolta {

namespace {

using Args = std::vector<std::string>;

// The whole text must be a finite number. from_chars takes no leading plus, so one is removed
// first for input such as "+90". "12x" fails because parsing stops before the x, and "inf" parses
// but is refused by isfinite.
double ParseNumber(const std::string& text, const char* what) {
  std::string_view s = text;
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  double v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v))
    throw CommandError(std::string(what) + " must be a number, not '" + text + "'");
  return v;
}

// "2.5" fails because parsing stops at the dot, a value too large for 64 bits sets ec, and "-1"
// parses but is refused by the sign test. A leading plus is not accepted here, unlike in
// ParseNumber.
std::int64_t ParseCount(const std::string& text, const char* what) {
  std::int64_t v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || v < 0)
    throw CommandError(std::string(what) + " must be a whole number of 0 or more, not '" + text + "'");
  return v;
}

// "90", "+90", "-30", "1.5h", "2d": seconds, or with a unit s, m, h or d.
double ParseDuration(const std::string& text) {
  // The last character decides the unit: "1.5h" becomes "1.5" times 3600, or 5400 s. A sign stays
  // in the number, so "-2m" gives -120. A lone "h" leaves an empty number, which ParseNumber
  // refuses.
  std::string number = text;
  double unit = 1;
  if (!number.empty()) {
    switch (number.back()) {
      case 's': unit = 1; break;
      case 'm': unit = 60; break;
      case 'h': unit = 3600; break;
      case 'd': unit = 86400; break;
      // Zero only marks that the last character is no unit, as the 0 of "90"; the text is then
      // kept whole and the unit goes back to 1.
      default: unit = 0;
    }
    if (unit != 0)
      number.pop_back();
    else
      unit = 1;
  }
  return ParseNumber(number, "the time") * unit;
}

// Rounds to the nearest frame: 1.5 s is 90 frames, 0.01 s is 1 and 0.005 s is none.
std::int64_t FramesFor(double seconds) { return std::llround(seconds / Driver::kFrame); }

// A wait of zero is allowed and runs no frame. While the application is paused, RunFrames moves
// only the clock by the same amount.
void Wait(Driver& d, const Args& a) {
  const double seconds = ParseDuration(a[0]);
  if (seconds < 0) throw CommandError("cannot wait a negative time");
  d.RunFrames(FramesFor(seconds));
}

void Frames(Driver& d, const Args& a) { d.RunFrames(ParseCount(a[0], "the frame count")); }

// Null when there is no host, no minigame or one that is no longer in progress, so callers need a
// single test. A finished minigame the host still holds counts as no fight.
_Minigame* RunningFight() {
  const GameMiniManager* host = GameMiniManager::Instance();
  _Minigame* fight = host ? host->GetMinigame() : nullptr;
  return fight && fight->InProgress() ? fight : nullptr;
}

// The tutorial's dialogue box on screen, or nullptr.
StoryTouchPopupMenu* TutorialDialogue() {
  const GameTutorialManager* tutorial = GameTutorialManager::Instance();
  return tutorial ? tutorial->ShownDialogue() : nullptr;
}

// "step S3-1 of UpgradeTapTutorial", for messages about what the tutorial allows.
std::string TutorialStepText(const GameTutorialManager& tutorial) {
  return "step " + tutorial.CurrentStepName() + " of " + std::string(ToString(tutorial.CurrentTutorialName));
}

// The target is chosen anew for each tap, because a tap and its frame can open a dialogue or end a
// fight. A tap that does not land throws, and the taps before it stay done.
void Tap(Driver& d, const Args& a) {
  const std::int64_t taps = a.empty() ? 1 : ParseCount(a[0], "the tap count");
  // Called for its exception alone: it stops the command before any game object is looked up when
  // no game is running.
  d.engine();
  for (std::int64_t i = 0; i < taps; ++i) {
    // While the tutorial talks, a tap anywhere is a tap on its dialogue box.
    if (TutorialDialogue()) {
      // The dialogue's tap area is looked up under two parents, the second only when the first
      // gives nothing. If neither is found the result is set to Inactive, so both kinds of failure
      // end in the same error.
      engine::GameObject* area = engine::ScreenReadout::FindObject("TutorialDialogue/DialogueTap");
      if (!area) area = engine::ScreenReadout::FindObject("TutorialDialogueSubmain/DialogueTap");
      const engine::InputResult r = area ? engine::EventSystem::Tap(*area) : engine::InputResult::Inactive;
      if (r != engine::InputResult::Delivered)
        throw CommandError(std::string("the tap on the tutorial's dialogue did not land: ") + ToString(r));
      d.RunFrames(1);
      // This tap was spent on the dialogue, so it must not reach the training area or the fight as
      // well.
      continue;
    }
    // During a fight the tap is the fight's, at a machine the machine's.
    engine::GameObject* zone = RunningFight() ? engine::GameObject::Find(fight_scene::kTapZone)
                               : _MinigameScene::Instance() ? engine::GameObject::Find(machine_scene::kTapButton)
                                                            : nullptr;
    // The fallback covers both cases: neither a fight nor a machine is there, or one is but its
    // own tap object was not found.
    if (!zone) zone = engine::GameObject::Find("TapZone");
    if (!zone) throw CommandError("there is no active tap area (an object named TapZone)");
    const engine::InputResult r = engine::EventSystem::Tap(*zone);
    if (r != engine::InputResult::Delivered) throw CommandError(std::string("the tap did not land: ") + ToString(r));
    // One frame after each tap lets the game react before the next target is chosen, so `tap 5`
    // spans five frames.
    d.RunFrames(1);
  }
}

// A check box is clicked as a player taps it; false when no visible toggle has the name.
bool ClickToggle(Driver& d, const std::string& name) {
  // False means only that the name is no visible toggle, so Click can go on to its own messages. A
  // toggle that is visible but cannot be used throws instead, as that is the real answer for the
  // player.
  engine::GameObject* go = engine::ScreenReadout::FindObject(name);
  engine::Toggle* toggle = go ? go->GetComponent<engine::Toggle>() : nullptr;
  if (!toggle || !toggle->isActiveAndEnabled()) return false;
  if (!toggle->IsInteractable()) throw CommandError("the toggle " + name + " is not interactable");
  const engine::InputResult r = engine::EventSystem::Tap(*go);
  if (r != engine::InputResult::Delivered) throw CommandError(std::string("the click did not land: ") + ToString(r));
  d.RunFrames(1);
  return true;
}

// Looks for a usable button, then for a toggle, and only then works out why neither was found. A
// button found is checked for being reachable by touch before it is pressed, so a click cannot
// pass through something that covers it.
void Click(Driver& d, const Args& a) {
  d.engine();
  const std::string& name = a[0];
  engine::Button* button = engine::ScreenReadout::FindButton(name);
  if (!button && ClickToggle(d, name)) return;
  if (!button) {
    // FindAnyButton is the wider search: a hit here after FindButton failed means that the button
    // exists but cannot be pressed, which deserves another message than a wrong name.
    if (engine::ScreenReadout::FindAnyButton(name)) throw CommandError("the button " + name + " is not interactable");
    throw CommandError("there is no active button " + name);
  }
  // Check reports what a touch would meet without delivering one; the click itself is the Press
  // further down. Keeping the two apart leaves room to explain a block before anything happens.
  const engine::InputResult r = engine::EventSystem::Check(button->gameObject());
  // When a showing tutorial is behind the block, the message tells what it waits for: the object
  // it points at, a tap on its dialogue, or merely that it is on screen. Any other block falls
  // through to the general message.
  if (r == engine::InputResult::Blocked)
    if (const GameTutorialManager* tutorial = GameTutorialManager::Instance(); tutorial && tutorial->IsTutorialShowing) {
      const engine::GameObject* pointed = tutorial->PointedObject();
      throw CommandError("the tutorial blocks " + name + ": " + TutorialStepText(*tutorial) +
                         (pointed ? " takes taps only on " + pointed->Path()
                                  : tutorial->IsDialogueShowing() ? " waits for a tap on its dialogue" : " is on screen"));
    }
  if (r != engine::InputResult::Delivered) throw CommandError(std::string("the click did not land: ") + ToString(r));
  // Press can still refuse after the check passed, and ignoring its result would report a click
  // that never happened.
  if (!button->Press()) throw CommandError("the button " + name + " did not take the click");
  d.RunFrames(1);
}

void TypeCommand(Driver& d, const Args& a) {
  d.engine();
  const std::string& line = a[0];
  // The row passes the rest of the line as one argument, so it is split here at the first space:
  // "Name Ann Lee" types "Ann Lee" into Name. Without a space the typed text is empty and the
  // command just clears the field. A field name therefore cannot contain a space.
  const auto space = line.find(' ');
  const std::string name = line.substr(0, space);
  const std::string typed = space == std::string::npos ? std::string() : line.substr(space + 1);
  engine::InputField* field = engine::ScreenReadout::FindInputField(name);
  if (!field) throw CommandError("there is no active input field " + name);
  const engine::InputResult r = engine::EventSystem::Check(field->gameObject());
  if (r != engine::InputResult::Delivered) throw CommandError(std::string("the field did not take the touch: ") + ToString(r));
  // The old text is removed with one Backspace after another, between activating and deactivating
  // the field as a player would do it, so nothing of it is left when Type runs.
  field->ActivateInputField();
  while (!field->text().empty()) field->Backspace();
  field->Type(typed);
  field->DeactivateInputField();
  d.RunFrames(1);
}

// Prints up to three parts: the screen, the lucky spins if there are any, and the tutorial step if
// one is playing. It runs no frame, so looking does not change the game's time.
void Ui(Driver& d, const Args&) {
  d.engine();
  d.out() << engine::ScreenReadout::Text();
  // The slot under each lucky spin's arrow, which the slot texts alone do not show.
  const std::vector<LuckySpin2D*> spins = engine::FindObjectsOfType<LuckySpin2D>();
  if (!spins.empty()) d.out() << "== Lucky spin\n";
  for (const LuckySpin2D* spin : spins) d.out() << "  " << spin->gameObject().Path() << ": " << spin->Describe() << "\n";
  // The tutorial's step on screen: what it says and what it points at.
  const GameTutorialManager* tutorial = GameTutorialManager::Instance();
  // The step is dereferenced below, so a tutorial that is playing but has no current step must end
  // here too.
  if (!tutorial || !tutorial->IsNewTutorialPlaying || !tutorial->CurrentTutorialStep) return;
  d.out() << "== Tutorial\n  " << TutorialStepText(*tutorial);
  // A dialogue on screen takes precedence over a pointed object; with neither, the step is still
  // named but reported as not on screen.
  if (const StoryTouchPopupMenu* box = tutorial->ShownDialogue())
    d.out() << " says: " << tutorial->CurrentTutorialStep->Name << ": " << box->FullText();
  else if (const engine::GameObject* pointed = tutorial->PointedObject())
    d.out() << " points at " << pointed->Path() << " (" << tutorial->CurrentTutorialStep->Tutorial << ")";
  else
    d.out() << " is not on screen";
  d.out() << "\n";
}

void TextCommand(Driver& d, const Args& a) {
  d.engine();
  engine::Text* text = engine::ScreenReadout::FindText(a[0]);
  // The name comes as the whole rest of the line, so it may contain spaces.
  if (!text) throw CommandError("there is no active text " + a[0]);
  d.out() << text->PlainText() << "\n";
}

// The row allows this command without a running game. Quit clears the hooks, so the state is then
// reported as not available rather than read from a game that is gone.
void State(Driver& d, const Args& a) {
  auto& hook = d.hooks().playerStateJson;
  std::optional<std::string> json = hook ? hook() : std::nullopt;
  if (!json) throw CommandError("the player state is not available");
  nlohmann::json doc = engine::ParseJson(*json);
  // Bad JSON shows up as a discarded document here, which must be tested before any member is
  // looked up.
  if (doc.is_discarded()) throw CommandError("the player state is not valid JSON");
  if (!a.empty()) {
    // A member, or a dotted path into members and array items ("Equipment.0.Level").
    const nlohmann::json* node = &doc;
    // Each pass takes the part before the next dot and steps one level down. "Equipment.0.Level"
    // goes to the member Equipment, then to item 0 of that array, then to its member Level. node
    // points into doc and copies nothing, so doc must stay alive until the dump.
    std::string_view path = a[0];
    while (!path.empty()) {
      const auto dot = path.find('.');
      const std::string part(path.substr(0, dot));
      path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
      // Objects are tried before arrays, so a member whose name is all digits is still found by
      // name. The contains test is needed because reading an absent key through a const json is
      // undefined.
      if (node->is_object() && node->contains(part)) {
        node = &(*node)[part];
      } else if (node->is_array() && !part.empty() && part.find_first_not_of("0123456789") == std::string::npos &&
                 std::stoul(part) < node->size()) {
        // Reached only for a part made of digits whose value is below the array's size, so the
        // index is in range.
        node = &(*node)[std::stoul(part)];
      } else {
        throw CommandError("the player state has no member " + a[0]);
      }
    }
    d.out() << node->dump(2) << "\n";
    return;
  }
  d.out() << doc.dump(2) << "\n";
}

// `events [N] [NAME]`: the last N (20) events the services received, oldest first.
void Events(Driver& d, const Args& a) {
  // The two arguments may come in either order, as a word of digits is taken as the count and
  // another word as the name. `events 5 10` uses 10, since a later count replaces the earlier,
  // while a second name is an error.
  auto& hook = d.hooks().recentEvents;
  if (!hook) throw CommandError("the game reports no events");
  std::size_t count = 20;
  std::string name;
  for (const std::string& arg : a) {
    if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos)
      count = static_cast<std::size_t>(ParseCount(arg, "the event count"));
    else if (name.empty())
      name = arg;
    else
      throw CommandError("say `events [N] [NAME]`");
  }
  // The name stays empty when none was given, and the hook gets it like that.
  for (const std::string& line : hook(count, name)) d.out() << line << "\n";
}

void Sounds(Driver& d, const Args&) {
  auto& hook = d.hooks().takeSoundsPlayed;
  // Without the hook the command prints nothing and succeeds, unlike `events`, which fails.
  if (!hook) return;
  for (const std::string& line : hook()) d.out() << line << "\n";
}

void Network(Driver& d, const Args& a) {
  // Only the exact words are accepted, since the comparison below would take any other word as
  // off. The Driver remembers the switch, so it also works while the game is not running.
  if (a[0] != "on" && a[0] != "off") throw CommandError("say `network on` or `network off`");
  d.SetNetwork(a[0] == "on");
}

// `timeserver`: shows the time server; `offset SECONDS`, `fail` and `never` script its answers.
void TimeServerCommand(Driver& d, const Args& a) {
  // A borrowed pointer: the driver's options own the server, which is why it can be scripted
  // before a start or between runs.
  sdk::TimeServer* server = d.options().timeServer.get();
  if (!server) throw CommandError("there is no time server");
  if (!a.empty()) {
    // The kind of server matters only when there is something to script, so a plain `timeserver`
    // also works with the web server.
    auto* local = dynamic_cast<sdk::LocalTimeServer*>(server);
    if (!local) throw CommandError("the time server is a real web server (--time-server); it cannot be scripted");
    // The word counts are part of each test, so `offset` without a time or `fail` with an extra
    // word ends in the usage message. The time goes through ParseDuration, so "-1h" sets an offset
    // of -3600 s.
    if (a[0] == "offset" && a.size() == 2) {
      local->SetOffset(ParseDuration(a[1]));
    } else if (a[0] == "fail" && a.size() == 1) {
      local->SetMode(sdk::LocalTimeServer::Mode::Fail);
    } else if (a[0] == "never" && a.size() == 1) {
      local->SetMode(sdk::LocalTimeServer::Mode::Never);
    } else {
      throw CommandError("say `timeserver`, `timeserver offset SECONDS`, `timeserver fail` or `timeserver never`");
    }
  }
  // Printed after scripting as well, so the answer shows the setting just made.
  d.out() << server->Describe() << "\n";
}

// Driver::Start reports failure through its result and a string; throwing the string lets Execute
// print it with the source and line like other failures. The row must not require a running game,
// or the command could not be used after `quit`.
void Start(Driver& d, const Args&) {
  std::string error;
  if (!d.Start(error)) throw CommandError(error);
}

// Works with and without a running game, so each subcommand that needs the game tests for it. The
// subcommands are handled from the top down and return, and what reaches the end is an unknown
// word.
void Store(Driver& d, const Args& a) {
  // Handled before the store is looked up, because the switch belongs to the Driver and must work
  // when there is no store object yet.
  if (a.size() == 1 && (a[0] == "unreachable" || a[0] == "reachable")) {
    // Whether the store can be reached when the game next starts it.
    d.SetStoreReachable(a[0] == "reachable");
    return;
  }
  // The shared pointer keeps the store alive for the whole command. With the game closed the hooks
  // are empty, so a store object is made over the data folder just for this command; without a
  // data folder there is none to make.
  std::shared_ptr<sdk::LocalStoreService> store = d.hooks().store;
  // Between runs the receipts on disk stand for the store, as its next start reads them.
  if (!store && !d.running() && !d.options().dataDir.empty())
    store = std::make_shared<sdk::LocalStoreService>(d.options().dataDir);
  if (!store) throw CommandError("the game has no store");
  if (a.empty()) {
    d.out() << store->Describe();
    // The last purchase is known to the running game only, so it is left out between runs.
    if (d.hooks().lastPurchase && d.running()) d.out() << d.hooks().lastPurchase() << "\n";
    return;
  }
  using Answer = sdk::LocalStoreService::Answer;
  const std::string& what = a[0];
  if (what == "renewals") {
    if (a.size() != 2 || (a[1] != "on" && a[1] != "off")) throw CommandError("say `store renewals on|off`");
    store->SetRenewals(a[1] == "on");
    return;
  }
  if (what == "next") {
    if (a.size() < 2) throw CommandError("say `store next approve|decline|cancel|pending|fail REASON`");
    const std::string& answer = a[1];
    // Filled in completely before it is given to the store, so a wrong word or reason leaves the
    // store's script as it was.
    sdk::LocalStoreService::ScriptedAnswer scripted;
    if (answer == "approve") scripted.answer = Answer::Approve;
    else if (answer == "decline") scripted.answer = Answer::Decline;
    else if (answer == "cancel") scripted.answer = Answer::Cancel;
    else if (answer == "pending") scripted.answer = Answer::Pending;
    else if (answer == "fail") {
      if (a.size() < 3) throw CommandError("say `store next fail REASON` (as PurchasingUnavailable, Unknown ...)");
      const auto reason = sdk::ParsePurchaseFailureReason(a[2]);
      if (!reason) throw CommandError("no store failure reason " + a[2]);
      // Only a failure carries a reason, so both members are set together here, while the other
      // answers set just the answer.
      scripted = {Answer::Fail, *reason};
    } else {
      throw CommandError("say `store next approve|decline|cancel|pending|fail REASON`");
    }
    // The limit depends on the answer, since only `fail` has a third word: `store next approve
    // now` has three words where two are allowed and is refused.
    if (a.size() > (answer == "fail" ? 3u : 2u)) throw CommandError("too many words after `store next " + answer + "`");
    store->ScriptNext(scripted);
    return;
  }
  // `renewals` and `next` have returned by now, so `buy` is the only word left that may be
  // followed by another.
  if (a.size() > 2 || (what != "buy" && a.size() > 1)) throw CommandError("too many words after `store " + what + "`");

  if (what == "approve-pending") {
    d.out() << store->ApprovePending() << " purchase(s) approved\n";
    // The frame gives a running game the chance to react to the approvals; between runs there is
    // no engine, and RunFrames would throw.
    if (d.running()) d.RunFrames(1);
    return;
  }
  if (what == "buy" || what == "restore") {
    // The hooks called below are filled by the boot and cleared by Quit, so they must not be used
    // without a running game.
    if (!d.running()) throw CommandError("the game is not running");
    if (what == "buy" && a.size() != 2) throw CommandError("say `store buy PACKID` (as IAP_COIN_PACK_1)");
    const std::string error = what == "buy" ? d.hooks().buyProduct(a[1]) : d.hooks().restorePurchases();
    // An empty string from the hook means that no error was reported; other text becomes the
    // command's failure. The frame below runs only in the first case.
    if (!error.empty()) throw CommandError(error);
    d.RunFrames(1);
    return;
  }
  throw CommandError(
      "say `store`, `store next ...`, `store approve-pending`, `store buy PACKID`, `store restore` or `store unreachable|reachable`");
}

// The cloud-storage stand-in of the content service: scripts how its next sign-ins and
// transfers answer and shows what it was asked.
void Bundles(Driver& d, const Args& a) {
  // Scripted before the first start too: the stand-in is the one this driver's game will use.
  LaunchOptions& launch = LaunchOptions::Current();
  // The launch options are shared by the whole process and may hold a service for another driver's
  // folder. It is dropped only when the folder differs, so with the same folder the scripted
  // answer and the log carry over from one command to the next. The folder must be set before
  // CloudStorage() is called below.
  if (launch.bundlesDir != d.options().bundlesDir) {
    launch.bundlesDir = d.options().bundlesDir;
    launch.cloudStorageService.reset();
  }
  auto* storage = dynamic_cast<sdk::LocalCloudStorageService*>(launch.CloudStorage().get());
  // The cast gives null both for another kind of service and for none at all, so one message
  // covers both.
  if (!storage) throw CommandError("the cloud storage is not the local stand-in");
  if (!a.empty()) {
    if (a[0] == "ok") storage->SetAnswer(sdk::CloudAnswer::Ok);
    else if (a[0] == "fail") storage->SetAnswer(sdk::CloudAnswer::Fail);
    else if (a[0] == "never") storage->SetAnswer(sdk::CloudAnswer::Never);
    else throw CommandError("say `bundles ok`, `bundles fail` or `bundles never`");
  }
  d.out() << "bundles: " << (storage->folder().empty() ? std::string("no folder") : storage->folder())
          << ", answers " << sdk::ToString(storage->answer()) << "\n";
  // The version is read from the engine's settings, so it is shown only while the game runs;
  // d.engine() would throw otherwise.
  if (d.running()) d.out() << "  downloaded configuration version " << d.engine().settings().GetInt("version", 0) << "\n";
  for (const auto& line : storage->log()) d.out() << "  " << line << "\n";
}

// The local ad networks: whether loads fill, what the next shown ad does, and each format's state.
void Ads(Driver& d, const Args& a) {
  LaunchOptions& launch = LaunchOptions::Current();
  // The script lives in the process-wide options, not in the engine, so its settings and counters
  // survive `quit` and `start` on the same data folder. Another folder begins with a fresh script.
  if (launch.adScriptDataDir != d.options().dataDir || !launch.adScript) {
    launch.adScript = std::make_shared<sdk::LocalAdScript>();
    launch.adScriptDataDir = d.options().dataDir;
  }
  sdk::LocalAdScript& script = *launch.adScript;
  if (!a.empty()) {
    // A setting returns without printing the state, so only the plain `ads` command reports.
    if (a[0] == "fill" && a.size() == 2 && (a[1] == "on" || a[1] == "off")) {
      script.fill = a[1] == "on";
    } else if (a[0] == "next" && a.size() == 2) {
      sdk::AdShowOutcome outcome;
      if (!sdk::TryParseAdShowOutcome(a[1], outcome))
        throw CommandError("say `ads next complete`, `skip`, `fail` or `never`");
      // Assigned only after the word parsed, so a wrong word leaves the earlier choice in place.
      script.next = outcome;
    } else {
      throw CommandError("say `ads`, `ads fill on|off` or `ads next complete|skip|fail|never`");
    }
    return;
  }
  // With nothing scripted, the next ad is shown as Complete. The note on the last load is left out
  // until a load has started, as there is no last one to describe before.
  d.out() << "ads: fill " << (script.fill ? "on" : "off") << ", next shown ad "
          << sdk::ToString(script.next.value_or(sdk::AdShowOutcome::Complete)) << ", load " << script.loadSeconds
          << " s, show " << script.showSeconds << " s\n"
          << "  requests: " << script.personalisedLoads << " personalised, " << script.nonPersonalisedLoads
          << " not personalised" << (script.loadsStarted ? (script.lastLoadPersonalised ? " (last personalised)"
                                                                                         : " (last not personalised)")
                                                         : "")
          << "\n";
  // Both the hook and its result are optional, so the part about each format is simply left out
  // when the game has nothing to tell.
  auto& hook = d.hooks().adsState;
  if (d.running() && hook)
    if (auto state = hook()) d.out() << *state;
}

// The consent platform and the phone's tracking authorisation are kept per data folder, as boot does.
void UsePrivacyFolder(Driver& d) {
  LaunchOptions& launch = LaunchOptions::Current();
  // Returning early on the same folder is what keeps scripted answers and counters between
  // commands. For another folder both services are dropped together, since each keeps its data by
  // folder.
  if (launch.privacyDataDir == d.options().dataDir) return;
  launch.privacyDataDir = d.options().dataDir;
  launch.consentService.reset();
  launch.trackingService.reset();
}

// The consent platform: how its form answers next, and the choice the phone keeps.
void Consent(Driver& d, const Args& a) {
  // Must come before Consent() is called, or the command could script a service that belongs to
  // another data folder.
  UsePrivacyFolder(d);
  auto* platform = dynamic_cast<sdk::LocalConsentService*>(LaunchOptions::Current().Consent());
  if (!platform) throw CommandError("the consent platform is not the local stand-in");
  if (!a.empty()) {
    // The parser writes straight into the platform's answer, so a successful parse is the whole
    // change and nothing more is set afterwards.
    if (!sdk::TryParseConsentAnswer(a[0], platform->answer))
      throw CommandError("say `consent accept`, `decline`, `error` or `never`");
    return;
  }
  // The stored choice is read only while the game runs; before that, a text stands in its place.
  // The answer and the counters come from the platform object and are shown in both cases.
  d.out() << "consent: the form answers " << sdk::ToString(platform->answer) << "; stored choice "
          << (d.running() ? sdk::ToString(sdk::StoredConsentChoice()) : "(read at start)") << "; "
          << platform->updates << " requests, " << platform->formsShown << " forms shown\n";
}

// The phone's tracking authorisation (0 not determined, 1 restricted, 2 denied, 3 authorised).
void Tracking(Driver& d, const Args& a) {
  // As with `consent`, the folder has to be settled before the service is fetched.
  UsePrivacyFolder(d);
  auto* phone = dynamic_cast<sdk::LocalTrackingService*>(LaunchOptions::Current().Tracking());
  if (!phone) throw CommandError("the tracking authorisation is not the local stand-in");
  if (!a.empty()) {
    if (a[0] == "allow") phone->Script(3);
    else if (a[0] == "deny") phone->Script(2);
    else throw CommandError("say `tracking allow` or `tracking deny`");
    // The returned status is not used; the call is made for its effect on the stored value.
    // Between runs it is left out.
    if (d.running()) phone->Status();  // kept by the phone at once
    return;
  }
  d.out() << "tracking: status " << (d.running() ? std::to_string(phone->Status()) : std::string("(read at start)"))
          << "\n";
}

// The sponsored-campaign service: plays one completed campaign that pays AMOUNT as the service
// reports it (anything, even a negative or broken number), scripts whether the server has
// campaigns and how the player answers the next intro, reports one of its screens, stands in for
// closing a screen that offers the intro, or shows its state.
void Sponsor(Driver& d, const Args& a) {
  // The manager exists only in a game that set it up, and its service may be of another kind. Both
  // cases end in the same message, and below this point both pointers can be used freely.
  MonetizrSponsoredManager* manager = MonetizrSponsoredManager::Instance();
  auto* service = manager ? dynamic_cast<sdk::LocalSponsorService*>(manager->service.get()) : nullptr;
  if (!service) throw CommandError("the sponsor service is not running");
  const char* usage =
      "say `sponsor reward AMOUNT`, `sponsor campaigns on|off`, `sponsor next skip|complete`, "
      "`sponsor event PLACEMENT TYPE` or `sponsor route trivia|submain|minigame|battlepass`";
  if (!a.empty()) {
    // From here on a[1] exists, and only `event` can have a third word, so the branches below need
    // not test for a missing one.
    if (a.size() != 2 && !(a[0] == "event" && a.size() == 3)) throw CommandError(usage);
    if (a[0] == "reward") {
      // strtod leaves end at the first character it could not use. If anything remains, as in
      // "12abc", the amount is sent as NaN instead of being refused, so that a broken report
      // reaches the game. "-5" is passed on as it is.
      char* end = nullptr;
      double amount = std::strtod(a[1].c_str(), &end);
      if (a[1].empty() || *end != '\0') amount = std::numeric_limits<double>::quiet_NaN();
      if (!service->Reward(amount)) throw CommandError("the sponsor service has not started");
    } else if (a[0] == "campaigns" && (a[1] == "on" || a[1] == "off")) {
      service->serverHasCampaigns = a[1] == "on";
    } else if (a[0] == "next" && (a[1] == "skip" || a[1] == "complete")) {
      service->nextEngageStatus = a[1] == "complete" ? 1 : 0;
    } else if (a[0] == "event" && a.size() == 3) {
      int type = -1;
      // The whole word must be used up, so "2x" is refused along with 7 and -1; only 0 to 6 go on
      // to the service.
      const auto [p, ec] = std::from_chars(a[2].data(), a[2].data() + a[2].size(), type);
      if (ec != std::errc() || p != a[2].data() + a[2].size() || type < 0 || type > 6)
        throw CommandError("the event TYPE is a number from 0 (impression) to 6 (notification)");
      if (!service->Event(a[1], type)) throw CommandError("the sponsor service has not started");
    } else if (a[0] == "route") {
      // Ties the words of the usage text to the routes. A new route needs a row here and its word
      // in that text.
      static const std::pair<const char*, MonetizrOpenRoute> routes[] = {
          {"trivia", MonetizrOpenRoute::FromTrivia},
          {"submain", MonetizrOpenRoute::FromSubmain},
          {"minigame", MonetizrOpenRoute::FromMiniGame},
          {"battlepass", MonetizrOpenRoute::FromBattlePass}};
      const auto* found = std::find_if(std::begin(routes), std::end(routes), [&](const auto& r) { return a[1] == r.first; });
      if (found == std::end(routes)) throw CommandError(usage);
      manager->TriggerShowIntroPopup(found->second);
    } else {
      throw CommandError(usage);
    }
    // Reached only when a subcommand worked, as the others have thrown; the frame lets the game
    // act on what was just reported or changed.
    d.RunFrames(1);
    return;
  }
  // Puts the manager's view, such as its reward cap and cooldown, beside the service's own
  // counters, so that a difference between the two can be seen.
  d.out() << "sponsor: campaigns " << (manager->IsEnableMonetizr() ? "on" : "off") << ", reward cap "
          << manager->RewardCap() << ", " << service->rewards << " rewards\n"
          << "  service: " << (service->HasCampaignsAndActive() ? "campaigns active" : "no active campaigns")
          << ", teaser " << (service->teaserShown ? "shown" : "hidden") << ", " << service->intros << " intros"
          << (manager->IsCoolingDown() ? " (cooling down)" : "") << "\n";
}

// The phone's schedule of local notifications, as the stand-in keeps it in the data folder.
void Notifications(Driver& d, const Args&) {
  // Builds its own reader over the data folder instead of asking the game, so the list is what the
  // folder holds.
  const sdk::LocalNotificationService layer(d.options().dataDir);
  const auto list = layer.Scheduled();
  // The device clock, not real time, so a `clock` move changes the minutes shown.
  const std::int64_t now = d.engine().clock().UtcNowMicros();
  d.out() << "notifications: " << list.size() << " scheduled\n";
  for (const auto& n : list) {
    // Microseconds to minutes: a delivery 90000000 ahead gives 1.5 and prints "in 1.5 min", while
    // the same distance behind gives -1.5 and prints "delivered 1.5 min ago". The sign picks the
    // words and abs removes it from the number.
    const double minutes = static_cast<double>(n.deliveryUtcMicros - now) / 60e6;
    d.out() << "  " << (minutes < 0 ? "delivered " : "in ") << fmt::format("{:.1f}", std::abs(minutes))
            << (minutes < 0 ? " min ago" : " min") << " [" << n.group << "] " << n.title << ": " << n.body << "\n";
  }
}

// The store's in-app review stand-in: scripts whether the next reviews show and what it was asked.
void Review(Driver& d, const Args& a) {
  // The service comes from the process-wide options, so the answer can be scripted before the game
  // starts.
  auto* review = dynamic_cast<sdk::LocalInAppReviewService*>(LaunchOptions::Current().InAppReview().get());
  if (!review) throw CommandError("the in-app review is not the local stand-in");
  if (!a.empty()) {
    if (a[0] == "ok") review->answer = sdk::LocalInAppReviewService::Answer::Ok;
    else if (a[0] == "fail") review->answer = sdk::LocalInAppReviewService::Answer::RequestFails;
    else throw CommandError("say `review ok` or `review fail`");
  }
  // Shown after scripting too, which confirms the new answer together with the counts so far.
  d.out() << "review: answers " << (review->answer == sdk::LocalInAppReviewService::Answer::Ok ? "ok" : "fail") << ", "
          << review->requests << " requested, " << review->launches << " shown\n";
}

// `fight`: the running fight's (or the open machine's) state; `fight aim DEGREES`: waits until the
// player may tap and the arrow stands at that angle (-45 to 45; 0 is the centre of the timing window).
void FightCommand(Driver& d, const Args& a) {
  d.engine();
  if (a.empty()) {
    const GameMiniManager* host = GameMiniManager::Instance();
    const _Minigame* fight = host ? host->GetMinigame() : nullptr;
    const _MinigameScene* machine = _MinigameScene::Instance();
    // Between fights, the open machine or trivia quiz.
    const TriviaManager* trivia = TriviaManager::Instance();
    TriviaPopMenu* quiz = trivia ? trivia->triviaPopMenu.Get() : nullptr;
    // The quiz is described only when no fight is in progress, no machine is open and its menu is
    // active; a menu that exists but is hidden does not count.
    if (!(fight && fight->InProgress()) && !machine && quiz && quiz->gameObject().activeInHierarchy()) {
      d.out() << quiz->Describe();
      return;
    }
    // A fight in progress comes first, then an open machine. A finished fight is described only
    // when no machine is open, so its result can still be read afterwards.
    d.out() << (fight && (fight->InProgress() || !machine) ? fight->Describe()
                : machine                                  ? machine->Describe()
                                                           : std::string("no fight\n"));
    return;
  }
  if (a[0] != "aim" || a.size() != 2) throw CommandError("say `fight` or `fight aim DEGREES`");
  const double angle = ParseNumber(a[1], "the angle");
  // The arrow never reaches an angle beyond its amplitude, so without this test the loop would
  // wait out its whole limit for nothing.
  if (std::fabs(angle) > TimingBarSwing::kAmplitude) throw CommandError("the arrow swings between -45 and 45 degrees");
  // While paused, RunFrames moves only the clock, so the arrow would stand still and the loop
  // could not succeed.
  if (d.paused()) throw CommandError("the application is paused");
  // 120 s is 7200 frames of game time, not real time.
  const std::int64_t limit = FramesFor(120);
  for (std::int64_t i = 0;; ++i) {
    // Fight, machine and bar are looked up again on each pass, because the frame run at the end of
    // the last one may have ended or replaced them. Pointers must not be kept across RunFrames.
    _Minigame* fight = RunningFight();
    const _MinigameScene* machine = fight ? nullptr : _MinigameScene::Instance();
    if (!fight && !machine) throw CommandError("no fight is running");
    // Gives up at once instead of waiting for a tap the machine will not take.
    if (machine && machine->IsPlay()) throw CommandError("the machine's blow is taken");
    const engine::Animator* bar = fight ? fight->TimingAnimator.Get() : machine->timingAnimator.Get();
    // A bar or swing that is not there yet is no error; the loop runs another frame and looks
    // again.
    const auto* swing = bar ? bar->gameObject().GetComponent<TimingBarSwing>() : nullptr;
    const bool mayTap = fight ? fight->Me.Ready : machine->IsInteract();
    if (mayTap && swing && swing->Running()) {
      const double left = swing->SecondsUntil(angle);
      // Acts only when the angle is less than one frame away. A negative time or a longer one
      // means another full frame.
      if (left >= 0 && left < Driver::kFrame) {
        // A shortened step stops the arrow at the angle: with 0.010 s left, a full frame would
        // carry it about 0.007 s past. No frame follows, so a `tap` right after this command lands
        // there, as Tap touches before it runs its frame.
        if (left > 0) d.engine().Step(left);
        return;
      }
    }
    // Tested after the look at the arrow, so the state after the last allowed frame still gets its
    // chance.
    if (i >= limit) throw CommandError("the player could not tap for 120 s");
    d.RunFrames(1);
  }
}

// A press held on an object for a while, as a finger would, then released.
void Hold(Driver& d, const Args& a) {
  // The line is split into words and the row wants exactly two, so the object's name cannot
  // contain spaces here.
  d.engine();
  engine::GameObject* target = engine::ScreenReadout::FindObject(a[0]);
  if (!target) throw CommandError("there is no visible object " + a[0]);
  const double seconds = ParseDuration(a[1]);
  // Zero is allowed and gives a press and release with no frame between them.
  if (seconds < 0) throw CommandError("cannot hold for a negative time");
  const engine::InputResult r = engine::EventSystem::BeginTouch(*target, {});
  if (r != engine::InputResult::Delivered) throw CommandError(std::string("the press did not land: ") + ToString(r));
  // The touch stays down while these frames run, so the game sees a held finger: 0.5 s is 30
  // frames. EndTouch has to follow, or the press would remain for later commands.
  d.RunFrames(FramesFor(seconds));
  engine::EventSystem::EndTouch({});
  d.RunFrames(1);
}

// Types a line into the in-game debug console: what the command logged, then what it returned.
void ConsoleCommand(Driver& d, const Args& a) {
  d.engine();
  DebugConsole* console = DebugConsole::Instance();
  if (!console) throw CommandError("the console is off");
  const engine::Console::Result result = console->Run(a[0]);
  // The logged lines are printed before the result is tested, so a command that fails still shows
  // what it logged on the way. The frame at the end runs only after a success.
  for (const std::string& line : result.lines) d.out() << line << "\n";
  if (!result.ok) throw CommandError(result.error);
  if (!result.output.empty()) d.out() << result.output << "\n";
  d.RunFrames(1);
}

// Goes through the driver's own list, so commands added with AddCommand are shown too. The usage
// is padded to 22 characters: "ui" gets 20 spaces, and a usage of 22 or more gets one so that the
// help text never touches it.
void Help(Driver& d, const Args&) {
  for (const auto& c : d.commands())
    d.out() << "  " << c.usage << std::string(c.usage.size() < 22 ? 22 - c.usage.size() : 1, ' ') << c.help << "\n";
}

}  // namespace

// Each row gives name, usage, help, least and most arguments, whole-rest flag, needs-game flag and
// function. A whole-rest row gets at most one argument, so a higher maximum there would have no
// effect. A row that does not need the game must cope with no engine and with empty hooks. The
// counts must match how the function indexes its arguments, since Execute checks nothing else.
const std::vector<DriverCommand>& BuiltInCommands() {
  static const std::vector<DriverCommand> table = {
      {"wait", "wait SECONDS", "runs frames of 1/60 s for that much game time (units s, m, h, d allowed)", 1, 1, false,
       true, Wait},
      {"frames", "frames N", "runs N frames of 1/60 s", 1, 1, false, true, Frames},
      {"tap", "tap [N]", "taps the training area (TapZone) N times, one tap a frame", 0, 1, false, true, Tap},
      {"fight", "fight [aim DEGREES]",
       "shows the running fight (turn, arrow, HP, combo, coins), the open machine (arrow, score, best, reels, "
       "reward) or the open trivia quiz (question, answers, streak, best, reward); `aim` waits until the player "
       "may tap with the arrow at DEGREES (0: the centre)",
       0, 2, false, true, FightCommand},
      {"click", "click NAME",
       "clicks the first active, interactable button (or check box) named NAME (or with that path), then runs a frame", 1, 1, true,
       true, Click},
      {"hold", "hold NAME SECONDS", "presses the named object, holds the press that long (units s, m allowed), releases",
       2, 2, false, true, Hold},
      {"console", "console COMMAND [ARGS]",
       "types the line into the in-game debug console and shows what it logged and returned; an error while the "
       "console is off",
       1, 1, true, true, ConsoleCommand},
      {"type", "type NAME [TEXT]", "empties the named input field and types TEXT into it, as a player would", 1, 1,
       true, true, TypeCommand},
      {"ui", "ui", "shows the visible screen: texts and buttons by screen and popup, and the slot under each lucky spin's arrow",
       0, 0, false, true, Ui},
      {"sounds", "sounds", "shows what was heard since the last `sounds`: music, sound and interface plays", 0, 0,
       false, true, Sounds},
      {"text", "text NAME", "shows the text of the named text object", 1, 1, true, true, TextCommand},
      {"state", "state [MEMBER]", "shows the player state as JSON, or one member (dots go deeper)", 0, 1, true, false,
       State},
      {"pause", "pause", "pauses the application, as the phone would (frames stop, the clock goes on)", 0, 0, false,
       true, [](Driver& d, const Args&) { d.SetPaused(true); }},
      {"resume", "resume", "resumes the application", 0, 0, false, true,
       [](Driver& d, const Args&) { d.SetPaused(false); }},
      {"quit", "quit", "quits the application and shuts the game down; the files stay", 0, 0, false, true,
       [](Driver& d, const Args&) { d.Quit(); }},
      {"start", "start", "starts the game again on the same data folder, keeping the clock", 0, 0, false, false, Start},
      {"clock", "clock +SECONDS", "moves the device clock (and network time); a negative time moves it back", 1, 1,
       false, false, [](Driver& d, const Args& a) { d.MoveClock(ParseDuration(a[0])); }},
      {"events", "events [N] [NAME]",
       "shows the last N (20) events the analytics and attribution services got in this run, only NAME's if given",
       0, 2, false, true, Events},
      {"network", "network on|off", "switches the network connection", 1, 1, false, false, Network},
      {"timeserver", "timeserver [offset SECONDS|fail|never]",
       "shows the network time server; scripts it to answer the device clock moved by SECONDS, fail or never answer",
       0, 2, false, false, TimeServerCommand},
      {"store", "store [next ANSWER|approve-pending|buy PACKID|restore|unreachable|reachable|renewals on|off]",
       "lists the store's products, receipts and subscriptions, or scripts its next answer", 0, 3, false, false, Store},
      {"bundles", "bundles [ok|fail|never]",
       "scripts how cloud storage answers the next sign-ins and bundle downloads; shows what it was asked", 0, 1,
       false, false, Bundles},
      {"ads", "ads [fill on|off | next complete|skip|fail|never]",
       "scripts the local ad networks (loads fill or fail; the next shown ad's outcome), or shows each format's state",
       0, 2, false, false, Ads},
      {"sponsor", "sponsor [reward AMOUNT | campaigns on|off | next skip|complete | event PLACEMENT TYPE | route ROUTE]",
       "the sponsored campaigns: plays a completed campaign paying AMOUNT, scripts the server's campaigns and the next "
       "intro's answer, reports a screen's event, closes a screen that offers the intro; shows the teaser, intros and cap",
       0, 3,
       false, true, Sponsor},
      {"consent", "consent [accept|decline|error|never]",
       "scripts how the consent form answers next (error: the request fails; never: no answer); shows the stored "
       "choice", 0, 1, false, false, Consent},
      {"tracking", "tracking [allow|deny]", "sets the phone's tracking authorisation; shows it", 0, 1, false, false,
       Tracking},
      {"notifications", "notifications", "lists the local notifications the phone has scheduled", 0, 0, false, true,
       Notifications},
      {"review", "review [ok|fail]", "scripts whether the store's in-app review shows; shows what it was asked", 0,
       1, false, false, Review},
      {"help", "help", "lists the commands", 0, 0, false, false, Help},
  };
  // The table is built once, on the first call, and lives until the program ends, so the reference
  // stays valid. Drivers copy it, so rows they add do not show up here.
  return table;
}

}  // namespace cavolta
