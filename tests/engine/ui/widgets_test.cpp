// Toggles, sliders, text inputs and rich text.
#include "engine/ui/ui_fixture.h"

namespace engine::testing {
namespace {

// Drives toggles, sliders, input fields, rich text and image fill through their public calls and
// compares the resulting state with the notifications sent. Listeners append to vectors, so a test
// checks the order and number of events as well as the final values. In the toggle tests each
// change is logged as the toggle's name with + or -, and the first engine step matters because the
// group enforces its rule at start.
class ToggleGroupTest : public UiTest {
 protected:
  ToggleGroupTest() {
    group = Widget<ToggleGroup>("Tabs");
    for (const char* name : {"A", "B", "C"}) {
      Toggle* t = Widget<Toggle>(name, &group->gameObject());
      t->SetGroup(group);
      t->onValueChanged.Add([this, name](bool on) { changes.push_back(std::string(name) + (on ? "+" : "-")); });
      toggles.push_back(t);
    }
  }
  std::vector<bool> States() const {
    std::vector<bool> out;
    for (Toggle* t : toggles) out.push_back(t->isOn());
    return out;
  }
  ToggleGroup* group = nullptr;
  std::vector<Toggle*> toggles;
  std::vector<std::string> changes;
};

TEST_F(ToggleGroupTest, OneOnAtATime) {
  engine.Step(1.0 / 60);  // the group's start switches the first on: one must be on
  EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
  // Drops anything the start logged, so the next comparison sees just the switch from A to C.
  changes.clear();

  toggles[2]->SetIsOn(true);
  EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
  // The group turns the old toggle off before the new one reports, so a listener never hears of C
  // going on while A's change is still to come.
  EXPECT_EQ(changes, (std::vector<std::string>{"A-", "C+"}));

  // The last one on stays on without switch-off, by code or by a tap.
  changes.clear();
  toggles[2]->SetIsOn(false);
  EXPECT_TRUE(toggles[2]->isOn());
  // The tap counts as delivered although the group refuses the change; the result tells of the
  // input, not of its effect.
  EXPECT_TRUE(EventSystem::Tap(toggles[2]->gameObject()) == InputResult::Delivered);
  EXPECT_TRUE(toggles[2]->isOn());
  EXPECT_TRUE(changes.empty());

  EXPECT_EQ(EventSystem::Tap(toggles[1]->gameObject()), InputResult::Delivered);
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(group->GetFirstActiveToggle(), toggles[1]);
}

TEST_F(ToggleGroupTest, SwitchOffAllowedAndWithoutNotify) {
  // Has to be set before the first step, or the group's start would switch A on and the next check
  // would fail.
  group->allowSwitchOff = true;
  engine.Step(1.0 / 60);
  EXPECT_FALSE(group->AnyTogglesOn());
  toggles[0]->SetIsOnWithoutNotify(true);
  // Skipping the notification does not skip the group: A still goes off when B goes on, and
  // neither is logged.
  toggles[1]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(changes.empty());
  toggles[1]->SetIsOn(false);
  EXPECT_FALSE(group->AnyTogglesOn());
  EXPECT_EQ(changes, (std::vector<std::string>{"B-"}));
}

TEST_F(ToggleGroupTest, AToggleShownAgainWhileOnWinsTheGroup) {
  engine.Step(1.0 / 60);
  toggles[1]->gameObject().SetActive(false);
  toggles[1]->SetIsOnWithoutNotify(true);  // inactive: the group is not consulted
  EXPECT_TRUE(toggles[0]->isOn());
  // Until here A and B are both on. Activation brings B back under the group's rule, and B wins
  // over A.
  toggles[1]->gameObject().SetActive(true);
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
}

TEST_F(UiTest, SliderClampsRoundsAndNotifiesOnChange) {
  auto* slider = Widget<Slider>("Volume");
  std::vector<float> seen;
  slider->onValueChanged.Add([&](float v) { seen.push_back(v); });
  slider->SetMaxValue(10);
  slider->SetValue(12);
  EXPECT_EQ(slider->value(), 10);
  slider->SetValue(10);  // unchanged: no notification
  slider->SetWholeNumbers(true);
  slider->SetValue(3.4f);
  EXPECT_EQ(slider->value(), 3);
  // Raising the minimum above the current 3 drags the value up to 5 and notifies, which is the
  // third entry in seen.
  slider->SetMinValue(5);
  EXPECT_EQ(slider->value(), 5);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0);
  EXPECT_EQ(seen, (std::vector<float>{10, 3, 5}));

