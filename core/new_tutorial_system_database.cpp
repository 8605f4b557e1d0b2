/*
 * Converts tutorial names to enum values and back, and gives bounds-checked access to a tutorial's
 * ordered steps. Both conversions use one array in which a name's position is its enum value, so a
 * new name must be added at the matching place in both. A tutorial keeps its name as text and
 * converts it on request.
 */
#include "core/new_tutorial_system_database.h"

#include <array>

namespace {
// Views, so a lookup measures no string (several are asked for every frame).
constexpr std::array<std::string_view, 15> kNames = {
    "FirstBossTutorial",     "SecondBossTutorial",      "Prologue",        "UpgradeTapTutorial",
    "ManualSpeedUpTutorial", "AutoSpeedUpTutorial",     "LevelUpProgressTutorial", "LevelUpTutorial",
    "InstanceMoneyTutorial", "EconomyHoldingTutorial",  "EquipmentTutorial", "MinigameTutorial",
    "BattlePassTutorial",    "SubmainTutorial",         "AutoSpeedUpTutorial_2"};
}  // namespace

std::string_view ToString(NewTutorialName name) {
  const auto index = static_cast<std::size_t>(name);
  // A value cast from an integer outside the enum, such as 15, gives an empty view instead of
  // reading past the array.
  return index < kNames.size() ? kNames[index] : std::string_view();
}

// The match is exact and case-sensitive: "Prologue" gives value 2, "prologue" gives nothing.
std::optional<NewTutorialName> ParseNewTutorialName(std::string_view text) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (text == kNames[i]) return static_cast<NewTutorialName>(i);
  }
  return std::nullopt;
}

NewTutorialStep::NewTutorialStep(std::string stepName, std::string name, std::string emotion, bool hasBackground,
                                 std::string conversion, std::string tutorial, std::vector<std::string> uiDisplay,
                                 bool autoShowNextStep)
    : StepName(std::move(stepName)),
      Name(std::move(name)),
      Emotion(std::move(emotion)),
      HasBackground(hasBackground),
      Conversion(std::move(conversion)),
      Tutorial(std::move(tutorial)),
      UIDisplay(std::move(uiDisplay)),
      AutoShowNextStep(autoShowNextStep) {}

NewTutorialSystemDatabase::NewTutorialSystemDatabase(std::string name, int level,
                                                     std::vector<std::shared_ptr<NewTutorialStep>> steps)
    : Name(std::move(name)), Level(level), Steps(std::move(steps)) {}

NewTutorialName NewTutorialSystemDatabase::NameEnum() const {
  return ParseNewTutorialName(Name).value_or(NewTutorialName::FirstBossTutorial);
}

bool NewTutorialSystemDatabase::IsFinishTutorial(int currentStepIndex) const {
  // The size is cast to int because an unsigned comparison would turn -1 into a huge number and
  // report it as finished. An empty list is finished at index 0.
  return currentStepIndex >= static_cast<int>(Steps.size());
}

std::shared_ptr<NewTutorialStep> NewTutorialSystemDatabase::GetStep(int index) const {
  // Negative indexes need their own test, since IsFinishTutorial reports them as not finished.
  if (index < 0 || IsFinishTutorial(index)) return nullptr;
  return Steps[static_cast<std::size_t>(index)];
}
