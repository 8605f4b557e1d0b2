// The data tables: any text given as the main table or as any of the other tables is either read
// whole or refused, never crashes, and the lookups the game makes on what was read stay safe.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/equipment_database.h"
#include "core/leader_board_database.h"
#include "core/main_database.h"
#include "core/outfit_database.h"
#include "core/submain_database.h"
#include "core/trivia_database.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::SharedEngine();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string customer = "C1";
  if (MainDatabase::LoadDatabase(customer, text)) {
    for (int map : {INT_MIN, -1, 0, 1, 2, INT_MAX}) {
      MainDatabase::GetLevels(customer, map);
      for (int index : {INT_MIN, 0, 1, 2, INT_MAX}) {
        MainDatabase::GetLevelInfo(customer, map, index, true);
        MainDatabase::GetLevelTransform(customer, map, index);
      }
    }
    for (int index : {INT_MIN, -1, 0, 1, INT_MAX}) {
      MainDatabase::GetPower(customer, index);
      MainDatabase::GetWeight(customer, index);
      MainDatabase::GetLevelTransformed(customer, index);
      MainDatabase::GetLevelHasSubmainID(customer, index);
      MainDatabase::GetCharacterHP(customer, index);
      MainDatabase::GetCharacterDamage(customer, index);
    }
    MainDatabase::GetInfo(customer);
  }
  MainDatabase::Cleanup(customer);
  EquipmentDatabase::Parse(text);
  OutfitDatabase::Parse(text);
  TriviaDatabase::Parse(text);
  SubmainDatabase::Parse(text);
  LeaderBoardDatabase::LoadFromText(text);
  return 0;
}
