/*
 * Runs one cutscene at a time, either a drawn story driven by timeline signals or a video closed
 * by a timer. ActiveCutsceneCanvas2D picks the kind, pauses sound, hides the banner and keeps the
 * caller's completion. A story stops at its pause signals until the button or a timer resumes it.
 * CloseCutsceneScreen then stops the timers, hides the screens, brings sound and banner back and
 * calls the completion last. The current type, story index and completion are shared state,
 * overwritten by each opening.
 */
#include "room/cutscene_manager.h"

#include <nlohmann/json.hpp>

#include "ads/game_ads_manager.h"
#include "core/game_config_manager.h"
#include "core/game_manager.h"
#include "core/game_sound_manager.h"
#include "core/network_utils.h"
#include "core/remote_config_reader.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "services/game_analytics_manager.h"

namespace {
// A null reference is ignored, and an object already in the wanted state is not set again.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}
// Removes one pair of surrounding quotes, so a configured name that carries its own quotes still
// equals "Starting". A lone quote is too short to be a pair and stays.
std::string Trimmed(std::string name) {
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') return name.substr(1, name.size() - 2);
  return name;
}
// Returns a null JSON value when there is no manager, no text or no object, so callers test
// is_object before reading.
nlohmann::json Read(const std::string& key) {
  GameManager* game = GameManager::Instance();
  if (!game || !game->GameConfigManager) return {};
  const std::string text = game->GameConfigManager->GetValueString(key, "");
  if (text.empty()) return {};
  auto doc = engine::ParseJson(text);
  if (!doc.is_object()) {
    engine::Log::Warning("[Cutscene] '{}' is not a JSON object; defaults kept", key);
    return {};
  }
  return doc;
}
}  // namespace

void CutsceneManager::Awake() {
  Singleton<CutsceneManager>::Awake();
  // A story without a director gets no subscription, so directors have to be assigned before
  // Awake.
  for (CutsceneType type : {CutsceneType::beginningCutscene, CutsceneType::bossCutscene_1, CutsceneType::bossCutscene_2,
                            CutsceneType::bossCutscene_3, CutsceneType::bossCutscene_4})
    if (CutsceneObject* story = Story(type); story && story->Director)
      story->Director->signal.Add([this](const std::string& name) { OnSignal(name); });
}

// Other signal names are ignored.
void CutsceneManager::OnSignal(const std::string& name) {
  if (name == "SetCutsceneStart") SetCutsceneStart();
  else if (name == "SetCutsceneEnd") SetCutsceneEnd();
  else if (name == "PauseTutorialCutscene") PauseTutorialCutscene();
}

CutsceneObject* CutsceneManager::Story(CutsceneType type) {
  switch (type) {
    case CutsceneType::beginningCutscene: return &beginningCutscene;
    case CutsceneType::bossCutscene_1: return &BossStory_1;
    case CutsceneType::bossCutscene_2: return &BossStory_2;
    case CutsceneType::bossCutscene_3: return &BossStory_3;
    case CutsceneType::bossCutscene_4: return &BossStory_4;
  }
  // Reached only for a value outside the listed types; callers check for null.
  return nullptr;
}

// Does nothing while offline. A field that is missing or has the wrong type keeps the value it
// had, so a partial configuration changes only what it names.
void CutsceneManager::RemoteConfigUpdate() {
  if (!NetworkUtils::HasConnection()) return;
  const nlohmann::json story = Read("config_cutscene");
  if (story.is_object()) {
    if (auto it = story.find("enable"); it != story.end() && it->is_boolean()) enableCutscene2D = it->get<bool>();
    if (auto v = RemoteConfigReader::NumberAsFloat(story, "autoContinue", 0, RemoteConfigReader::MaxDurationSeconds,
                                                   "CutsceneManager"))
      timeAutoContinue2D = *v;
  }
  const nlohmann::json video = Read("config_cutscene_3d");
  if (video.is_object()) {
    if (auto it = video.find("enable"); it != video.end() && it->is_boolean()) enableCutscene3D = it->get<bool>();
    if (auto v = RemoteConfigReader::NumberAsFloat(video, "autoContinue", 0, RemoteConfigReader::MaxDurationSeconds,
                                                   "CutsceneManager"))
      timeAutoContinue3D = *v;
    if (auto it = video.find("cutsceneList"); it != video.end() && it->is_array()) {
      for (const auto& item : *it) {
        if (!item.is_object()) continue;
        CutSceneData3D entry;
        if (auto n = item.find("name"); n != item.end() && n->is_string()) entry.name = Trimmed(n->get<std::string>());
        if (auto e = item.find("enable"); e != item.end() && e->is_boolean()) entry.enable = e->get<bool>();
        if (auto s = item.find("allowSkip"); s != item.end() && s->is_boolean()) entry.allowSkip = s->get<bool>();
        _cutSceneData3DLst.push_back(entry);
      }
    }
  }
}

