/*
 * Rotates the shortcut icons by two counters: Update drains the pause, DisplayMinigame then shows
 * the current icon while the display time drains, and IncreaseMinigame picks the next one. Remote
 * or cached configuration sets both times and the unlock levels, which MinigameSupported compares
 * with the player's progress. The icons and the configured list are separate vectors joined by the
 * icon object's name. The icons must be in place before Start, which attaches the rotation's click
 * handlers. League notices are worked out apart from the rotation, when CheckNotification is
 * called.
 */
#include "fights/minigames_menu.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/remote_config_reader.h"
#include "core/timer.h"
#include "engine/engine.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "fights/leader_board_manager.h"
#include "fights/minigame_machine_data.h"
#include "fights/trivia_manager.h"
#include "progression/game_tutorial_manager.h"
#include "room/game_room_manager.h"
#include "services/game_analytics_manager.h"
#include "ui/main_menu.h"
#include "ui/menu_tab_btn_ui_handler.h"

namespace {

constexpr const char* kCountdownKey = "MinigamesMenu_countdown";
constexpr const char* kDurationKey = "MinigamesMenu_duration";
constexpr const char* kGamesKey = "MinigamesMenu_games";
constexpr float kIconShowReportDelay = 0.5f;

// Without a game state the progress counts as 0, which keeps the whole built-in list locked, since
// its lowest level is 2.
int Progress() {
  const GameState* state = GameManager::CurrentState();
  return state ? state->Progress : 0;
}

std::string Lower(std::string text) {
  // The parameter is unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char may hold for non-ASCII bytes.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The icon reports of the machines and the dress-up room; trivia reports through its manager.
const char* IconReportName(const std::string& iconName) {
  if (iconName == "PunchMachine") return "punch";
  if (iconName == "HammerMachine") return "hammer";
  if (iconName == "Submain") return "submain";
  return nullptr;
}

// The list's entries in order; nullopt when the text is no list. Entries without a text name or
// a whole level are skipped.
std::optional<std::vector<MinigamesMenu::Minigame>> ParseList(const nlohmann::json& games) {
  // An empty array is still a list and yields an empty vector; a null document, as made from empty
  // text, is not and yields nullopt.
  if (!games.is_array()) return std::nullopt;
  std::vector<MinigamesMenu::Minigame> list;
  for (const auto& entry : games) {
    const auto name = entry.is_object() ? entry.find("name") : entry.end();
    const auto level = entry.is_object() ? entry.find("level") : entry.end();
    if (!entry.is_object() || name == entry.end() || !name->is_string() || level == entry.end() ||
        !level->is_number_integer()) {
      engine::Log::Warning("[MinigamesMenu] A minigame entry without a name and a level is skipped: {}", entry.dump());
      continue;
    }
    // The level is read as 64 bits and clamped before narrowing, so 5000000000 becomes 1000000 and
    // -7 becomes -1 instead of wrapping in the int.
    list.push_back({name->get<std::string>(), static_cast<int>(std::clamp<std::int64_t>(level->get<std::int64_t>(), -1, 1'000'000))});
  }
  return list;
}

}  // namespace

// ---- Configuration -------------------------------------------------------------------------------

bool MinigamesMenu::ApplyList(const std::string& text) {
  // The current list is replaced only after the text has parsed as a list, so a false result means
  // that nothing changed and the caller can try another source.
  const nlohmann::json games = text.empty() ? nlohmann::json() : engine::ParseJson(text);
  auto list = ParseList(games);
  if (!list) return false;
  _minigames = std::move(*list);
  return true;
}

// Online, the remote values are taken over and cached; offline, the cache is read back. Either way
// the timers restart, so new times apply from a full pause.
void MinigamesMenu::RemoteConfigUpdate(bool isOnline) {
  engine::SettingsStore& settings = engine::Engine::Current().settings();
  if (isOnline) {
    const std::string text = RemoteConfigReader::ValueOf("config_minigames");
    // Empty text becomes a null document, which passes without a warning and leaves the list as it
    // is.
    const nlohmann::json doc = text.empty() ? nlohmann::json() : engine::ParseJson(text);
    if (!text.empty() && !doc.is_object())
      engine::Log::Warning("[MinigamesMenu] \"config_minigames\" is not a JSON object; the list is kept");
    if (auto v = RemoteConfigReader::NumberAsFloat(doc, "countdown", 0, RemoteConfigReader::MaxDurationSeconds, "MinigamesMenu"))
      _countdown = *v;
    if (auto v = RemoteConfigReader::NumberAsFloat(doc, "duration", 0, RemoteConfigReader::MaxDurationSeconds, "MinigamesMenu"))
      _duration = *v;
    settings.SetFloat(kCountdownKey, _countdown);
    settings.SetFloat(kDurationKey, _duration);
    // A document without a usable "games" leaves the list and its cache as they are, so a later
    // offline start still finds the minigames.
    const auto games = doc.is_object() ? doc.find("games") : doc.end();
    if (doc.is_object() && games != doc.end()) {
      if (auto list = ParseList(*games)) {
        _minigames = std::move(*list);
        // The cache receives the list as it was sent, skipped entries included; ParseList filters
        // them again on an offline load.
        settings.SetString(kGamesKey, games->dump());
      } else {
        engine::Log::Warning("[MinigamesMenu] \"games\" is not a list; the list is kept");
      }
    }
    settings.Save();
  } else {
    // The field's present value serves as the default, so a missing key leaves the time unchanged,
    // for example at the initial 15 seconds.
    _countdown = settings.GetFloat(kCountdownKey, _countdown);
    _duration = settings.GetFloat(kDurationKey, _duration);
    // An empty or broken cache falls back to the built-in list.
    if (!ApplyList(settings.GetString(kGamesKey, minigamesSettingDefault))) {
      engine::Log::Warning("[MinigamesMenu] The cached minigame list is unreadable; the built-in list applies");
      ApplyList(minigamesSettingDefault);
    }
  }
  RestartTimers();
}

// ---- Unlock tests --------------------------------------------------------------------------------

bool MinigamesMenu::MinigameSupported(const std::string& minigameName) const {
  // With the built-in list and progress 5, trivia (2) and both machines (5) pass, while Submain
  // (11) does not. A name missing from the list is unsupported at any progress.
  const int progress = Progress();
  return std::any_of(_minigames.begin(), _minigames.end(),
                     [&](const Minigame& m) { return m.Level <= progress && m.Name == minigameName; });
}

bool MinigamesMenu::MinigameSupported() const {
  if (_current < 0 || _current >= static_cast<int>(m_minigames.size())) return false;
  const engine::GameObject* icon = m_minigames[static_cast<std::size_t>(_current)].GO.Get();
  return icon && MinigameSupported(icon->name());
}

// The first entry of that name decides. The value for an unlisted name is a level to show or
// compare; MinigameSupported does not use it and refuses such names even beyond level 100.
int MinigamesMenu::MinigameLevelSupported(const std::string& minigameName) const {
  for (const Minigame& m : _minigames)
    if (m.Name == minigameName) return m.Level;
  return kUnlistedLevel;
}

// ---- Lifecycle -----------------------------------------------------------------------------------

void MinigamesMenu::Awake() {
  instance_ = this;
  // A list that a configuration update has already filled is kept; the built-in one only fills an
  // empty list.
  if (_minigames.empty()) ApplyList(minigamesSettingDefault);
}

void MinigamesMenu::OnDestroy() {
  // The pointer is cleared only if it still refers to this object, so a newer menu that has taken
  // over stays reachable.
  if (instance_ == this) instance_ = nullptr;
}

void MinigamesMenu::Start() {
  if (MainMenu* screen = MainMenu::Instance()) _miniGamesBtn = screen->GetTabMenuBtn(MenuTabRoute::MiniGames);
  engine::Ref<MinigamesMenu> self(this);
  for (const Item& item : m_minigames) {
    engine::Button* button = item.GO ? item.GO->GetComponent<engine::Button>() : nullptr;
    if (!button) continue;
    // This handler moves the rotation on after a click: next icon, everything hidden, full pause.
    // The Ref is tested first because the menu may be gone when the button fires.
    button->onClick.Add([self] {
      if (!self) return;
      self->IncreaseMinigame();
      self->HideMinigame(false);
      self->RestartTimers();
    });
  }
  HideMinigame(false);
  RestartTimers();
}

void MinigamesMenu::OnEnable() {
  HideMinigame(false);
  RestartTimers();
}

void MinigamesMenu::RestartTimers() {
  _remaining = _countdown;
  _durationRemaining = _duration;
}

// ---- Rotation ------------------------------------------------------------------------------------

void MinigamesMenu::Update() {
  // While showing is disabled, neither counter moves, so the rotation stands still rather than
  // running on unseen.
  if (!isCanShowMinigameIcon || m_minigames.empty()) return;
  const float dt = engine::Time::deltaTime();
  // Once below zero the pause counter stays there until RestartTimers, so the following frames
  // keep entering the display branch. A countdown of 0 drops below zero on the first frame with a
  // positive delta.
  if (_remaining >= 0) _remaining -= dt;
  if (_remaining < 0) {
    DisplayMinigame();
    // The display time drains even when DisplayMinigame shows nothing, as for locked trivia or
    // during a cutscene, so such a turn passes empty and the rotation cannot get stuck on it.
    _durationRemaining -= dt;
    if (_durationRemaining < 0) {
      IncreaseMinigame();
      HideMinigame(true);
      RestartTimers();
    }
  }
  // The clamp keeps the index valid if _current lies outside the vector, which is known to be
  // non-empty here. With a duration of 5 and 2 seconds left, the bar stands at 0.4; a duration of
  // 0 avoids the division.
  const Item& item = m_minigames[static_cast<std::size_t>(std::clamp(_current, 0, static_cast<int>(m_minigames.size()) - 1))];
  if (item.GO && item.GO->activeSelf() && item.Progress)
    item.Progress->SetValueWithoutNotify(_duration > 0 ? _durationRemaining / _duration : 0);
}

inline void MinigamesMenu::DisplayMinigame() {
  const GameRoomManager* room = GameRoomManager::Instance();
  // An icon already on screen is taken down when a cutscene starts and can return afterwards if
  // display time remains.
  if (room && room->IsPlayingCutScene()) {
    HideMinigame(true);
    return;
  }
  if (_current < 0 || _current >= static_cast<int>(m_minigames.size())) return;
  engine::GameObject* icon = m_minigames[static_cast<std::size_t>(_current)].GO.Get();
  // The activeSelf test limits ShowIcon to the frame in which the icon appears; without it the
  // analytics events would repeat every frame.
  if (!icon || icon->activeSelf() || !MinigameSupported()) return;
  ShowIcon(icon);
}

// Once per rotation: the frames between ask only the checks above.
void MinigamesMenu::ShowIcon(engine::GameObject* icon) {
  // One pass both shows the chosen icon and hides the others, so at most one stays active.
  for (const Item& item : m_minigames)
    if (item.GO) item.GO->SetActive(item.GO.Get() == icon);
  const std::string name = icon->name();
  if (name == "Trivia") {
    if (TriviaManager* trivia = TriviaManager::Instance()) trivia->CheckTriviaAvailable();
  } else if (const char* report = IconReportName(name)) {
    const std::string iconName = report;
    // The delayed report uses the short name and the immediate one below the lower-cased object
    // name: "PunchMachine" is sent as "punch" here and as "punchmachine" there.
    Timer::DelayedCall(kIconShowReportDelay, [iconName] {
      if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->EventIconShow(iconName);
    }, this);
  }
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->MinigameShow(Lower(name));
}

// The flag has no effect: both values switch off all icons without touching the timers or
// _current.
void MinigamesMenu::HideMinigame(bool) {
  for (const Item& item : m_minigames)
    if (item.GO) item.GO->SetActive(false);
}

void MinigamesMenu::Increase() {
  const int count = static_cast<int>(m_minigames.size());
  // With four icons, index 3 wraps to 0. The count is tested because a modulo by zero is
  // undefined.
  _current = count > 0 ? (_current + 1) % count : 0;
}

// Stepping reaches index 0 after one round at the latest, so the loop ends even when nothing is
// unlocked. At progress 5 with the built-in list, leaving the hammer at 2 skips the locked Submain
// at 3 and stops at 0.
void MinigamesMenu::IncreaseMinigame() {
  // The trivia icon (index 0) always stops the search, unlocked or not.
  do Increase();
  while (_current != 0 && !MinigameSupported());
}

void MinigamesMenu::HideMinigames(bool isAutoHide) {
  HideMinigame(isAutoHide);
  RestartTimers();
}

// Stops the rotation and resets its timers, so after ContinueEnableMinigame the pause starts from
// its full length.
void MinigamesMenu::ForceShowPunchTutorial() {
  isCanShowMinigameIcon = false;
  HideMinigames(false);
  if (punchTutorialGO) punchTutorialGO->SetActive(true);
}

void MinigamesMenu::ContinueEnableMinigame() {
  isCanShowMinigameIcon = true;
  if (punchTutorialGO) punchTutorialGO->SetActive(false);
}

// ---- Machines and their league-up notices --------------------------------------------------------

void MinigamesMenu::OnMiniGamePunch() {
  if (GameRoomManager* room = GameRoomManager::Instance()) room->ShowMinigamePunchHammer(Exercise::Mini_Punch);
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance())
    analytics->EventIconClick("punch", MenuTabRoute::Home);
}

