// The dress-up room: its economy (choices, purchases, room levels), the picker's tile states and
// the slots in the room scene.
#include <gtest/gtest.h>

#include "core/leader_board_database.h"
#include "engine/log.h"
#include "engine/ui/rect_transform.h"
#include "progression/group_economy_on_screen_item.h"
#include "progression/submain_fixture.h"
#include "support/error_line_guard.h"

namespace {

using S = SubmainOptionalPopupMenu::Status;

// Adds nothing to the fixture and only gives these tests a suite name of their own. The first
// tests call the static rules on a bare record, while the later ones open the room and follow a
// tap through the picker to the state and on to the scene.
class SubmainRoom : public SubmainFixture {};

// ---- Rules on the room record ----

TEST_F(SubmainRoom, CurrentChoiceFallsBackToTheDefaultLook) {
  // The expected value is a position within the node, and -1 means that the slot stays empty.
  struct Case {
    std::vector<SubmainProperty::MapSet> saved;
    std::string node;
    int expected;
    bool logged;
  };
  const std::vector<Case> cases = {
      {{{"Hair", 1}}, "Hair", 1, false},   // a saved choice
      {{}, "Hair", 2, false},              // no entry: the first look of experience 0
      {{{"Hair", 7}}, "Hair", 2, true},    // names no item (the table changed): the default, logged
      {{{"Hair", -3}}, "Hair", 2, true},
      {{}, "Top", -1, false},              // no default: nothing shown
  };
  for (const Case& c : cases) {
    SubmainProperty record{1, 0};
    record.ItemsSet = c.saved;
    // A new capture for each case, so a line logged by one case cannot satisfy the next.
    engine::LogCapture log;
    EXPECT_EQ(_SubmainDatabase::CurrentChoice(record, c.node), c.expected) << c.node;
    // Only a saved choice that leads nowhere is worth a log line. Having no entry at all is normal
    // for a new player.
    EXPECT_EQ(log.Contains("names no item"), c.logged) << c.node;
  }
}

TEST_F(SubmainRoom, LevelUpIsDueAtFullExperienceAndStopsAtTheLastRow) {
  struct Case {
    int level, exp;
    bool due;
    int levelAfter;
  };
  // Level 1 needs 20 experience. With 95 the record still rises by a single level, and level 2 is
  // the last row, so even 500 does not move it.
  for (const Case& c : std::vector<Case>{{1, 19, false, 1}, {1, 20, true, 2}, {1, 95, true, 2}, {2, 500, false, 2},
                                         {9, 0, false, 9}}) {
    SubmainProperty record{c.level, c.exp};
    EXPECT_EQ(_SubmainDatabase::IsLevelUpDue(record), c.due) << c.level << "/" << c.exp;
    // Called even when nothing is due: it has to check for itself and leave such a record at its
    // level.
    _SubmainDatabase::ApplyLevelUp(record);
    EXPECT_EQ(record.Level, c.levelAfter);
    if (c.due) {
      EXPECT_EQ(record.Exp, 0) << "the excess is dropped";
    }
  }
  // Past the table's end the boosters and the bar use the last row.
  EXPECT_EQ(SubmainDatabase::DamageBoosterPercent(9), 4);
  EXPECT_EQ(SubmainDatabase::HealthBoosterPercent(1), 5);
  // Kept at the end of the test, because it replaces the table that the checks above rely on.
  AssetBundle empty;
  empty.SetText("Submain", "{}");
  SubmainDatabase::LoadDatabase("Submain", &empty);
  EXPECT_EQ(SubmainDatabase::DamageBoosterPercent(1), 0) << "no rows: no boost";
}

// ---- The room: flags, choosing, buying ----

TEST_F(SubmainRoom, FlagsFollowOwnershipAndTheCharacterLevel) {
  // Set before opening, since the purchase flags of the items are brought up to date from the
  // record when the room opens.
  state.Submain.ItemsPurchased = {4};
  Open();
  for (const auto& [id, item] : dressup->Items()) {
    EXPECT_EQ(item->Purchased, id == 4) << id;
    EXPECT_EQ(item->Unlocked, id != 10) << id << ": item 10 is named by no level";
  }
  room->Hide();
  // With the progress back at zero no level would unlock the item any more, yet the flag set on
  // the first visit has to survive the second opening.
  state.Progress = 0;  // unlocking never goes back
  Open();
  EXPECT_TRUE(SubmainDatabase::GetItem(1)->Unlocked);
}

TEST_F(SubmainRoom, BuyingPaysOnceAndOwnsAndChoosesTheItem) {
  Open();
  // Clicking a node's icon fills the picker with that node's items in table order: tile 0 is Hair
  // A at 50, tile 1 Hair B, tile 2 the plain default.
  dressup->ButtonOnscreenClicked("Hair");
  ASSERT_TRUE(picker->gameObject().activeSelf());
  EXPECT_EQ(picker->TileStatus(0), S::Price);
  EXPECT_EQ(picker->TileStatus(2), S::Use) << "the default look is in use";
  Tap(0);  // preview
  EXPECT_EQ(picker->TileStatus(0), S::Buy);
  // The preview already changes the character, while the diamonds stay untouched until the second
  // tap.
  EXPECT_EQ(dressup->ShownItem("Hair"), "Hair_A");
  EXPECT_EQ(state.GetCoin(), 100);
  Tap(0);  // buy
  // The purchase moves several values together: 100 - 50 = 50 diamonds, 10 experience from the
  // item, and the price of 50 added to the best score.
  EXPECT_EQ(state.GetCoin(), 50);
  EXPECT_TRUE(state.Submain.IsPurchased(1));
  // The stored choice is position 0 in the node, while the owned list above uses item ID 1.
  EXPECT_EQ(state.Submain.GetItemMapSet("Hair"), 0);
  EXPECT_EQ(state.Submain.Exp, 10);
  EXPECT_EQ(state.submainBestScore, 50);
  EXPECT_EQ(picker->TileStatus(0), S::Use);
  EXPECT_EQ(picker->TileStatus(2), S::Equip);
  Tap(0);  // in use: chosen again, nothing paid
  EXPECT_EQ(state.GetCoin(), 50);
  EXPECT_EQ(std::count(state.Submain.ItemsPurchased.begin(), state.Submain.ItemsPurchased.end(), 1), 1);
  // The default look was in use without being owned. Choosing it adds item 3 to the list, and the
  // second tap must not add it again.
  Tap(2);  // back to the default look: it enters the owned list once
  Tap(2);
  EXPECT_EQ(std::count(state.Submain.ItemsPurchased.begin(), state.Submain.ItemsPurchased.end(), 3), 1);
  EXPECT_EQ(state.Submain.GetItemMapSet("Hair"), 2);
  EXPECT_EQ(dressup->ShownItem("Hair"), "Hair_0");
}

TEST_F(SubmainRoom, AFreeItemGivesExperienceAndNoScore) {
  Open();
  dressup->ButtonOnscreenClicked("Hair");
  // Even a free item takes two taps: the first one only previews it and changes the label to its
  // buying form.
  Tap(1);
  EXPECT_EQ(picker->m_options[1].Items[S::Buy].Price->text, "Free");
  EXPECT_EQ(picker->m_options[0].Items[S::Price].Price->text, "50");
  Tap(1);
  EXPECT_EQ(state.GetCoin(), 100);
  EXPECT_EQ(state.Submain.Exp, 10);
  // The score grows by the price and not by the experience, so a free item leaves it at zero.
  EXPECT_EQ(state.submainBestScore, 0);
}

TEST_F(SubmainRoom, ShortOfDiamondsTheSecondTapBuysNothing) {
  state.Users.front().Gem = 30;
  Open();
  dressup->ButtonOnscreenClicked("Hair");
  Tap(0);
  auto* tint = picker->m_options[0].Items[S::Buy].Item->transform().Find("Color")->gameObject().GetComponent<engine::Image>();
  // The tile still enters the buying status when the 30 diamonds do not cover the price of 50, but
  // its colour shows that a tap will not work.
  EXPECT_EQ(tint->color, picker->m_buyUninteractable);
  Tap(0);
  EXPECT_EQ(state.GetCoin(), 30);
  EXPECT_FALSE(state.Submain.IsPurchased(1));
  // The refused purchase keeps the preview open and does not fall back to the plain price.
  EXPECT_EQ(picker->TileStatus(0), S::Buy);
  Tap(1);  // another priced tile: the first goes back to its price
  EXPECT_EQ(picker->TileStatus(0), S::Price);
  EXPECT_EQ(picker->TileStatus(1), S::Buy);
}

TEST_F(SubmainRoom, ClosingThePickerAfterAPreviewShowsTheNewestOwnedLook) {
  Open();
  dressup->ButtonOnscreenClicked("Hair");
  Tap(0);
  EXPECT_EQ(dressup->ShownItem("Hair"), "Hair_A");
  // Nothing in this slot is owned, so closing drops the preview and goes back to the default look.
  picker->OnYes();
  engine.RunFrames(1);
  EXPECT_EQ(dressup->ShownItem("Hair"), "Hair_0");
  EXPECT_FALSE(dressup->EditedSlot());
  EXPECT_FALSE(picker->gameObject().activeSelf());
  // A slot that never had an owned look is emptied: the make-up texture takes the set's last one.
  makeup->ButtonOnscreenClicked("Lips");
  Tap(1);
  // Make-up is previewed by swapping a texture on the face material: the item's position in the
  // node picks the texture of the set.
  EXPECT_EQ(faceMaterial->GetTexture("_Lips"), lips.tex[1]);
  picker->OnYes();
  EXPECT_EQ(faceMaterial->GetTexture("_Lips"), lips.tex[3]);
}

TEST_F(SubmainRoom, ARoomLevelUpWaitsForTheConfirmationAndOpensWithTheRoom) {
  // With 15 already there, the top's 25 make 40, well above the 20 that level 1 needs.
  state.Submain.Exp = 15;
  Open();
  dressup->ButtonOnscreenClicked("Top");
  Tap(0);
  Tap(0);  // 25 experience: the level is full
  EXPECT_EQ(state.Submain.Level, 1) << "no popup template here: the popup never confirmed it";
  // Nothing may be taken from the experience before the level-up is confirmed, or it would be lost
  // if the popup never appears.
  EXPECT_EQ(state.Submain.Exp, 40);
  picker->OnYes();
  room->Hide();
  Open();  // opening the room applies it without a popup
  EXPECT_EQ(state.Submain.Level, 2);
  // The whole 40 is cleared, including the 20 above the requirement.
  EXPECT_EQ(state.Submain.Exp, 0);
  EXPECT_EQ(room->TopBar()->m_level->text, "2");
}

// ---- The room scene ----

TEST_F(SubmainRoom, SlotsShowDefaultsAndChoicesOnTheCharacter) {
  // Neither item is in the owned list: what the room shows follows the saved choice alone.
  state.Submain.ItemsSet = {{"Hair", 1}, {"Sofa", 1}};
  Open();
  EXPECT_EQ(dressup->ShownItem("Hair"), "Hair_B");
  EXPECT_FALSE(bare->activeSelf()) << "the bare look hides once an item is shown";
  // The part keeps its own object called Head when it moves, so it ends up as a Head below the
  // bone of the same name.
  ASSERT_TRUE(head->transform().Find("Head/Hair_B_Mesh")) << "snapped onto the head bone";
  EXPECT_FALSE(head->transform().Find("Head/Hair_0_Mesh")) << "the default's parts were replaced";
  // The top has no saved choice and no free look without experience, so the slot stays empty.
  EXPECT_EQ(dressup->ShownItem("Top"), "");
  EXPECT_EQ(home->ShownItem("Sofa"), "Sofa_B") << "made from its template under the slot";
  ASSERT_TRUE(home->Slots().at("Sofa")->go->transform().Find("Sofa_B"));
  // Tabs: the make-up tab comes first; each catalogue's icons and camera follow its tab.
  EXPECT_TRUE(makeup->m_iconOnscreenContent->activeSelf());
  EXPECT_FALSE(dressup->m_iconOnscreenContent->activeSelf());
  room->OnGroupSelected("Dress-up");
  EXPECT_TRUE(dressup->m_iconOnscreenContent->activeSelf());
  EXPECT_FALSE(makeup->m_iconOnscreenContent->activeSelf());
  EXPECT_EQ(dressup->Icons().size(), 3u) << "one icon per unlocked node";
}

TEST_F(SubmainRoom, TheBagRaisesTheLeftHandLayerAndOpeningAgainRebuildsTheIcons) {
  Open();
  room->OnGroupSelected("Dress-up");
  auto* animator = character->GetComponent<engine::Animator>();
  const int layer = animator->GetLayerIndex("LetfHand");
  dressup->ButtonOnscreenClicked("Bag");
  Tap(0);
  // The arm pose follows the item shown, not the item owned, so a preview is enough to raise the
  // layer.
  EXPECT_EQ(animator->GetLayerWeight(layer), 1);
  picker->OnYes();
  EXPECT_EQ(animator->GetLayerWeight(layer), 0) << "the unowned bag is taken off again";
  const auto before = dressup->m_iconOnscreenContent->children().size();
  room->OnBack();
  EXPECT_EQ(finished, 1);
  Open();
  room->OnGroupSelected("Dress-up");
  // A destroyed icon may still be listed among the children, so only the living ones are counted
  // and compared with the first visit.
  std::size_t alive = 0;
  for (const auto& child : dressup->m_iconOnscreenContent->children()) alive += child->IsAlive() ? 1 : 0;
  EXPECT_EQ(alive, before) << "the icons of the last visit are gone";
  room->OnBack();
  // The handler of the first visit must not run again on the second closing, which would make this
  // 3.
  EXPECT_EQ(finished, 2) << "each visit's close handler runs once";
}

TEST_F(SubmainRoom, GroupedSlotsShowTheirIconsOnlyWhileTheirGroupIsOpen) {
  engine.resources().RegisterTemplate("Prefabs/Test/Group", [](engine::GameObject& root) {
    auto* item = root.AddComponent<GroupEconomyOnScreenItem>();
    item->m_Selected = engine::GameObject::Create("On", &root);
    item->m_Deselected = engine::GameObject::Create("Off", &root);
    engine::RectOf(*item->m_Deselected);
  });
  // The home icon point: the sofa behind the group "Living" with its own camera.
  engine::GameObject* points = &roomCamera->transform().Find("Room/IconPoint")->gameObject();
  // The fixture's own sofa point has to go before the room opens. Otherwise the node would have
  // two points, one in the group and one outside it.
  engine::Destroy(&points->transform().Find("Sofa")->gameObject());
  engine::GameObject* living = engine::GameObject::Create("Living", points);
  engine::GameObject::Create("Sofa", living);
  engine::GameObject::Create("GroupIcon", living);
  // The group's camera starts switched off, so its state shows whether the group is open.
  engine::GameObject* view = engine::GameObject::Create("GroupView", living, false);
  home->m_groupItemUnlock = true;
  home->m_iconGroupOnscreenTemplate = "Prefabs/Test/Group";
  Open();
  room->OnGroupSelected("Room");
  const auto& icon = home->Icons().at("Sofa");
  ASSERT_TRUE(icon.group);
  EXPECT_FALSE(icon.icon->activeSelf()) << "behind its group";
  auto* group = icon.group->GetComponent<GroupEconomyOnScreenItem>();
  // Opening the group switches on its camera and the icons behind it together, and going back must
  // undo both.
  group->Clicked();
  EXPECT_TRUE(view->activeSelf());
  EXPECT_TRUE(icon.icon->activeSelf());
  group->Back();
  EXPECT_FALSE(view->activeSelf());
  EXPECT_FALSE(icon.icon->activeSelf());
}

TEST_F(SubmainRoom, NextRankScoreIsTheFirstRivalAboveTheBestScore) {
  ASSERT_TRUE(LeaderBoardDatabase::LoadFromText(R"({"Submain":[
      {"League":"Bronze","Name":"a","Score":10,"Flag":"us"},{"League":"Bronze","Name":"b","Score":80,"Flag":"us"},
      {"League":"Bronze","Name":"c","Score":200,"Flag":"us"},{"League":"Silver_I","Name":"d","Score":900,"Flag":"us"}]})"));
  // Gives the player a profile on each board, which the ranking check needs to know the player's
  // league.
  LeaderBoardDatabase::CompleteOwnProfiles(state.lsLeaderBoardProfile);
  // Among the Bronze scores 10, 80 and 200, the first one above 50 is 80.
  state.submainBestScore = 50;
  auto* bar = room->TopBar();
  bar->CheckScoreToIncreaseRanking();
  EXPECT_EQ(state.submainNextRankScore, 80);
  // The rival with 900 is in another league and does not count. No Bronze score is above 500, so
  // the old target stays.
  state.submainBestScore = 500;
  bar->CheckScoreToIncreaseRanking();
  EXPECT_EQ(state.submainNextRankScore, 80) << "no rival above: kept";
  state.lsLeaderBoardProfile[3].league = "Nowhere";
  // Scores of 100 and 200 make the fallback visible: only the Bronze list contains the expected
  // 200, and without it the target would have stayed at 80.
  state.submainBestScore = 100;
  bar->CheckScoreToIncreaseRanking();
  EXPECT_EQ(state.submainNextRankScore, 200) << "an unknown league counts as Bronze";
}

