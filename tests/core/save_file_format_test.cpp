/*
 * Checks the save text in both directions: how a GameState becomes JSON text and how such text
 * becomes a GameState again. Most tests start from SampleState or a new state, write it with
 * SaveFileFormat::Write, and compare the result with the golden file, with the object model
 * printed by JsonTextWriter, or with what ReadOk reads back. Others hand made-up or damaged text
 * to Read, FromJson and Validate and look at the values, the error and the captured log lines.
 * SetUp freezes the clock and fixes the zone, so the text of dates does not depend on the machine
 * or the hour of the run.
 */
#include "core/save_file_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "core/game_state.h"
#include "core/json_text_writer.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/json_parse.h"
#include "engine/log.h"

namespace {

// Microseconds since 1970: 20,814 whole days plus 37,501 seconds, and 37,501 seconds are 10 hours,
// 25 minutes and 1 second.
constexpr std::int64_t kFrozenMicros = 1'798'367'101'000'000;  // 2026-12-27T10:25:01Z

// Gives each test its own engine with a pinned clock before the test body makes its first state.
class SaveFileFormatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.clock().Freeze(kFrozenMicros);
    // A fixed offset keeps local dates from following the zone of the machine. The last test moves
    // it on purpose, which carries over to no other test because each one has a new engine.
    engine_.clock().SetFixedZoneOffset(60);
  }

  // A state touching every kind of member: dates of each kind, doubles of each form, lists,
  // nested records, both dictionaries and an escaped, non-ASCII text.
  static GameState SampleState() {
    GameState s;
    s.OldVersion = "1.2";
    s.FirstVersion = "1.3";
    s.UserDeviceId = "device-1";
    s.appOpenCounts = 3;
    s.CurrentPlayingGameDate = DateTime(2026, 12, 27, 0, 0, 0, DateTimeKind::Local);
    s.Progress = 12;
    // The bytes C3 AB are one letter in UTF-8 and must pass through as they are, while the quotes
    // around the Z each need a backslash.
    s.BattleMCName = "Zo\xC3\xAB \"Z\"";
    s.TotalPlayedTime = 3600.25;
    s.TotalMoneyEarned = 1E+36;
    s.MoneyEarned = 0.1;
    s.OfflineEarningMoneyCanClaim = 1.5e-05;
    s.VipTicketsClaimed = {1, 2};
    s.Tasks = {TaskProperty("Power", "C1", 5, 3)};
    UserProperty wallet("C1", 1234.5, 7);
    wallet.TutorialViewed = {TutorialStates::S9};
    wallet.AdFreeTicket = 2;
    // Assigning replaces the whole list, so the sample has exactly one wallet and tests can reach
    // it as Users[0].
    s.Users = {wallet};
    s.Purchasing(IAPItem::IAP_REMOVE_ADS, "receipt-1");
    s.userProperties.FullAdsShown = 4;
    s.Submain.Purchased(4);
    s.Submain.Update("Wall", 2);
    s.lsLeaderBoardProfile = {LeaderBoardProfile::Default()};
    s._soundSetting = false;
    // 0.1f is not exactly a tenth. It is written as 0.1 only if the writer looks for the shortest
    // text of the float instead of widening it to a double first.
    s.lsPercentDecreaseSpeeds = {0.1f};
    s.lsEventAdsCounts = {0, 1};
    s.EquipmentItems = {EquipmentItemProperty(12, 2, 0.25f, 0.1f)};
    s.LastPlayTime = DateTime(DateTime(2026, 12, 27, 10, 0, 0).Ticks() + 5'000'000, DateTimeKind::Utc);
    // No kind is given here, which makes the date Unspecified. Together with the Local and Utc
    // dates above, the sample holds all three kinds.
    s.ProgressionPacks.StartDiscountProgressionPackTime = DateTime(2026, 1, 2, 3, 4, 5);
    s.CurrentDailyMission.ActionCount = 2;
    DailyMissionItemProperty mission;
    mission.MissionID = "m1";
    mission.MissionEnable = true;
    mission.MissionEnableLevel = 3;
    mission.MissionType = DailyMissionType::UPGRADE_POWER;
    mission.ActionCountRequire = 5;
    mission.MissionContent = "Upgrade";
    mission.RewardDiamond = 10;
    s.CurrentDailyMission.MissionItemProperty = mission;
    s.notificationDictionaryData[NotificationType::Shop_MoneyTab] = false;
    s.notiItemPack[ShopPopupOfferType::IAP_LEGENDARY_PACK] = {true, false};
    s.CurrentBodyAvatarType = BodyAvatarType::MIDAS;
    s.FinishedNewTutorial = {"Prologue"};
    return s;
  }

  // EXPECT_NE records a failure but does not leave the test, so a null still reaches the caller.
  // An ASSERT_TRUE on the result there stops the test before the pointer is followed.
  static std::unique_ptr<GameState> ReadOk(const std::string& text) {
    auto state = SaveFileFormat::Read(text);
    EXPECT_NE(state, nullptr);
    return state;
  }

  engine::Engine engine_;
};