void MinigamesMenu::OnMiniGameHammer() {
  if (GameRoomManager* room = GameRoomManager::Instance()) room->ShowMinigamePunchHammer(Exercise::Mini_Hammer);
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance())
    analytics->EventIconClick("hammer", MenuTabRoute::Home);
}

// Both notices stay off until the minigame tutorial is finished. The tab carries one mark for the
// two machines, lit when either could move up a league.
void MinigamesMenu::CheckNotification() {
  const GameState* state = GameManager::CurrentState();
  if (!state || !state->IsTutorialFinished(NewTutorialName::MinigameTutorial)) {
    _isActivePunchNotification = false;
    _isActiveHammerNotification = false;
  } else {
    _isActiveHammerNotification = IsEnoughPowerToLeagueIncrease(LeaderBoardTitleIndex::Hammer);
    _isActivePunchNotification = IsEnoughPowerToLeagueIncrease(LeaderBoardTitleIndex::Punch);
  }
  if (MenuTabBtnUiHandler* tab = _miniGamesBtn.Get())
    tab->SetNotification(_isActivePunchNotification || _isActiveHammerNotification, 0, false);
}

void MinigamesMenu::ResetNotificationTrigger() {
  _isActivePunchNotification = false;
  _isActiveHammerNotification = false;
  _notificationAmount = 0;
  if (MenuTabBtnUiHandler* tab = _miniGamesBtn.Get()) tab->SetNotification(false, 0, false);
}