// Returns whether a video is enabled and whether it may be skipped. Only the beginning cutscene's
// story 0 can have one, and the first entry named "Starting" decides.
std::pair<bool, bool> CutsceneManager::HaveCutscene3D(CutsceneType cutsceneType, int storyIndex) const {
  if (cutsceneType != CutsceneType::beginningCutscene || storyIndex != 0) return {false, false};
  for (const CutSceneData3D& entry : _cutSceneData3DLst)
    if (entry.name == "Starting") return {entry.enable, entry.allowSkip};
  return {false, false};
}

void CutsceneManager::ActiveCutsceneCanvas2D(CutsceneType cutsceneType, int storyIndex, float colorR, float colorG,
                                             float colorB, std::function<void()> finish) {
  _finish = std::move(finish);
  _currentStoryIndex = storyIndex;
  const auto [have3D, allowSkip] = HaveCutscene3D(cutsceneType, storyIndex);
  // The video needs both its own entry and the general switch; otherwise the 2D story is tried.
  const bool use3D = have3D && enableCutscene3D;
  Show(storyScreenCanvas3D, use3D);
  if (use3D) Show(skipButton3D, allowSkip);

  if (!enableCutscene2D && !use3D) {
    // The completion still runs when nothing can be shown, so the caller is not left waiting. The
    // member is emptied first, because the completion may open another cutscene and store a new
    // one there.
    if (auto done = std::exchange(_finish, nullptr)) done();
    return;
  }
  HasOpenCutScene = true;
  if (GameAdsManager* ads = GameAdsManager::Instance()) ads->HideBanner();
  if (GameSoundManager* sound = GameSoundManager::Instance()) sound->PauseAll();
  Show(continueBtn, false);
  _cutsceneType = cutsceneType;
  isCutsceneEnd = false;

  if (use3D) {
    if (videoPlayer3D) {
      videoPlayer3D->clip = beginningCutscene3D;
      videoPlayer3D->Play();
    }
    if (c_EndCutscene3D.Valid()) StopRoutine(c_EndCutscene3D);
    // An earlier end timer is stopped first, or it would close this video too soon. Without a clip
    // the wait is just the extra delay.
    c_EndCutscene3D = StartRoutine(C_EndCutscene3D(beginningCutscene3D ? beginningCutscene3D->length : 0));
    if (auto* analytics = GameAnalyticsManager::Instance()) analytics->FTUE_Events(22);
    return;
  }

  // Only the 2D story gets its music back; the video path has already returned with sound paused.
  if (GameSoundManager* sound = GameSoundManager::Instance()) sound->ResumeMusic();
  Show(storyScreenCanvas2D, true);
  if (bossCutsceneBG) bossCutsceneBG->gameObject().SetActive(true);
  auto colourLabels = [&](engine::Color c) {
    for (auto& label : skipLabels)
      if (label) label->color = c;
  };
  switch (cutsceneType) {
    case CutsceneType::beginningCutscene:
      if (bossCutsceneBG) bossCutsceneBG->gameObject().SetActive(false);
      colourLabels(storyIndex == 0 ? skipTxtColor_1 : skipTxtColor_2);
      break;
    case CutsceneType::bossCutscene_1: {
      // Callers pass 0..255 channels; the colour runs 0..1.
      const bool bytes = colorR > 1 || colorG > 1 || colorB > 1;
      const float k = bytes ? 1.0f / 255.0f : 1.0f;
      if (bossCutsceneBG) bossCutsceneBG->color = {colorR * k, colorG * k, colorB * k, 1};
      colourLabels(skipTxtColor_1);
      break;
    }
    default:
      colourLabels(skipTxtColor_1);
      break;
  }
  if (CutsceneObject* story = Story(cutsceneType)) {
    // An index outside the list only logs a warning; the timeline still plays, so the story can
    // reach its end.
    if (storyIndex >= 0 && static_cast<std::size_t>(storyIndex) < story->frames.size())
      Show(story->frames[static_cast<std::size_t>(storyIndex)], true);
    else
      engine::Log::Warning("[Cutscene] Story {} has no frame {}", static_cast<int>(cutsceneType), storyIndex);
    if (story->Director) {
      // Closing a story does not touch its director, which may still be paused, so it is stopped
      // before it plays again.
      story->Director->Stop();
      story->Director->Play();
    }
  }
}

