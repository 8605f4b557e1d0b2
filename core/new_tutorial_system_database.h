#pragma once
// One data-driven tutorial: a named, ordered list of steps, read from a main table's
// "newTutorialSystem" member.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class NewTutorialName : std::uint8_t {
  FirstBossTutorial = 0,
  SecondBossTutorial = 1,
  Prologue = 2,
  UpgradeTapTutorial = 3,
  ManualSpeedUpTutorial = 4,
  AutoSpeedUpTutorial = 5,
  LevelUpProgressTutorial = 6,
  LevelUpTutorial = 7,
  InstanceMoneyTutorial = 8,
  EconomyHoldingTutorial = 9,
  EquipmentTutorial = 10,
  MinigameTutorial = 11,
  BattlePassTutorial = 12,
  SubmainTutorial = 13,
  AutoSpeedUpTutorial_2 = 14,
};

// The member name of a tutorial ("Prologue"), and back; nothing for a text that names none.
std::string_view ToString(NewTutorialName name);
std::optional<NewTutorialName> ParseNewTutorialName(std::string_view text);

class NewTutorialStep {
 public:
  NewTutorialStep() = default;
  NewTutorialStep(std::string stepName, std::string name, std::string emotion, bool hasBackground,
                  std::string conversion, std::string tutorial, std::vector<std::string> uiDisplay,
                  bool autoShowNextStep);

  std::string StepName;
  std::string Name;
  std::string Emotion;
  bool HasBackground = false;
  std::string Conversion;
  std::string Tutorial;
  std::vector<std::string> UIDisplay;
  bool AutoShowNextStep = false;

  // A dialogue step has a text and no target; any other step points at its target.
  bool IsDialogStep() const { return !Conversion.empty() && Tutorial.empty(); }
};

class NewTutorialSystemDatabase {
 public:
  NewTutorialSystemDatabase() = default;
  NewTutorialSystemDatabase(std::string name, int level, std::vector<std::shared_ptr<NewTutorialStep>> steps);

  std::string Name;
  int Level = 0;
  std::vector<std::shared_ptr<NewTutorialStep>> Steps;

  // `Name` as a tutorial name; FirstBossTutorial when it names none (the loader keeps only
  // definitions whose name is valid).
  NewTutorialName NameEnum() const;
  bool IsFinishTutorial(int currentStepIndex) const;
  // The step at `index` (from 0); nullptr past the end or before the start.
  std::shared_ptr<NewTutorialStep> GetStep(int index) const;
  const std::vector<std::shared_ptr<NewTutorialStep>>& GetAllStep() const { return Steps; }
};