bool MinigamesMenu::IsEnoughPowerToLeagueIncrease(LeaderBoardTitleIndex title) const {
  if (title != LeaderBoardTitleIndex::Punch && title != LeaderBoardTitleIndex::Hammer) return false;
  const GameState* state = GameManager::CurrentState();
  LeaderBoardManager* boards = LeaderBoardManager::Instance();
  const auto index = static_cast<std::size_t>(title);
  // The title doubles as the index into the saved profiles, so a shorter list must be ruled out
  // before the access below.
  if (!state || !boards || index >= state->lsLeaderBoardProfile.size()) return false;
  const auto league = ParseLeagueIndex(state->lsLeaderBoardProfile[index].league);
  if (!league) return false;
  // Loaded once: a machine round may hold a row of it.
  if (_MinigameMachineData::GetAll().empty()) _MinigameMachineData::LoadDatabase(_MinigameMachineData::kResourceName);
  const _MinigameMachineDataSet* row = _MinigameMachineData::ForLevel(state->Progress);
  if (!row) return false;
  // The question is whether the best tap possible at the present progress would be enough for a
  // higher league, so the machine row's score is used and not one from the player's profile.
  const float perfect = (title == LeaderBoardTitleIndex::Punch ? row->punch : row->hammer).MaxScore_Achieved.y;
  // The perfect tap's score to two decimals (half to even) in hundredths; rounding the hundredths
  // at once keeps 0.29 from truncating to 28.
  const int best = static_cast<int>(std::nearbyint(static_cast<double>(perfect) * 100.0));
  return boards->IsHasLeagueCanIncrease(title, *league, best);
}
