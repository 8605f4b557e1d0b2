/*
 * Plays one blow on the punch or hammer machine and turns it into money. OnEnable picks the
 * machine and its row, and Init, which relies on both, places the character and lets taps in after
 * a delay. A tap freezes the bar and fixes the score at once; the character's clip then drives
 * cameras and effects through AlertObservers until OnMachineComplete starts the result. From there
 * the reels, the best score, the leaderboard and the win popup follow one another through
 * callbacks and delays. The reward is recorded in the game state as owed before the popup opens,
 * and is paid only on the way out.
 */
#include "fights/minigame_scene.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "ads/game_ads_manager.h"
#include "core/currency.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/leader_board_database.h"
#include "core/main_database.h"
#include "core/save_manager.h"
#include "core/submain_database.h"
#include "core/timer.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "fights/booster.h"
#include "fights/game_mini_manager.h"
#include "fights/leader_board_manager.h"
#include "room/character_manager.h"
#include "room/game_room_manager.h"
#include "room/machine_config.h"
#include "services/game_analytics_manager.h"
#include "ui/haptic_handler.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"
#include "ui/sound_handler.h"

namespace {

const char* StepName(_MinigameCameraStep step) {
  switch (step) {
    case _MinigameCameraStep::OPEN: return "OPEN";
    case _MinigameCameraStep::ZOOM: return "ZOOM";
    case _MinigameCameraStep::SCORE: return "SCORE";
  }
  return "";
}

void Show(const engine::Ref<engine::GameObject>& go, bool show) {
  if (go) go->SetActive(show);
}

bool LeaderBoardsEnabled() {
  const LeaderBoardManager* boards = LeaderBoardManager::Instance();
  return boards && boards->EnableLeaderBoard();
}

}  // namespace

// ---- The rules ----

float _MinigameScene::GetPercentFromAnimation(float rotation) {
  // Angles come as 0 to 360, so those past the window are moved a full turn down to measure the
  // distance from 0 on both sides. With a window of 30, for example, 345 becomes -15 and gives
  // 0.5, the same as 15; 180 becomes -180, and the negative result is raised to 0.
  float a = std::fmod(rotation, 360.0f);
  if (a < 0) a += 360.0f;
  if (a > kTimingWindow) a -= 360.0f;
  return std::max((kTimingWindow - std::fabs(a)) / kTimingWindow, 0.0f);
}

float _MinigameScene::ScoreOf(const _MinigameMachineLocalData& data, float percentage) {
  // The lowest score is a floor, not an offset. With lowest 20, perfect 90 and cap 80, a
  // percentage of 0.1 gives 20 (not 9), 0.5 gives 45, and 1 gives 80 because of the cap.
  const float raw = std::max(data.MaxScore_Achieved.x, data.MaxScore_Achieved.y * percentage);
  return std::min(std::fabs(raw), data.MaxScore_Machine);
}

// A speed above kMaxBarSpeed is not limited to it but replaced by the default, as 0 is.
float _MinigameScene::BarSpeed(float timingSpeed) {
  // A negative speed is bad data as much as 0 is.
  return timingSpeed > 0 && timingSpeed <= kMaxBarSpeed ? timingSpeed : kDefaultBarSpeed;
}

int _MinigameScene::PerfectScoreText(float perfect) {
  // Half to even, as the round-to-nearest mode does.
  const double rounded = std::nearbyint(static_cast<double>(perfect) * 100) / 100;
  // The result is a whole number of hundredths, so a perfect score of 12.5 gives 1250.
  const double hundredths = std::trunc(rounded * 100);
  // Converting a NaN, an infinity or a value beyond int's range to int is undefined, so those give
  // 0; 1e9 still fits a 32-bit int.
  if (!std::isfinite(hundredths) || std::fabs(hundredths) > 1e9) return 0;
  return static_cast<int>(hundredths);
}

// Takes hundredths and pads to four digits: 75 becomes "0075". A longer number is not cut.
std::string _MinigameScene::FormatScore(int hundredths) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d", hundredths);
  return buffer;
}

// ---- Opening ----

void _MinigameScene::Awake() { instance_ = this; }

void _MinigameScene::OnDestroy() {
  // BackToHome may have cleared instance_ already and another scene may have registered since;
  // that one must stay registered.
  if (instance_.Get() == this) instance_ = nullptr;
}