  // A touch at three quarters of the slider's width.
  slider->SetWholeNumbers(false);
  // A width of 400 centred on the origin spans -200 to 200, so x = 100 gives (100 + 200) / 400 =
  // 0.75. On the range 5 to 10 that is 8.75; with whole numbers still on it would round to 9 and
  // read 0.8.
  RectOf(slider->gameObject()).SetSizeDelta({400, 20});
  EventSystem::PointerDown(slider->gameObject(), {100, 0});
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.75f);
}

TEST_F(UiTest, InputFieldChecksContentAndLimit) {
  auto* field = Widget<InputField>("Name");
  auto* label = Widget<Text>("Label", &field->gameObject());
  field->textComponent = label;
  std::vector<std::string> changed, ended;
  field->onValueChanged.Add([&](const std::string& s) { changed.push_back(s); });
  field->onEndEdit.Add([&](const std::string& s) { ended.push_back(s); });

  field->characterLimit = 4;
  field->Type("Zoë!x");  // four characters, the ë being two bytes
  EXPECT_EQ(field->text(), "Zoë!");
  EXPECT_EQ(label->text, "Zoë!");
  field->Backspace();
  EXPECT_EQ(field->text(), "Zoë");
  field->Submit();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"Zoë"}));
  // One notification for the whole Type call, not one per character, and one for Backspace.
  EXPECT_EQ(changed.size(), 2u);

  field->SetText("");
  field->contentType = InputField::ContentType::IntegerNumber;
  // Zero means no limit; the earlier 4 would have cut the five characters of -1234.
  field->characterLimit = 0;
  // A minus is accepted only at the front; the second one, the letter, the point and the line
  // break are dropped.
  field->Type("-12-3a.4\n");
  EXPECT_EQ(field->text(), "-1234");

  field->SetText("");
  field->contentType = InputField::ContentType::Pin;
  field->Type("12ab34");
  EXPECT_EQ(field->text(), "1234");
  // Only the label is masked; text() keeps the real digits.
  EXPECT_EQ(label->text, "****");

  field->SetInteractable(false);
  field->DeactivateInputField();
  // Typing worked after Submit had taken the focus away, so it is the lost interactability that
  // blocks it here.
  field->Type("9");
  EXPECT_EQ(field->text(), "1234");
}

TEST(RichText, PlainTextDropsKnownTagsOnly) {
  // Tag names match in any case, br becomes a line break, and noparse removes itself but keeps the
  // tags inside it. Unknown tags, unclosed ones and bare angle brackets stay as text.
  const std::pair<const char*, const char*> cases[] = {
      {"<color=#fff>Hi</color>", "Hi"},
      {"<b>Bold</b> and <i>it</i>", "Bold and it"},
      {"<size=40>Big</size>", "Big"},
      {"<COLOR=red>x</COLOR>", "x"},
      {"<#ff0000>red</color>", "red"},
      {"line<br>two", "line\ntwo"},
      {"<sprite name=\"coin\"> 100", " 100"},
      {"a < b and c > d", "a < b and c > d"},
      {"<3 love", "<3 love"},
      {"<unknown>kept</unknown>", "<unknown>kept</unknown>"},
      {"<noparse><b>raw</b></noparse>!", "<b>raw</b>!"},
      {"open <b", "open <b"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(StripRichText(in), out) << in;

  Text t("<b>Lv.</b> 5");
  EXPECT_EQ(t.PlainText(), "Lv. 5");
  t.richText = false;
  EXPECT_EQ(t.PlainText(), "<b>Lv.</b> 5");
  t.richText = true;
  t.text = "héllo";
  // Counts characters, not bytes: the expected result is three bytes long.
  t.maxVisibleCharacters = 2;
  EXPECT_EQ(t.PlainText(), "hé");
}

// Values outside 0 to 1 are clamped, not rejected.
TEST(ImageFill, FillAmountStaysInRange) {
  Engine e;
  auto* image = GameObject::Create("Bar")->AddComponent<Image>();
  image->SetFillAmount(1.5f);
  EXPECT_EQ(image->fillAmount(), 1);
  image->SetFillAmount(-0.2f);
  EXPECT_EQ(image->fillAmount(), 0);
}

}  // namespace
}  // namespace engine::testing
