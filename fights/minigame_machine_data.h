#pragma once
// The machines' tuning table "Machine" (built-in only; the configuration bundle does not replace
// it): one row per level id, or one row flagged to apply at every level.
#include <string>
#include <vector>

#include "engine/math.h"

// One machine's values of a row.
struct _MinigameMachineLocalData {
  engine::Vec2 MaxScore_Achieved;  // x: the lowest score, y: the score of a perfect tap
  float MaxScore_Machine = 0;      // the highest score the machine can show
  float TimingSpeed = 0;           // the timing bar's speed
};

struct _MinigameMachineDataSet {
  int ID = 0;
  bool IS_HARD_LEVEL = false;
  _MinigameMachineLocalData punch;
  _MinigameMachineLocalData hammer;
};

class _MinigameMachineData {
 public:
  static constexpr const char* kResourceName = "Machine";

  // Reloads the list from the built-in text resource; empty or missing text leaves it empty.
  static void LoadDatabase(const std::string& name);
  // The same from a document's text (a row whose name is not an integer is skipped and logged).
  static void LoadFromText(const std::string& text);
  // The row with that id, or none.
  static const _MinigameMachineDataSet* Get(int id);
  static const std::vector<_MinigameMachineDataSet>& GetAll() { return rows_; }
  // The first row flagged for every level, else the row of the player's level, else none.
  static const _MinigameMachineDataSet* ForLevel(int progress);

 private:
  static inline std::vector<_MinigameMachineDataSet> rows_;
};