void _MinigameScene::OnEnable() {
  Show(characterPlaceholder, false);
  // Exercise has to be set before the object is enabled. With another value nothing below runs: no
  // machine, no row and no booster check.
  if (Exercise != ::Exercise::Mini_Punch && Exercise != ::Exercise::Mini_Hammer) return;
  exercise_ = Exercise;
  showsPunch_ = exercise_ == ::Exercise::Mini_Punch;
  Show(hammerMachine, !showsPunch_);
  Show(punchMachine, showsPunch_);
  engine::GameObject* shown = (showsPunch_ ? punchMachine : hammerMachine).Get();
  machine_ = shown ? shown->GetComponent<Machines>() : nullptr;
  if (Machines* m = machine_.Get()) {
    // The machine keeps this callback, so it holds a Ref and checks it instead of trusting a plain
    // pointer to the scene.
    engine::Ref<_MinigameScene> self(this);
    m->onHitAnimationDone = [self] {
      if (self) self->OnMachineComplete();
    };
  }
  if (bestScoreText) bestScoreText->SetText(FormatScore(BestScore()));
  // The table has to be loaded before GetMachineData looks up the row.
  _MinigameMachineData::LoadDatabase(_MinigameMachineData::kResourceName);
  GetMachineData();

  Show(leaderBoardButton, LeaderBoardsEnabled());
  Show(damageBoosterButton, false);
  // Enabling again replaces a check still waiting, so two never run side by side.
  StopRoutine(boosterCheck_);
  boosterCheck_ = StartRoutine(C_ShowBooster());
}

void _MinigameScene::GetMachineData() {
  const GameState* state = GameManager::CurrentState();
  // Without a game state the row of level 1 is used, unless a row is flagged for all levels.
  const _MinigameMachineDataSet* row = _MinigameMachineData::ForLevel(state ? state->Progress : 1);
  hasRow_ = row != nullptr;
  if (!row) {
    engine::Log::Error("[_MinigameScene] No machine row for level {}; the machine scores 0",
                       state ? state->Progress : 1);
    // With an all-zero row the bar still swings, since BarSpeed turns 0 into the default, but
    // ScoreOf gives 0 at any angle.
    _machineData = {};
    return;
  }
  // This is a copy, so DamageClicked can raise the perfect score for this visit without changing
  // the table.
  _machineData = showsPunch_ ? row->punch : row->hammer;
}

engine::Routine _MinigameScene::C_ShowBooster() {
  co_await engine::WaitSeconds{kBoosterCheckSeconds};
  // _isPlay is read after the wait because the tap may have come in the meantime; the button must
  // not appear once the blow is taken.
  if (!_isPlay && Booster::IsAvailable()) Show(damageBoosterButton, true);
}

const std::vector<engine::Ref<engine::GameObject>>* _MinigameScene::Cameras() const {
  return showsPunch_ ? &camerasPunch : &camerasHammer;
}

void _MinigameScene::SetCameraStep(_MinigameCameraStep step) {
  cameraStep_ = step;
  const auto* cameras = Cameras();
  // The step's number is the index of its camera in the list. That camera goes on and the others
  // off, so the order of the enum and of both camera lists must match.
  for (std::size_t i = 0; i < cameras->size(); ++i)
    if (const auto& camera = (*cameras)[i]) camera->SetActive(i == static_cast<std::size_t>(step));
  Show(timingBar, step == _MinigameCameraStep::OPEN);
}

int _MinigameScene::BestScore() const {
  const GameState* state = GameManager::CurrentState();
  if (!state) return 0;
  return showsPunch_ ? state->machinePunchBestScore : state->machineHammerBestScore;
}

void _MinigameScene::SetBestScore(int value) {
  GameState* state = GameManager::CurrentState();
  if (!state) return;
  (showsPunch_ ? state->machinePunchBestScore : state->machineHammerBestScore) = value;
}

// ---- Init ----

void _MinigameScene::Init(engine::GameObject* character) {
  // Call after OnEnable: the camera list, the machine, the exercise and the bar's speed used below
  // are all chosen there.
  SetCameraStep(_MinigameCameraStep::OPEN);
  InitMachine();
  InitCharacter(character);
  if (GameRoomManager* room = GameRoomManager::Instance()) room->UpdateExercise(exercise_);
  // The show is reported once the room names the machine, which the report is named after.
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->MachineShow();
  if (IsHammer())
    if (CharacterManager* manager = CharacterManager::Instance()) manager->UpdateAccessoryHammer();
  InitTimingBar();
  UpdateTimingTextValue();
  engine::Ref<_MinigameScene> self(this);
  // Until this runs, OnClicked takes no blow.
  Timer::DelayedCall(kTapDelaySeconds, [self] {
    if (self) self->_isInteract = true;
  }, this);
}

