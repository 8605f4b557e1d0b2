#pragma once
// Makes a label type its text one character at a time, with an optional cursor text behind the
// last character. Each enable restarts the typing from the label's current text; waits use
// scaled game time.
#include <string>

#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/ui/text.h"

class TypewriterUI : public engine::Component {
 public:
  engine::Text* _text = nullptr;      // the label on this object
  engine::Text* _richText = nullptr;  // a second label on this object, when there is one
  std::string writer;                 // the full text being typed
  float delayBeforeStart = 0;
  float timeBtwChars = 0.1f;
  std::string leadingChar;
  bool leadingCharBeforeDelay = false;

  bool IsTyping() const;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine TypeWriter(engine::Ref<engine::Text> label, std::string text);
  engine::RoutineId textRoutine_, richRoutine_;
};
