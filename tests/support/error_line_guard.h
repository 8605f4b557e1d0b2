#pragma once
// Every test fails on an error log line it did not expect. A test declares the lines it expects
// for a scope, by a fragment of their text:
//
//   ExpectErrorLines expected{"[SaveManager] Saving to"};
//
// A LogCapture (engine/log.h) takes every line while it lives, so a test that reads the lines it
// provokes that way expects them too. The guard is linked into every test program
// (tests/support/guard/).
#include <initializer_list>
#include <string>
#include <vector>

class ExpectErrorLines {
 public:
  ExpectErrorLines(std::initializer_list<std::string> fragments);
  ~ExpectErrorLines();
  ExpectErrorLines(const ExpectErrorLines&) = delete;
  ExpectErrorLines& operator=(const ExpectErrorLines&) = delete;

 private:
  std::size_t count_;
};

namespace error_line_guard {
// Whether an error line is expected now (a declared fragment occurs in it).
bool Expected(const std::string& line);
// The declared fragments, innermost last.
std::vector<std::string>& Fragments();
}  // namespace error_line_guard