void _MinigameScene::InitMachine() {
  if (Machines* m = machine_.Get()) m->Reset();
}

void _MinigameScene::InitUI() {
  if (MenuManager* hub = MenuManager::Instance()) hub->HideAllGroup();
}

void _MinigameScene::InitCharacter(engine::GameObject* character) {
  if (GameMiniManager* host = GameMiniManager::Instance()) host->Init(character, characterStandPoint.Get(), 0);
  engine::Transform* avatar = character ? character->transform().Find("Avatar") : nullptr;
  // The animator is looked up on the child named "Avatar"; without that child Punch has no clip to
  // trigger.
  characterAnimator_ = avatar ? avatar->gameObject().GetComponent<engine::Animator>() : nullptr;
  const GameState* state = GameManager::CurrentState();
  // From here on a missing piece (avatar, state, level row or machine place) just leaves the
  // avatar where it stands.
  if (!avatar || !state) return;
  const auto row = MainDatabase::GetLevelTransform(state->CurrentCustomer(), state->Map, state->Progress);
  if (!row) return;
  if (const MachineConfigData* place = MachineConfig::Get(exercise_, row->TransformationPart(2)))
    avatar->SetLocalPosition(place->characterPosition);
}

void _MinigameScene::InitTimingBar() {
  engine::Animator* bar = timingAnimator.Get();
  if (!bar) return;
  bar->SetEnabled(true);
  bar->SetFloat("Speed", BarSpeed(_machineData.TimingSpeed));
}

void _MinigameScene::UpdateTimingTextValue() {
  // Shows the perfect score in hundredths, without the machine's cap. It has to run again when the
  // perfect score changes, as DamageClicked does.
  if (timingText) timingText->SetText(std::to_string(PerfectScoreText(_machineData.MaxScore_Achieved.y)));
}

void _MinigameScene::TimingPlay(bool value, bool) {
  // Disabling the animator leaves the arrow at the angle it had reached; the second argument has
  // no effect.
  if (engine::Animator* bar = timingAnimator.Get()) bar->SetEnabled(value);
}

void _MinigameScene::HideTimingText() {
  if (timingText) timingText->gameObject().SetActive(false);
}

float _MinigameScene::ArrowAngle() const {
  return timingArrow ? timingArrow->transform().localEulerAngles().z : 0.0f;
}

// ---- The blow ----

void _MinigameScene::OnClicked() {
  Show(damageBoosterButton, false);
  if (_isPlay || !_isInteract) return;
  // This flag lets the blow happen once. From here on OnBack refuses to leave, C_ShowBooster keeps
  // its button hidden and OnMachineComplete accepts the end of the blow.
  _isPlay = true;
  if (engine::GameObject* button = tapButton.Get()) {
    // Later taps give no feedback.
    if (auto* sound = button->GetComponent<SoundHandler>()) engine::Destroy(sound);
    if (auto* haptic = button->GetComponent<HapticHandler>()) engine::Destroy(haptic);
  }
  Punch();
}

void _MinigameScene::Punch() {
  // Score and timing are settled here, at the moment of the tap; the clip and the reels only play
  // out the result. _timingValue is the score before the machine's cap, _score the one after it.
  _timingPercentage = GetPercentFromAnimation(ArrowAngle());
  _timingValue = std::max(_machineData.MaxScore_Achieved.x, _machineData.MaxScore_Achieved.y * _timingPercentage);
  _score = ScoreOf(_machineData, _timingPercentage);
  TimingPlay(false, false);
  if (engine::Animator* animator = characterAnimator_.Get()) animator->SetTrigger(showsPunch_ ? "PunchAtk" : "HammerAtk");
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->MachineTap();
}

