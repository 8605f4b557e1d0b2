#pragma once
// The story cutscenes: 2D comic frames over the training room (the opening and four boss
// stories) and the 3D video intro that can replace the opening's first frame. Created once from
// the template "CutsceneManager" and hidden; whoever opens a cutscene shows it first
// (GameManager::SetActiveCutSceneGame), and closing hides it again before the completion runs,
// so a completion may open the next cutscene.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/singleton.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/video.h"
#include "room/cutscene_object.h"
#include "room/cutscene_type.h"

class CutsceneManager : public Singleton<CutsceneManager> {
 public:
  // ---- Set with the template ----
  engine::Ref<engine::GameObject> storyScreenCanvas2D;
  CutsceneObject beginningCutscene, BossStory_1, BossStory_2, BossStory_3, BossStory_4;
  engine::Ref<engine::Image> bossCutsceneBG;
  engine::Ref<engine::GameObject> continueBtn;
  engine::Color skipTxtColor_1 = engine::Color::White();
  engine::Color skipTxtColor_2{0, 0, 0, 1};
  std::vector<engine::Ref<engine::Text>> skipLabels;
  engine::Ref<engine::GameObject> storyScreenCanvas3D;
  engine::Ref<engine::GameObject> skipButton3D;
  engine::Ref<engine::VideoPlayer> videoPlayer3D;
  engine::Ref<engine::RawImage> videoPicture;
  engine::VideoClipPtr beginningCutscene3D;

  // ---- Configuration ----
  bool enableCutscene2D = true;
  float timeAutoContinue2D = 2;
  bool enableCutscene3D = true;
  float timeAutoContinue3D = 0.5f;
  std::vector<CutSceneData3D> _cutSceneData3DLst;

  bool HasOpenCutScene = false;

  // Reads "config_cutscene" and "config_cutscene_3d" when connected; nothing is cached.
  void RemoteConfigUpdate();
  void ActiveCutsceneCanvas2D(CutsceneType cutsceneType, int storyIndex, float colorR, float colorG, float colorB,
                              std::function<void()> finish);
  // (have, allowSkip): only the opening story's frame 0 with a "Starting" entry.
  std::pair<bool, bool> HaveCutscene3D(CutsceneType cutsceneType, int storyIndex) const;

  // Wired to the stories' timeline signals and the screens' buttons.
  void SetCutsceneStart() { isCutsceneEnd = false; }
  void SetCutsceneEnd() { isCutsceneEnd = true; }
  void PauseTutorialCutscene();
  void ResumeTutorialCutscene();
  void ShowContinueButton2D(bool isActive);
  void CloseCutScene() { CloseCutsceneScreen(_cutsceneType); }
  void FireSkipEvent();
  void CloseCutsceneScreen(CutsceneType cutsceneType);

  CutsceneType OpenType() const { return _cutsceneType; }
  int OpenStoryIndex() const { return _currentStoryIndex; }
  bool IsCutsceneEnd() const { return isCutsceneEnd; }
  CutsceneObject* Story(CutsceneType type);

 protected:
  void Awake() override;

 private:
  engine::Routine C_AutoContinue2D();
  engine::Routine C_EndCutscene3D(double seconds);
  void StopWaits();
  void OnSignal(const std::string& name);

  CutsceneType _cutsceneType = CutsceneType::beginningCutscene;
  bool isCutsceneEnd = false;
  int _currentStoryIndex = 0;
  std::function<void()> _finish;
  engine::RoutineId c_autoContinue2D, c_EndCutscene3D;
  bool closing_ = false;
};
