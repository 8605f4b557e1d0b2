// The save file: any text either reads or is refused, never crashes; what reads is written again
// and reads back to the same text, and the writer never throws.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/game_state.h"
#include "core/save_file_format.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::SharedEngine();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error, invalid;
  auto state = SaveFileFormat::Read(text, &error, &invalid);
  if (!state) return 0;
  state->RepairWalletMoney();
  const std::string written = SaveFileFormat::Write(*state);
  auto again = SaveFileFormat::Read(written, &error, &invalid);
  fuzz::Check(again != nullptr, "a written save reads back");
  fuzz::Check(SaveFileFormat::Validate(nlohmann::ordered_json::parse(written)).empty(), "a written save validates");
  fuzz::Check(SaveFileFormat::Write(*again) == written, "a written save is written again unchanged");
  return 0;
}