void _MinigameScene::AlertObservers(const std::string& key, const std::string& value) {
  // The hammer's events must come under the key "Punch" too, since no other key gets past this
  // line.
  if (key != "Punch") return;
  Machines* m = machine_.Get();
  if (value == "Target") {
    if (m) {
      m->SetStatus(MachineStatus::Hitted);
      Show(m->VFXHit, true);
    }
  } else if (value == "SwitchCamera") {
    SetCameraStep(_MinigameCameraStep::ZOOM);
  } else if (value == "SlowMotion") {
    // The time scale is global and lasts beyond this event, so a clip that sends SlowMotion must
    // also send TimeScaleBack.
    engine::Time::SetTimeScale(slowMotion);
  } else if (value == "TimeScaleBack") {
    engine::Time::SetTimeScale(1);
  } else if (value == "MachineFX") {
    if (m) {
      Show(m->hammer.fx, true);
      Show(m->VFXHit, true);
    }
  } else if (value == "MachineComplete") {
    OnMachineComplete();
  }
}

void _MinigameScene::OnMachineComplete() {
  // Both the character's clip and the machine's hit animation may end the blow: one result per blow.
  if (!_isPlay || resultStarted_) return;
  resultStarted_ = true;
  SetCameraStep(_MinigameCameraStep::SCORE);
  Result();
}

// ---- The result ----

void _MinigameScene::Result() {
  const GameState* state = GameManager::CurrentState();
  // The score works as a number of seconds of income: at 10 money per second a score of 45 is
  // worth 450. It uses the exact _score, not the digits the reels show.
  _rewardValue = std::fabs((state ? state->TotalMoneyPerSecond() : 0) * static_cast<double>(_score));
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->MachineResult(_score);
  Machines* m = machine_.Get();
  if (!m) {
    // With no machine there are no reels to wait for, so the result goes on at once.
    OnReelsStopped();
    return;
  }
  if (m->hammer.scoreLevel) m->ScoreLevel(_score, _machineData.MaxScore_Machine);
  engine::Ref<_MinigameScene> self(this);
  // The rest of the result waits for the reels: best score, debt and popup all start from this
  // callback.
  m->UpdateScore(_score, [self] {
    if (self) self->OnReelsStopped();
  });
}

void _MinigameScene::OnReelsStopped() {
  Machines* m = machine_.Get();
  // The best score is taken from the digits on the reels, so the saved number is the one the
  // player saw. Without a machine the same digits are worked out from the score.
  const std::string digits = m ? m->GetBestScore() : FormatScore(Machines::DigitsValue(Machines::ReelDigits(_score)));
  int value = 0;
  // Reads the digits left to right: "0750" goes 0, 7, 75, 750. A character that is not a digit
  // counts as 0 but still takes up a place.
  for (char c : digits) value = value * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
  machineScore_ = value;
  // Equalling the best score does not count as a new one.
  if (value > BestScore()) {
    SetBestScore(value);
    _isBestScore = true;
    if (engine::Text* text = bestScoreText.Get()) {
      // The counter calls back over half a second, and the label may be gone by then.
      engine::Ref<engine::Text> label(text);
      engine::Tweens::Counter(0, value, 0.5f, [label](int v) {
        if (label) label->SetText(FormatScore(v));
      })->SetTarget(text);
    }
    if (m) m->ShowBestScore(true);
  }
  // Done after SetBestScore, so the save made here carries a new best score as well, and before
  // the popup, so the reward is on record while the player has yet to claim it.
  OweReward(_rewardValue);
  engine::Ref<_MinigameScene> self(this);
  // The three delays count from the same moment and do not wait for each other: camera at 0.5 s,
  // winning character at 1 s, leaderboard at 3 s.
  engine::Tweens::DelayedCall(0.5f, [self] {
    if (self) self->SetCameraStep(_MinigameCameraStep::OPEN);
  })->SetLink(this);
  engine::Tweens::DelayedCall(1.0f, [] {
    if (GameRoomManager* room = GameRoomManager::Instance()) room->UpdateCharacterWin();
  })->SetLink(this);
  engine::Tweens::DelayedCall(3.0f, [self] {
    if (self) self->LeaderBoardStep();
  })->SetLink(this);
}

void _MinigameScene::HideCanvas() { Show(canvas, false); }

