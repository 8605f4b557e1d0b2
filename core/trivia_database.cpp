/*
 * Fills one shared list of questions from a table and answers lookups by id or random draws from
 * it. LoadDatabase passes Parse to the table loader as its callback, and Parse appends the rows
 * one by one. Both lookups scan that list from the front and give nullptr while it is empty.
 */
#include "core/trivia_database.h"

#include <algorithm>

#include "core/database_manager.h"
#include "core/table_reader.h"
#include "engine/engine.h"
#include "engine/log.h"

void TriviaDatabase::LoadDatabase(const std::string& name, const AssetBundle* bundle) {
  DatabaseManager::LoadTable(name, bundle, &TriviaDatabase::Parse);
}

bool TriviaDatabase::Parse(const std::string& text) {
  return TableReader::ReadRows("Trivia", text, triviaCollection, [](const std::string& key, const TableReader::Json& row) {
    const auto id = TableReader::IntegerName(key);
    if (!id) return;  // members that are no id are not questions
    // The scan covers rows appended earlier in this same parse, which is how a repeated id is
    // caught.
    if (GetQuestion(*id)) {
      engine::Log::Warning("[TriviaDatabase] Question {} is defined twice; the first is kept", *id);
      return;
    }
    triviaCollection.push_back(std::make_shared<Trivia>(Trivia{
        *id, TableReader::TextOr(row, "Question"), TableReader::TextOr(row, "Correct"),
        TableReader::TextOr(row, "Incorrect"), TableReader::TextOr(row, "CorrectExplaination"),
        TableReader::TextOr(row, "IncorrectExplaination")}));
  });
}

std::shared_ptr<Trivia> TriviaDatabase::GetQuestion(int id) {
  for (const auto& question : triviaCollection) {
    if (question->Id == id) return question;
  }
  return nullptr;
}

std::shared_ptr<Trivia> TriviaDatabase::GetNextQuestion(const std::vector<int>& answeredIDs) {
  std::vector<std::shared_ptr<Trivia>> open;
  for (const auto& question : triviaCollection) {
    if (std::find(answeredIDs.begin(), answeredIDs.end(), question->Id) == answeredIDs.end()) open.push_back(question);
  }
  if (open.empty()) return nullptr;
  // The empty check above guarantees at least one candidate. The pick indexes `open`, not the
  // bank, so answered questions cannot be drawn.
  const int pick = engine::Engine::Current().random().Range(0, static_cast<int>(open.size()));
  return open[static_cast<std::size_t>(pick)];
}