// Holds the timeline, shows the button and starts the automatic continue. The old timer is stopped
// first so that two cannot run at once.
void CutsceneManager::PauseTutorialCutscene() {
  if (CutsceneObject* story = Story(_cutsceneType); story && story->Director) story->Director->Pause();
  Show(continueBtn, true);
  if (c_autoContinue2D.Valid()) StopRoutine(c_autoContinue2D);
  c_autoContinue2D = StartRoutine(C_AutoContinue2D());
}

engine::Routine CutsceneManager::C_AutoContinue2D() {
  co_await engine::WaitSeconds{timeAutoContinue2D};
  // Cleared before the resume, which would otherwise find a valid handle and stop the routine it
  // is being called from.
  c_autoContinue2D = {};
  ResumeTutorialCutscene();
}

// Serves the button and the timer alike. Stopping the timer here keeps a click from being followed
// by a second, automatic resume.
void CutsceneManager::ResumeTutorialCutscene() {
  if (c_autoContinue2D.Valid()) StopRoutine(c_autoContinue2D);
  c_autoContinue2D = {};
  Show(continueBtn, false);
  // Once the end flag is set, continuing means closing the story, not playing on.
  if (isCutsceneEnd) {
    CloseCutsceneScreen(_cutsceneType);
    return;
  }
  if (CutsceneObject* story = Story(_cutsceneType); story && story->Director) story->Director->Resume();
}

void CutsceneManager::ShowContinueButton2D(bool isActive) { Show(continueBtn, isActive); }

engine::Routine CutsceneManager::C_EndCutscene3D(double seconds) {
  co_await engine::WaitSeconds{seconds + timeAutoContinue3D};
  // Cleared first, since the close stops any valid timer and this routine still has the video to
  // stop.
  c_EndCutscene3D = {};
  CloseCutsceneScreen(_cutsceneType);
  if (videoPlayer3D) videoPlayer3D->Stop();
  if (videoPicture) {
    videoPicture->texture = "transparent_1x1";
    videoPicture->texture.clear();
  }
}

void CutsceneManager::StopWaits() {
  if (c_autoContinue2D.Valid()) StopRoutine(c_autoContinue2D);
  if (c_EndCutscene3D.Valid()) StopRoutine(c_EndCutscene3D);
  c_autoContinue2D = c_EndCutscene3D = {};
}

// Must run while the story is current, as it reads the stored type and index.
void CutsceneManager::FireSkipEvent() {
  GameAnalyticsManager* analytics = GameAnalyticsManager::Instance();
  if (!analytics) return;
  analytics->EventCutsceneSkip();
  if (_cutsceneType == CutsceneType::beginningCutscene && _currentStoryIndex == 0) analytics->FTUE_Events(23);
}

void CutsceneManager::CloseCutsceneScreen(CutsceneType cutsceneType) {
  if (closing_) return;  // a skip during the close's own steps
  closing_ = true;
  // A timer left running could close or resume the next cutscene.
  StopWaits();
  Show(storyScreenCanvas2D, false);
  Show(storyScreenCanvas3D, false);
  // All frames are hidden, whichever was shown, so the next opening starts with none visible.
  if (CutsceneObject* story = Story(cutsceneType))
    for (auto& frame : story->frames) Show(frame, false);
  // Moved into a local, so a completion that opens another cutscene can store its own without
  // touching this one.
  std::function<void()> finish = std::exchange(_finish, nullptr);
  if (GameSoundManager* sound = GameSoundManager::Instance()) sound->ResumeAll();
  if (GameAdsManager* ads = GameAdsManager::Instance()) ads->CheckShowBannerAds();
  HasOpenCutScene = false;
  // Reset before the completion runs, or a cutscene opened and closed from there could not close.
  closing_ = false;
  // The completion runs last, once the cutscene is closed, so it may open the next one.
  if (GameManager* game = GameManager::Instance()) game->SetActiveCutSceneGame(false);
  if (finish) finish();
}
