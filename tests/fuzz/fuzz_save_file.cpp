// The save file: any text either reads or is refused, never crashes; what reads is written again
// and reads back to the same text with nothing falling back, the writer never throws, and the
// members that fell back mend from a clean file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/game_state.h"
#include "core/save_file_format.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::SharedEngine();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error, invalid;
  std::vector<std::string> fallbacks;
  auto state = SaveFileFormat::Read(text, &error, &invalid, &fallbacks);
  if (!state) return 0;
  state->RepairWalletMoney();
  state->RepairTasks();
  const std::string written = SaveFileFormat::Write(*state);
  std::vector<std::string> writtenFallbacks;
  auto again = SaveFileFormat::Read(written, &error, &invalid, &writtenFallbacks);
  fuzz::Check(again != nullptr, "a written save reads back");
  fuzz::Check(writtenFallbacks.empty(), "nothing of a written save falls back to its default");
  // What fell back is mended from a clean file (here what the game wrote of it).
  std::vector<std::string> taken;
  if (!fallbacks.empty()) fuzz::Check(SaveFileFormat::Mend(text, written, fallbacks, taken) != nullptr, "a save mends");
  fuzz::Check(SaveFileFormat::Validate(nlohmann::ordered_json::parse(written)).empty(), "a written save validates");
  fuzz::Check(SaveFileFormat::Write(*again) == written, "a written save is written again unchanged");
  return 0;
}