// Needs neither tables nor a room, so it uses a plain test with its own engine and borrows only
// the tile builder.
TEST(SubmainPicker, FillingHidesLockedAndMissingTilesInPlace) {
  engine::Engine engine;
  auto* picker = engine::GameObject::Create("Picker")->AddComponent<SubmainOptionalPopupMenu>();
  SubmainFixture::BuildTiles(*picker, 4);
  auto item = [](int price, int exp, bool owned, bool unlocked) {
    auto row = std::make_shared<SubmainItemDataSet>();
    row->Price = price, row->Exp = exp, row->Purchased = owned, row->Unlocked = unlocked;
    return row;
  };
  // Three items for four tiles: the second is locked and the fourth tile has no item. Both are
  // hidden without moving the others up, so a tile's index still equals its item's position.
  picker->Set("Hair", 2, -1, {item(5, 5, false, true), item(5, 5, false, false), item(0, 0, false, true)});
  std::vector<bool> shown;
  for (const auto& tile : picker->m_options) shown.push_back(tile.GO->activeSelf());
  EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(picker->TileStatus(0), S::Price);
  EXPECT_EQ(picker->TileStatus(2), S::Use);
  // The picture number is the position plus one, padded to three digits: 9 becomes 010.
  EXPECT_EQ(SubmainOptionalPopupMenu::OptionSprite("Bag", 9), "Sprites/Submain/_Options/C1/Bag_010");
}

}  // namespace
