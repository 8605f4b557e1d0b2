#pragma once
// The trivia quiz's question bank.
#include <memory>
#include <string>
#include <vector>

#include "core/asset_bundle.h"

struct Trivia {
  int Id = 0;
  std::string Question;
  std::string Correct;  // the right answer
  std::string Wrong;    // the wrong answer
  std::string ExplainationCorrect;
  std::string ExplainationWrong;
};

class TriviaDatabase {
 public:
  static void LoadDatabase(const std::string& name, const AssetBundle* bundle);
  static int GetTriviaCount() { return static_cast<int>(triviaCollection.size()); }
  // A random question of the bank whose id is not in `answeredIDs`; nullptr only when every
  // question of the bank is answered (ids that left the bank do not count).
  static std::shared_ptr<Trivia> GetNextQuestion(const std::vector<int>& answeredIDs);
  static std::shared_ptr<Trivia> GetQuestion(int id);
  static const std::vector<std::shared_ptr<Trivia>>& GetAllQuestions() { return triviaCollection; }

 private:
  static bool Parse(const std::string& text);
  static inline std::vector<std::shared_ptr<Trivia>> triviaCollection;  // document order
};