void _MinigameScene::LeaderBoardStep() {
  const LeaderBoardTitleIndex title = showsPunch_ ? LeaderBoardTitleIndex::Punch : LeaderBoardTitleIndex::Hammer;
  const std::optional<LeagueIndex> league = LeaderBoardsEnabled() ? LeaderBoardManager::PlayerLeague(title) : std::nullopt;
  MenuManager* hub = MenuManager::Instance();
  // Without a league or a menu there is no board whose closing could open the popup, so it opens
  // directly.
  if (!league || !hub) {
    HideCanvas();
    ShowPopupWin();
    return;
  }
  engine::Ref<_MinigameScene> self(this);
  // The canvas stays up until the board is closed; its callback then hides the canvas and opens
  // the win popup.
  hub->DisplayLeaderBoard(title, *league, machineScore_.value_or(0), BestScore(), true, [self] {
    if (!self) return;
    self->HideCanvas();
    if (MenuManager* menu = MenuManager::Instance()) menu->CheckMinigamesNotification();
    self->ShowPopupWin();
  }, true);
}

void _MinigameScene::ShowPopupWin() {
  if (GameRoomManager* room = GameRoomManager::Instance()) room->StopBooster(kDamageBooster);
  engine::Ref<_MinigameScene> self(this);
  // The popup decides the amount and hands it back, so it may differ from _rewardValue. Without a
  // menu the plain reward goes straight to BackToHome.
  auto back = [self](double amount) {
    if (self) self->BackToHome(amount);
  };
  if (MenuManager* hub = MenuManager::Instance())
    hub->ShowMinigameWin(_rewardValue, _score, back);
  else
    back(_rewardValue);
}

// ---- Leaving ----

void _MinigameScene::OweReward(double amount) {
  GameState* state = GameManager::CurrentState();
  // Written as !(amount > 0) so that NaN is refused along with 0 and negatives; a debt already
  // recorded then stays as it is.
  if (!state || !(amount > 0)) return;
  // Replaces the debt instead of adding to it: 450 owed and then 900 claimed leaves 900, not 1350.
  state->machineRewardUnpaid = amount;
  // The exercise is stored with the amount because PayOwedReward reports the payment without a
  // scene to ask.
  state->machineRewardExercise = static_cast<int>(exercise_);
  if (SaveManager* save = SaveManager::InstanceOrNull()) save->SaveGame();
}

void _MinigameScene::PayOwedReward() {
  GameState* state = GameManager::CurrentState();
  if (!state || !(state->machineRewardUnpaid > 0)) return;
  const double reward = state->machineRewardUnpaid;
  const auto exercise = static_cast<::Exercise>(state->machineRewardExercise);
  // The debt is cleared before the money is added, so a second call finds nothing to pay. The save
  // comes after both, so it holds the new balance together with the cleared debt.
  state->machineRewardUnpaid = 0;
  state->machineRewardExercise = 0;
  state->AddMoney(reward, false, true);
  if (SaveManager* save = SaveManager::InstanceOrNull()) save->SaveGame();
  if (MenuManager* hub = MenuManager::Instance()) hub->DisplayMoneyRewardEffect(nullptr);
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance())
    analytics->EventMoneyReceive(exercise == ::Exercise::Mini_Punch ? MoneyReceivePosition::minigame_punch
                                                                    : MoneyReceivePosition::minigame_hammer,
                                 reward);
}

void _MinigameScene::BackToHome(double rewardExtraValue) {
  // Leaving happens once; a second claim or back press changes nothing.
  if (left_) return;
  left_ = true;
  if (instance_.Get() == this) instance_ = nullptr;
  GameRoomManager* room = GameRoomManager::Instance();
  const ::Exercise exercise = room ? room->CurrentExercise() : exercise_;
  // The claim can only raise the debt: a smaller amount leaves the recorded one in place. The 0
  // passed by OnBack adds nothing, though a debt still on record is paid on this way out too.
  _rewardValue = rewardExtraValue;
  // The claimed amount (more after a watched ad) is what is owed until the fade is over.
  if (const GameState* state = GameManager::CurrentState(); state && rewardExtraValue > state->machineRewardUnpaid)
    OweReward(rewardExtraValue);
  // The main screen's frame comes back behind the loading screen, before the Minigames tab the
  // host reopens shows, not a second after it.
  if (exercise == ::Exercise::Mini_Punch || exercise == ::Exercise::Mini_Hammer)
    if (MainMenu* menu = MainMenu::Instance()) menu->EnableOnBackFromPunchHammer();
  // Captures nothing, since the scene may be gone when the host calls it; the amount is read from
  // the game state.
  auto pay = [] {
    PayOwedReward();
  };
  if (GameMiniManager* host = GameMiniManager::Instance())
    host->HideMinigame(pay);
  else
    pay();
}