// Compares whole texts, so a change in member order, number form, escaping or white space shows up
// here even when the file would still read back.
TEST_F(SaveFileFormatTest, WritesExactlyTheGoldenFile) {
  const auto golden = engine::files::ReadFile(std::string(CAVOLTA_TEST_DATA_DIR) + "/game-save-golden.json");
  ASSERT_TRUE(golden);
  EXPECT_EQ(SaveFileFormat::Write(SampleState()), *golden);
  // The object model (the driver's view of the state) writes the same text.
  EXPECT_EQ(JsonTextWriter::Write(SaveFileFormat::ToJson(SampleState())), *golden);
}

// Pins the set of members that goes into the file. Adding a member to the file form or dropping
// one changes the count of 124, and the two names checked below must stay out of it.
TEST_F(SaveFileFormatTest, NewStateHasTheTableValuesAnd124Members) {
  const GameState s;
  const auto json = SaveFileFormat::ToJson(s);
  EXPECT_EQ(json.size(), 124u);
  EXPECT_FALSE(json.contains("Customer"));
  EXPECT_FALSE(json.contains("totalSpeedFactor"));
  // The object keeps its members in the order they were added, so begin() is the member that heads
  // the file.
  EXPECT_EQ(json.begin().key(), "OldVersion");
  EXPECT_EQ(s.CurrentCustomer(), "C1");
  EXPECT_EQ(s.notificationDictionaryData.size(), 10u);
  EXPECT_EQ(s.notiItemPack.size(), 4u);
  EXPECT_EQ(s.timeEndBattlePass.Kind(), DateTimeKind::Local);
  EXPECT_EQ(s.CurrentPlayingGameDate, DateTime::MinValue());
}

