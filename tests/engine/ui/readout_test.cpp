// The screen read-out and the lookups the driver uses.
#include "engine/ui/ui_fixture.h"

namespace engine::testing {
namespace {

// Checks the screen read-out and the name lookups on one canvas holding three screens, which the
// constructor builds before each test. Two of the screens have a button named Close, so a bare
// name is ambiguous and a lookup has to choose. The tests then hide, disable or restack objects
// and ask again, so the order of changes within a test matters.
class ReadoutTest : public UiTest {
 protected:
  ReadoutTest() {
    GameObject* main = Ui("MainScreen");
    Widget<Text>("Money", main)->text = "<b>1,200</b>";
    Widget<Button>("Shop", main);
    popup = Ui("Settings(Clone)");
    Widget<Text>("Title", popup)->text = "Settings";
    close = Widget<Button>("Close", popup);
    GameObject* other = Ui("Other");
    Widget<Button>("Close", other);
  }
  GameObject* popup = nullptr;
  Button* close = nullptr;
};

// The comparison is exact: screens and their widgets come in creation order, and Money's bold tags
// are gone.
TEST_F(ReadoutTest, ListsVisibleTextsAndButtonsByScreen) {
  EXPECT_EQ(ScreenReadout::Text(),
            "== Canvas/MainScreen\n"
            "  Canvas/MainScreen/Money: 1,200\n"
            "  [button] Canvas/MainScreen/Shop\n"
            "== Canvas/Settings(Clone)\n"
            "  Canvas/Settings(Clone)/Title: Settings\n"
            "  [button] Canvas/Settings(Clone)/Close\n"
            "== Canvas/Other\n"
            "  [button] Canvas/Other/Close\n");

  popup->AddComponent<CanvasGroup>()->alpha = 0;  // faded out: not seen
  RectOf(*GameObject::Find("Other")).gameObject().SetActive(false);
  close->SetInteractable(false);
  auto groups = ScreenReadout::Read();
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].name, "Canvas/MainScreen");

  // Switching off only the Canvas component hides MainScreen too, though its objects stay active.
  canvas->SetEnabled(false);
  EXPECT_EQ(ScreenReadout::Text(), "(nothing on screen)\n");
}

TEST_F(ReadoutTest, HigherCanvasesComeLast) {
  GameObject* top = GameObject::Create("PopupCanvas");
  top->AddComponent<Canvas>()->sortingOrder = 10;
  GameObject* box = Ui("Box", top);
  Widget<Text>("Msg", box)->text = "Hi";
  canvas->sortingOrder = 1;
  auto groups = ScreenReadout::Read();
  // The fixture's three screens plus Box: a group is a canvas's child, not the canvas.
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups.back().name, "PopupCanvas/Box");
}

TEST_F(ReadoutTest, FindsButtonsByNameOrPath) {
  EXPECT_EQ(ScreenReadout::FindButton("Close"), close);
  EXPECT_EQ(ScreenReadout::FindButton("Other/Close")->gameObject().parent()->name(), "Other");
  EXPECT_EQ(ScreenReadout::FindButton("Canvas/Settings(Clone)/Close"), close);
  EXPECT_EQ(ScreenReadout::FindButton("ther/Close"), nullptr);  // a path part is whole
  close->SetInteractable(false);
  EXPECT_EQ(ScreenReadout::FindButton("Settings(Clone)/Close"), nullptr);
  EXPECT_EQ(ScreenReadout::FindAnyButton("Settings(Clone)/Close"), close);
  // Same query as the first one, but the disabled button is now passed over for the next match.
  EXPECT_EQ(ScreenReadout::FindButton("Close")->gameObject().parent()->name(), "Other");
  EXPECT_EQ(ScreenReadout::FindText("Money")->PlainText(), "1,200");
  EXPECT_EQ(ScreenReadout::FindText("Nope"), nullptr);
}

}  // namespace
}  // namespace engine::testing
