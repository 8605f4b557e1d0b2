#pragma once
// Which story a cutscene tells, and the names of the 3D cutscenes in the configuration.
enum class CutsceneType {
  beginningCutscene = 0,
  bossCutscene_1 = 1,
  bossCutscene_2 = 2,
  bossCutscene_3 = 3,
  bossCutscene_4 = 4,
};
enum class CutScene3DType { Starting = 0 };