void _MinigameScene::OnBack() {
  // After the tap the way out leads through the result, which records and pays the reward.
  if (_isPlay) return;
  BackToHome(0);
}

// ---- Booster and board ----

void _MinigameScene::DamageClicked() {
  GameAdsManager* ads = GameAdsManager::Instance();
  if (!ads) return;
  engine::Ref<_MinigameScene> self(this);
  ads->ShowRewardedVideo([self] {
    // The ad may end after the scene has gone, in which case no boost is applied.
    if (!self) return;
    const GameState* state = GameManager::CurrentState();
    const float percent = state ? static_cast<float>(SubmainDatabase::DamageBoosterPercent(state->Submain.Level)) : 0.0f;
    float& perfect = self->_machineData.MaxScore_Achieved.y;
    // Only the perfect score grows: 80 with 25 percent becomes 100. The lowest score and the cap
    // stay, so with a cap of 90 the text shows the value for 100 while a perfect tap still scores
    // 90.
    perfect += perfect * percent / 100.0f;
    if (GameRoomManager* room = GameRoomManager::Instance()) room->PlayDamageBooster(kDamageBooster, 2);
    self->UpdateTimingTextValue();
    Show(self->damageBoosterButton, false);
  }, nullptr);
}

void _MinigameScene::OnClickLeaderBoard() {
  const LeaderBoardTitleIndex title = showsPunch_ ? LeaderBoardTitleIndex::Punch : LeaderBoardTitleIndex::Hammer;
  LeaderBoardProfile* profile = LeaderBoardManager::PlayerProfile(title);
  if (!profile) return;
  profile->score = BestScore();
  const std::optional<LeagueIndex> league = LeaderBoardManager::PlayerLeague(title);
  MenuManager* hub = MenuManager::Instance();
  if (!league || !hub) return;
  // Opened by hand, the board gets 0 as the score of the blow and an empty callback, so closing it
  // does not lead to the win popup as it does in LeaderBoardStep.
  hub->DisplayLeaderBoard(title, *league, 0, BestScore(), false, [] {}, false);
}

void _MinigameScene::OnTestSpin() {
  // Spins the reels alone: with no callback, the best score, the debt and the popup are left out.
  if (Machines* m = machine_.Get()) m->UpdateScore(69.69f, nullptr);
}

std::string _MinigameScene::Describe() const {
  std::ostringstream out;
  const Machines* m = machine_.Get();
  out << (showsPunch_ ? "punch" : "hammer") << " machine: step " << StepName(cameraStep_);
  out << (_isPlay ? ", blow taken" : _isInteract ? ", taps taken" : ", taps not yet taken") << "\n";
  char line[160];
  // The arrow is printed as a signed distance from the centre: 350 becomes -10.
  std::snprintf(line, sizeof line, "arrow %.1f deg, timing %.3f, bar speed %.2f\n", ArrowAngle() > 180 ? ArrowAngle() - 360 : ArrowAngle(),
                _timingPercentage, timingAnimator ? timingAnimator->GetFloat("Speed") : 0.0f);
  out << line;
  std::snprintf(line, sizeof line, "row: lowest %.2f, perfect %.2f, cap %.2f\n", _machineData.MaxScore_Achieved.x,
                _machineData.MaxScore_Achieved.y, _machineData.MaxScore_Machine);
  out << line;
  std::snprintf(line, sizeof line, "score %.4f, best %s%s\n", _score, FormatScore(BestScore()).c_str(),
                _isBestScore ? " (new best)" : "");
  out << line;
  if (m) {
    std::string reels;
    for (std::size_t i = 0; i < m->punch.numbers.size(); ++i) {
      const MachinesPunchScore* reel = m->punch.numbers[i].Get();
      // The point goes before the third reel, so the digits 0, 7, 5, 0 print as "07.50". A missing
      // or hidden reel prints "-", one still turning "?".
      if (i == 2) reels += ".";
      reels += !reel || !reel->gameObject().activeSelf() ? "-" : reel->Spinning() ? "?" : reel->GetText();
    }
    out << "reels " << reels;
    if (const engine::Material* gauge = m->GaugeMaterial()) {
      std::snprintf(line, sizeof line, ", gauge %.2f", gauge->GetFloat(Machines::kGaugeFill));
      out << line;
    }
    out << "\n";
  }
  out << "reward " << Currency::KiloFormat(_rewardValue) << "\n";
  return out.str();
}
