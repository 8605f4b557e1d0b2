/*
 * Turns a JSON object of machine rows into a static list and finds rows in it by a linear scan.
 * LoadDatabase only fetches the text; LoadFromText replaces the list, and Get and ForLevel search
 * it. Both hand out pointers into that list, so the next load leaves them dangling: copy the
 * values instead of keeping the pointer.
 */
#include "fights/minigame_machine_data.h"

#include <optional>

#include "core/format_utils.h"
#include "core/table_reader.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {

// The prefix selects one machine's columns of a shared row: "Punch" reads "Punch_TimingSpeed",
// "Hammer" reads "Hammer_TimingSpeed".
_MinigameMachineLocalData ReadMachine(const TableReader::Json& row, const char* prefix) {
  const std::string p(prefix);
  _MinigameMachineLocalData data;
  data.MaxScore_Achieved = FormatUtils::StringToVector2(TableReader::TextOr(row, (p + "_MaxScore_Achieved").c_str()));
  data.MaxScore_Machine = static_cast<float>(TableReader::Number(row, (p + "_MaxScore_Machine").c_str()));
  data.TimingSpeed = static_cast<float>(TableReader::Number(row, (p + "_TimingSpeed").c_str()));
  return data;
}

}  // namespace

void _MinigameMachineData::LoadDatabase(const std::string& name) {
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  const std::optional<std::string> text = engine ? engine->resources().LoadText(name) : std::nullopt;
  if (!text) engine::Log::Error("[_MinigameMachineData] No built-in table '{}'; the machines have no rows", name);
  LoadFromText(text.value_or(""));
}

void _MinigameMachineData::LoadFromText(const std::string& text) {
  // Cleared before the text is checked, so a failed load leaves no rows rather than the old ones.
  rows_.clear();
  if (text.empty()) return;
  const std::optional<TableReader::Json> doc = TableReader::Parse(kResourceName, text);
  if (!doc || !doc->is_object()) {
    engine::Log::Error("[_MinigameMachineData] Table '{}' is not a JSON object; the machines have no rows", kResourceName);
    return;
  }
  for (const auto& [name, row] : doc->items()) {
    const std::optional<int> id = TableReader::IntegerName(name);
    if (!id || !row.is_object()) {
      engine::Log::Warning("[_MinigameMachineData] Row '{}' skipped: not an integer id with an object", name);
      continue;
    }
    rows_.push_back({*id, TableReader::Bool(row, "Level_Hard_Config"), ReadMachine(row, "Punch"),
                     ReadMachine(row, "Hammer")});
  }
}

const _MinigameMachineDataSet* _MinigameMachineData::Get(int id) {
  // Ids are not checked for duplicates on loading; the first row in the list wins.
  for (const auto& row : rows_)
    if (row.ID == id) return &row;
  return nullptr;
}

const _MinigameMachineDataSet* _MinigameMachineData::ForLevel(int progress) {
  // A flagged row wins even when the level has a row of its own.
  for (const auto& row : rows_)
    if (row.IS_HARD_LEVEL) return &row;
  return Get(progress);
}