// Compares the rewritten text with the first text instead of comparing states member by member.
// NaN is unequal to itself, so a comparison of the values would fail on TotalPlayedTime even after
// a perfect round trip.
TEST_F(SaveFileFormatTest, RoundTripKeepsEveryMemberAndDateKinds) {
  GameState original = SampleState();
  // JSON has no number for infinity or NaN. These values travel as the texts "Infinity",
  // "-Infinity" and "NaN" and must come back as doubles.
  original.OfflineEarningTimeCanClaim = std::numeric_limits<double>::infinity();
  original.OfflineEarningMoneyCanClaim = -std::numeric_limits<double>::infinity();
  original.TotalPlayedTime = std::numeric_limits<double>::quiet_NaN();
  const std::string text = SaveFileFormat::Write(original);
  const auto back = ReadOk(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(SaveFileFormat::Write(*back), text);  // every member, in the file's own form
  EXPECT_EQ(back->CurrentPlayingGameDate.Kind(), DateTimeKind::Local);
  EXPECT_EQ(back->LastPlayTime.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(back->LastPlayTime, original.LastPlayTime);
  EXPECT_EQ(back->ProgressionPacks.StartDiscountProgressionPackTime.Kind(), DateTimeKind::Unspecified);
  EXPECT_TRUE(std::isinf(back->OfflineEarningTimeCanClaim));
  EXPECT_TRUE(std::isnan(back->TotalPlayedTime));
  // Exact equality is right here: the file says 0.1, and narrowing that to float gives the same
  // bits as 0.1f.
  EXPECT_EQ(back->EquipmentItems.at(0).CurrentSpeedAddOn, 0.1f);
  EXPECT_EQ(back->CurrentDailyMission.MissionItemProperty->MissionType, DailyMissionType::UPGRADE_POWER);
  EXPECT_EQ(back->Users.at(0).TutorialViewed, std::vector<TutorialStates>{TutorialStates::S9});
  EXPECT_EQ(back->BattleMCName, original.BattleMCName);
  EXPECT_NE(text.find("\"OfflineEarningTimeCanClaim\": \"Infinity\""), std::string::npos);
  EXPECT_NE(text.find("\"TotalPlayedTime\": \"NaN\""), std::string::npos);
}

// The cases sit on both sides of the switch to exponent form. 123456789012345 stays plain and 1e15
// becomes 1E+15; 0.0001 stays plain and 1.5e-05 becomes 1.5E-05. Plain whole numbers end in ".0",
// exponents carry a sign and at least two digits, and minus zero keeps its sign.
TEST_F(SaveFileFormatTest, DoublesUseShortestTextWithPointOrExponent) {
  const std::pair<double, const char*> cases[] = {
      {100, "100.0"},       {1E+36, "1E+36"},       {0.1, "0.1"},        {1.5e-05, "1.5E-05"},
      {0.0001, "0.0001"},   {1e15, "1E+15"},        {123456789012345.0, "123456789012345.0"},
      {0, "0.0"},           {-2.5, "-2.5"},         {1.2345678901234568e17, "1.2345678901234568E+17"},
      {-0.0, "-0.0"},       {1e-300, "1E-300"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(JsonTextWriter::FormatDouble(value), text) << text;
}

// A float is written as the double its shortest text names, so whole floats above 2^24 keep all
// their digits ("67108872.0", not the shorter "6.710887E+07").
TEST_F(SaveFileFormatTest, FloatsUseTheDoubleTheirShortestTextNames) {
  // 0.1f widened to a double is 0.10000000149011612, yet its text must be 0.1. 1e-45f is the
  // smallest positive float, really about 1.4E-45, and one digit is enough to name it.
  // 3.4028235e38f is the largest finite float.
  const std::pair<float, const char*> cases[] = {
      {0.1f, "0.1"},        {0.05f, "0.05"},     {67108872.f, "67108872.0"}, {16777216.f, "16777216.0"},
      {123456.79f, "123456.79"}, {1e15f, "1E+15"}, {1e20f, "1E+20"},         {1.5e-5f, "1.5E-05"},
      {-0.0f, "-0.0"},      {1e-45f, "1E-45"},   {3.4028235e38f, "3.4028235E+38"},
  };
  for (const auto& [value, text] : cases) {
    std::string out;
    JsonTextWriter::AppendFloat(value, out);
    EXPECT_EQ(out, text);
  }
}

// Reading starts from a new state and changes only what the text names. A key the state does not
// know, like SomethingNew, does no harm.
TEST_F(SaveFileFormatTest, AbsentMembersKeepNewStateValuesAndMapsMerge) {
  // An older file: no body type, no tournament dot, one notice key, a short ad counter list.
  const auto s = ReadOk(R"({"Progress": 4, "notificationDictionaryData": {"Shop_MoneyTab": false},
                            "lsEventAdsCounts": [1,2,3,4,5,6,7,8,9,10], "SomethingNew": 5})");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Progress, 4);
  EXPECT_EQ(s->CurrentBodyAvatarType, BodyAvatarType::DEFAULT);
  EXPECT_TRUE(s->IsFirstDailyTournament);
  EXPECT_EQ(s->BattleMCName, "Player");
  EXPECT_FALSE(*s->notificationDictionaryData.Find(NotificationType::Shop_MoneyTab));
  int pending = 0;
  for (const auto& [type, on] : s->notificationDictionaryData) pending += on ? 1 : 0;
  // A new state has ten notices. The file turns one off and the other nine stay on, which shows
  // that the map is merged and not replaced.
  EXPECT_EQ(pending, 9);
  s->Init("1.0.0");
  // The ten counters from the file do not survive Init, which leaves a list of 24 zeros.
  EXPECT_EQ(s->lsEventAdsCounts, std::vector<int>(24, 0));
}

// Two rules for gaps meet here. An entry of a list is built from zeros because the new state has
// no matching entry to fill over, while a nested record keeps the new state's values for members
// the text leaves out.
TEST_F(SaveFileFormatTest, ListEntriesStartFromZeroAndNestedRecordsFromTheNewState) {
  const auto s = ReadOk(R"({"Users": [{"Name": "C1", "Gem": 3}], "Submain": {"Exp": 2},
                            "CurrentDailyMission": {"ActionCount": 1, "MissionItemProperty": null}})");
  ASSERT_TRUE(s);
  ASSERT_EQ(s->Users.size(), 1u);
  EXPECT_EQ(s->Users[0].Money, 0);  // a wallet member missing in the file reads as zero
  EXPECT_EQ(s->Users[0].Gem, 3);
  EXPECT_EQ(s->Submain.Level, 1);  // nested records fill over the new state
  EXPECT_EQ(s->Submain.Exp, 2);
  EXPECT_FALSE(s->CurrentDailyMission.MissionItemProperty.has_value());
}

// One bad member costs only itself: Map is still read as 3 in the middle of the damaged ones. No
// near match is converted either, so the number 0 does not turn IsFirstDailyTournament into false.
TEST_F(SaveFileFormatTest, WrongTypesKeepTheNewStateValueWithALogLine) {
  // Must exist before the read, since it is the read that logs the lines checked at the end.
  engine::LogCapture log;
  const auto s = ReadOk(R"({"Progress": "seven", "Map": 3, "IsFirstDailyTournament": 0, "EndPlayTime": true,
                            "timeEndBattlePass": "yesterday", "Tasks": {"ID": "Power"},
                            "VipTicketsClaimed": [1, "x", 3], "notiItemPack": {"Nope": {"Item1": true}},
                            "BattleMCName": null, "appOpenCounts": 4294967296})");
  ASSERT_TRUE(s);
  // Supplies the default date to compare with. The clock is frozen, so both states are made at the
  // same moment.
  const GameState fresh;
  EXPECT_EQ(s->Progress, 1);
  EXPECT_EQ(s->Map, 3);
  EXPECT_TRUE(s->IsFirstDailyTournament);
  EXPECT_EQ(s->timeEndBattlePass, fresh.timeEndBattlePass);
  EXPECT_TRUE(s->Tasks.empty());
  // Only the entry of the wrong type is dropped. The entries after it move up, so 3 now sits at
  // index 1.
  EXPECT_EQ(s->VipTicketsClaimed, (std::vector<int>{1, 3}));
  EXPECT_EQ(s->notiItemPack.size(), 4u);
  // A null text is not treated as a wrong type: it gives an empty text, not the "Player" of a new
  // state.
  EXPECT_EQ(s->BattleMCName, "");  // an absent text
  // 4294967296 is 2 to the power of 32 and does not fit an int.
  EXPECT_EQ(s->appOpenCounts, 0);
  EXPECT_TRUE(log.Contains("Progress has the wrong type"));
  EXPECT_TRUE(log.Contains("unknown key \"Nope\""));
}

// Only a complete object at the top level counts as a save. The unclosed {"Progress": 3 fails as a
// whole although its one member could be read, and each failure must leave a reason in error.
TEST_F(SaveFileFormatTest, TextThatIsNotAnObjectIsUnreadable) {
  for (const char* text : {"", "null", "[1,2]", "42", "{\"Progress\": 3", "garbage", "\"text\""}) {
    std::string error;
    EXPECT_EQ(SaveFileFormat::Read(text, &error), nullptr) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

// Bytes that are not UTF-8 are replaced when written, because a strict JSON reader would turn the
// whole file away over one bad name.
TEST_F(SaveFileFormatTest, BrokenUtf8IsWrittenSoTheFileStillReads) {
  GameState s;
  // FF can never occur in UTF-8, and C3 opens a two-byte letter whose second byte is missing here.
  s.BattleMCName = "bad\xFF\xC3";
  s.BattleMCFlag = "tab\tline\ncontrol\x01";
  const std::string text = SaveFileFormat::Write(s);
  const auto back = ReadOk(text);
  ASSERT_TRUE(back);
  // Each bad byte becomes its own replacement character, EF BF BD, so two bytes in give six bytes
  // out.
  EXPECT_EQ(back->BattleMCName, "bad\xEF\xBF\xBD\xEF\xBF\xBD");
  // Tab, line feed and byte 1 are valid characters. They are escaped in the file and so come back
  // unchanged, unlike the bad bytes above.
  EXPECT_EQ(back->BattleMCFlag, s.BattleMCFlag);
}

// Strings are scanned several bytes at a time: a byte that needs escaping is found wherever it
// sits in the string, at the start, inside or at the end of a run of plain text.
TEST_F(SaveFileFormatTest, EveryByteThatNeedsEscapingIsFoundAtAnyPositionInTheString) {
  // Each pair is the input and the text expected for it. Byte 7F and the space are the neighbours
  // of the escaped ranges and stay plain. E2 82 is a three-byte letter cut short, and both of its
  // bytes are replaced separately.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\"", "\\\""}, {"\\", "\\\\"}, {"\n", "\\n"}, {"\x01", "\\u0001"}, {"\x1f", "\\u001f"},
      {"\x7f", "\x7f"}, {" ", " "}, {"\xC3\xA9", "\xC3\xA9"}, {"\xFF", "\xEF\xBF\xBD"}, {"\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD"}};
  for (const auto& [byte, written] : cases) {
    // There are always 20 plain letters and the tested bytes move through them: at 3 gives three
    // a, the bytes, then seventeen z. Different letters on each side make a lost or doubled
    // stretch visible.
    for (std::size_t at = 0; at <= 20; ++at) {
      const std::string before(at, 'a'), after(20 - at, 'z');
      std::string out;
      JsonTextWriter::AppendString(before + byte + after, out);
      EXPECT_EQ(out, "\"" + before + written + after + "\"") << "at " << at;
    }
  }
}

// Strings of every length up to a few blocks, with one byte needing a look at each position (or
// none), so each short way through the scan meets it: at the start, inside, in the last bytes.
TEST_F(SaveFileFormatTest, EveryByteThatNeedsEscapingIsFoundInStringsOfEveryLength) {
  // The empty pair covers strings in which nothing needs escaping.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""}, {"\"", "\\\""}, {"\\", "\\\\"}, {"\x1f", "\\u001f"}, {"\xC3\xA9", "\xC3\xA9"}, {"\xFF", "\xEF\xBF\xBD"}};
  for (const auto& [byte, written] : cases) {
    // Lengths 0 to 40 with each position in them make 861 strings for one pair, 5,166 for all six.
    for (std::size_t length = 0; length <= 40; ++length) {
      for (std::size_t at = 0; at <= length; ++at) {
        const std::string before(at, 'a'), after(length - at, 'z');
        // AppendString must add to the buffer without clearing it, so the x has to be there still.
        std::string out = "x";  // appended to what is there
        JsonTextWriter::AppendString(before + byte + after, out);
        // Stops at the first mismatch, since one slip in the scan could otherwise print thousands
        // of failures.
        ASSERT_EQ(out, "x\"" + before + written + after + "\"") << "length " << length << " at " << at;
      }
    }
  }
}

// Non-finite floats are written as markers and turned into 0 when read back, so the repair happens
// on the way in. Writing itself has to succeed whatever the floats hold.
TEST_F(SaveFileFormatTest, FloatsThatAreNotFiniteOrBeyondFloatRangeAreRepairedAndNeverStopTheWriter) {
  GameState s = SampleState();
  s.EquipmentItems = {EquipmentItemProperty(1, 1, std::numeric_limits<float>::quiet_NaN(),
                                            std::numeric_limits<float>::infinity())};
  s.lsPercentDecreaseSpeeds = {-std::numeric_limits<float>::infinity()};
  const std::string text = SaveFileFormat::Write(s);  // threw on a non-finite float before
  // Opened after the write, so a "repaired" line found in it can only come from the read.
  engine::LogCapture log;
  auto back = ReadOk(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->EquipmentItems[0].CurrentIncomeAddOn, 0);
  EXPECT_EQ(back->EquipmentItems[0].CurrentSpeedAddOn, 0);
  EXPECT_EQ(back->lsPercentDecreaseSpeeds, std::vector<float>{0});
  EXPECT_TRUE(log.Contains("repaired to 0"));
  // Beyond float range in the file: repaired, not narrowed to infinity.
  auto doc = nlohmann::ordered_json::parse(text);
  // 1e300 is an ordinary double but far above the float limit of about 3.4E+38. A plain cast would
  // not give a usable number.
  doc["EquipmentItems"][0]["CurrentIncomeAddOn"] = 1e300;
  doc["EquipmentItems"][0]["CurrentSpeedAddOn"] = 0.5;
  back = ReadOk(doc.dump());
  EXPECT_EQ(back->EquipmentItems[0].CurrentIncomeAddOn, 0);
  // The neighbour in the same item is read normally, so the repair touches one member and not the
  // item.
  EXPECT_FLOAT_EQ(back->EquipmentItems[0].CurrentSpeedAddOn, 0.5f);
}

// The file text is laid out in place in room made ahead: a state far larger than one step of
// room, with number lists holding every sign and width and non-finite floats amid finite ones,
// gives the text the object model gives, whether written whole, into a reused buffer or with the
// last save's lists at hand.
TEST_F(SaveFileFormatTest, ALargeStateIsWrittenAsTheObjectModelWritesIt) {
  GameState s = SampleState();
  for (int i = 0; i < 30000; ++i) {
    // The product is taken in 64 bits because it outgrows an int: at i = 29,999 it is
    // 3,141,765,271, and the remainder brings it back to 994,281,624.
    const std::int64_t wide = static_cast<std::int64_t>(i) * 104729 % std::numeric_limits<int>::max();
    // Odd steps add negative numbers, down to -237,562,081, so signs and widths keep changing
    // along the list.
    s.VipTicketsClaimed.push_back(i % 2 ? -i * 7919 : static_cast<int>(wide));
  }
  // The smallest int has no positive counterpart, so code that negates before taking digits would
  // overflow on it. 9 and 10, and 99 and 100, are the places where the width grows.
  s.FreeTicketsClaimed = {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0, -1, 9, 10, 99, 100};
  for (int i = 0; i < 5000; ++i) s.lsPercentDecreaseSpeeds.push_back(0.01f * static_cast<float>(i) - 7.f);
  // The list has 5,001 entries, the sample's one and the 5,000 added, so both indexes fall among
  // finite floats.
  s.lsPercentDecreaseSpeeds[17] = std::numeric_limits<float>::quiet_NaN();
  s.lsPercentDecreaseSpeeds[4000] = -std::numeric_limits<float>::infinity();
  for (int i = 0; i < 2000; ++i) s.Purchasing(IAPItem::IAP_REMOVE_ADS, "r\"" + std::string(static_cast<std::size_t>(i % 300), 'x') + "\n\xC3\xA9");
  for (int i = 0; i < 500; ++i) s.EquipmentItems.emplace_back(i, i % 7, 0.05f * static_cast<float>(i), 1e20f / static_cast<float>(i + 1));
  const std::string model = JsonTextWriter::Write(SaveFileFormat::ToJson(s));
  // Makes sure the state really is large. If the sample shrank, the comparisons below could pass
  // without the buffer ever having to grow.
  ASSERT_GT(model.size(), 1'000'000u);
  EXPECT_EQ(SaveFileFormat::Write(s), model);
  // Write into a given buffer replaces what it holds, unlike the Append functions of
  // JsonTextWriter, so the old words must be gone.
  std::string reused = "left over";
  SaveFileFormat::Write(s, reused);
  EXPECT_EQ(reused, model);
  SaveFileFormat::WrittenLists lists;
  // The first pass starts with nothing kept and the second finds the lists of the first. Both must
  // give the same text.
  for (int save = 0; save < 2; ++save) {
    EXPECT_EQ(SaveFileFormat::Write(s, lists), model) << "save " << save;
  }
}

// Validate returns an empty text for a usable save and otherwise one reason. Each case starts from
// a valid document and breaks a single thing, so the reason can only be about that thing.
TEST_F(SaveFileFormatTest, ValidationNamesTheMissingOrMistypedMemberAGameCannotDoWithout) {
  const auto good = nlohmann::ordered_json::parse(SaveFileFormat::Write(SampleState()));
  EXPECT_EQ(SaveFileFormat::Validate(good), "");
  // Works on a copy, so good stays valid for the next case.
  const auto with = [&](const char* name, nlohmann::ordered_json value) {
    auto doc = good;
    doc[name] = std::move(value);
    return doc;
  };
  auto without = good;
  without.erase("Tasks");
  // An empty object lacks everything but reports only FirstVersion, so one problem is named at a
  // time. 3.5 is rejected although its type is number, because Progress needs a whole one. A
  // wallet is checked on the inside too, down to the type of Money.
  const std::vector<std::pair<nlohmann::ordered_json, std::string>> cases{
      {nlohmann::ordered_json::object(), "\"FirstVersion\" is missing"},
      {without, "\"Tasks\" is missing"},
      {with("Users", "x"), "\"Users\" is a string"},
      {with("Progress", 3.5), "\"Progress\" is a number"},
      {with("userProperties", nlohmann::ordered_json::array()), "\"userProperties\" is a array"},
      {with("Users", nlohmann::ordered_json::array({1})), "a wallet in \"Users\" is damaged"},
      {with("Users", nlohmann::ordered_json::parse(R"([{"Name":"C1","Money":true}])")), "a wallet in \"Users\" is damaged"},
  };
  for (const auto& [doc, reason] : cases) EXPECT_EQ(SaveFileFormat::Validate(doc), reason) << doc.dump().substr(0, 60);
  // A wallet holding a non-finite marker is repairable, so it passes.
  EXPECT_EQ(SaveFileFormat::Validate(with("Users", nlohmann::ordered_json::parse(R"([{"Name":"C1","Money":"NaN"}])"))), "");
}

// A parser that calls itself for each bracket could run out of stack on 100,000 of them, so the
// depth has to be noticed before that.
TEST_F(SaveFileFormatTest, TextNestedFarTooDeepIsUnreadableWithoutRecursingIntoIt) {
  for (const std::string& text : {"{\"Users\": " + std::string(100'000, '[') + std::string(100'000, ']') + "}",
                                  std::string(100'000, '[')}) {
    std::string error;
    EXPECT_EQ(SaveFileFormat::Read(text, &error), nullptr);
    // The second text is also unclosed, yet the depth is what gets reported.
    EXPECT_EQ(error, "nested too deep");
  }
  // Brackets inside texts are no nesting.
  GameState s;
  s.BattleMCName = std::string(1000, '[');
  EXPECT_EQ(ReadOk(SaveFileFormat::Write(s))->BattleMCName, s.BattleMCName);
}

// A file is decoded member by member as it parses; whatever the file holds, the state, the log
// lines and the validation must be those of decoding the whole parsed document.
TEST_F(SaveFileFormatTest, ReadingAsTheTextParsesGivesWhatTheWholeDocumentGives) {
  // Everything the two ways of reading must agree on: whether the text was accepted, the state in
  // its written form, the validation result and the log lines in order.
  struct Outcome {
    bool read = false;
    std::string written, invalid;
    std::vector<std::string> log;
  };
  // The plain reference: parse everything, then validate, then decode. A text that fails to parse
  // never reaches FromJson, so no line about a member can come from it.
  const auto byWholeDocument = [](const std::string& text) {
    Outcome o;
    engine::LogCapture log;
    const auto json = engine::ParseOrderedJson(text);
    if (!json.is_discarded() && json.is_object()) {
      o.read = true;
      o.invalid = SaveFileFormat::Validate(json);
      GameState s;
      SaveFileFormat::FromJson(json, s);
      o.written = SaveFileFormat::Write(s);
    }
    o.log = log.Lines();
    return o;
  };
  const auto byRead = [](const std::string& text) {
    Outcome o;
    engine::LogCapture log;
    std::string error;
    // The third argument receives the validation result, so Read hands back in one call what the
    // reference gets from a separate Validate.
    if (const auto s = SaveFileFormat::Read(text, &error, &o.invalid)) {
      o.read = true;
      o.written = SaveFileFormat::Write(*s);
    }
    o.log = log.Lines();
    return o;
  };
  const std::string good = SaveFileFormat::Write(SampleState());
  const auto edited = [&](const std::function<void(nlohmann::ordered_json&)>& edit) {
    auto doc = nlohmann::ordered_json::parse(good);
    edit(doc);
    return doc.dump(2);
  };
  // Runs from the Progress member to the end of the text, closing brace included. The last case
  // joins it to the save without its own brace, which repeats all those members in one valid
  // object.
  const std::string tail = good.substr(good.find("\"Progress\""));
  // Decoding while parsing has traps the whole document lacks. For a repeated Submain the document
  // keeps only {"Exp": 9}, so the Level 3 already decoded must fall back to the new state's value.
  // For a text that breaks off after a wrong type, the line about that type must not appear,
  // because the reference never decodes such a text.
  const std::vector<std::pair<const char*, std::string>> cases{
      {"the game's own file", good},
      {"a member twice, the later partly", "{\"Submain\": {\"Level\": 3, \"Exp\": 4}, \"Submain\": {\"Exp\": 9}}"},
      {"a member twice, the later of the wrong type", "{\"Progress\": 4, \"Progress\": \"x\"}"},
      {"members out of order", "{\"Map\": 2, \"Progress\": \"x\", \"OldVersion\": 5}"},
      {"unknown members among them", "{\"New\": 1, \"Progress\": 4, \"New\": [2], \"Map\": 3, \"Later\": {}}"},
      {"wrong types in order", "{\"Progress\": \"x\", \"Map\": [1], \"VipTicketsClaimed\": [1, \"y\"]}"},
      {"a wrong type, then the text breaks off", "{\"Progress\": \"x\", \"Map\": 3"},
      {"a wrong type, then trailing text", "{\"Progress\": \"x\"} {}"},
      {"a wrong type, then nesting too deep", "{\"Progress\": \"x\", \"Tasks\": " + std::string(200, '[') +
                                                  std::string(200, ']') + "}"},
      {"nesting at the limit", "{\"Tasks\": " + std::string(127, '[') + std::string(127, ']') + "}"},
      {"a plain value", "42"},
      {"a list", "[{\"Progress\": 4}]"},
      {"an empty object", "{}"},
      {"validation fails", edited([](auto& d) { d["Users"] = nlohmann::ordered_json::array({1}); })},
      {"a required member missing", edited([](auto& d) { d.erase("Map"); })},
      {"a float beyond range", edited([](auto& d) { d["lsPercentDecreaseSpeeds"] = {1e300}; })},
      {"the save's members repeated after it", good.substr(0, good.rfind('}')) + ", " + tail},
  };
  for (const auto& [what, text] : cases) {
    const Outcome expected = byWholeDocument(text);
    const Outcome got = byRead(text);
    EXPECT_EQ(got.read, expected.read) << what;
    EXPECT_EQ(got.written, expected.written) << what;
    EXPECT_EQ(got.invalid, expected.invalid) << what;
    EXPECT_EQ(got.log, expected.log) << what;
  }
}

// A saver keeps its lists' texts between saves: after any change, the text is what a writer
// keeping nothing gives.
TEST_F(SaveFileFormatTest, AListsKeptTextFollowsEveryChangeToTheList) {
  using Change = std::function<void(GameState&)>;
  // The float cases need care in deciding what has changed. Minus zero equals zero but is written
  // "-0.0", and NaN never equals itself. The last case changes nothing in the state, only the
  // clock's zone, so a kept text with a date cannot be judged by the state alone.
  const std::vector<std::pair<const char*, Change>> cases{
      {"nothing", [](GameState&) {}},
      {"a number in a list", [](GameState& s) { s.VipTicketsClaimed[1] = 7; }},
      {"a number appended", [](GameState& s) { s.VipTicketsClaimed.push_back(3); }},
      {"a list emptied", [](GameState& s) { s.VipTicketsClaimed.clear(); }},
      {"a list filled again as it was before it was emptied", [](GameState& s) { s.VipTicketsClaimed = {1, 7, 3}; }},
      {"a list filled again as it was", [](GameState& s) { s.VipTicketsClaimed = {1, 2}; }},
      {"a float to minus zero", [](GameState& s) { s.lsPercentDecreaseSpeeds[0] = -0.0f; }},
      {"a float to zero", [](GameState& s) { s.lsPercentDecreaseSpeeds[0] = 0.0f; }},
      {"a float to NaN", [](GameState& s) { s.lsPercentDecreaseSpeeds[0] = std::numeric_limits<float>::quiet_NaN(); }},
      {"a text in a list", [](GameState& s) { s.FinishedNewTutorial[0] += "!"; }},
      {"a receipt", [](GameState& s) { s.Purchasings[0].Receipt = "receipt-2"; }},
      {"an item's add-on", [](GameState& s) { s.EquipmentItems[0].CurrentSpeedAddOn = 0.5f; }},
      {"an item's flag", [](GameState& s) { s.EquipmentItems[0].IsNewItem = !s.EquipmentItems[0].IsNewItem; }},
      {"a list inside a wallet", [](GameState& s) { s.Users[0].TutorialViewed.push_back(TutorialStates::S1); }},
      {"a wallet's money", [](GameState& s) { s.Users[0].Money = 5; }},
      {"a leader-board score", [](GameState& s) { s.lsLeaderBoardProfile[0].score += 1; }},
      {"the purchase records replaced", [](GameState& s) { s.Purchasing(IAPItem::IAP_REMOVE_ADS, "receipt-3"); }},
      {"an item bought in a record's list", [](GameState& s) { s.Submain.Purchased(9); }},
      {"a map node in a record's list", [](GameState& s) { s.Submain.Update("Wall", 3); }},
      {"a counter in a record", [](GameState& s) { s.userProperties.FullAdsShown += 1; }},
      {"a date in a record", [](GameState& s) { s.ProgressionPacks.StartDiscountProgressionPackTime = DateTime(2026, 2, 2, 3, 4, 5); }},
      {"the zone a record's date is written in", [](GameState&) { engine::Engine::Current().clock().SetFixedZoneOffset(-300); }},
  };
  GameState s = SampleState();
  SaveFileFormat::WrittenLists lists;
  // Fills the kept texts, so that each change below meets something that could be out of date.
  EXPECT_EQ(SaveFileFormat::Write(s, lists), SaveFileFormat::Write(s));
  for (const auto& [what, change] : cases) {
    change(s);
    EXPECT_EQ(SaveFileFormat::Write(s, lists), SaveFileFormat::Write(s)) << what;
  }
}

}  // namespace

