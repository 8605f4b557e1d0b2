/*
 * Keeps one process-wide list of text fragments, which ExpectErrorLines extends for its scope and
 * Expected searches. Fragments() takes no lock itself, so each use here holds Mutex() first.
 */
#include "support/error_line_guard.h"

#include <mutex>

namespace {
std::mutex& Mutex() {
  static std::mutex m;
  return m;
}
}  // namespace

namespace error_line_guard {

std::vector<std::string>& Fragments() {
  static std::vector<std::string> fragments;
  return fragments;
}

bool Expected(const std::string& line) {
  std::lock_guard lock(Mutex());
  for (const std::string& fragment : Fragments())
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace error_line_guard

ExpectErrorLines::ExpectErrorLines(std::initializer_list<std::string> fragments) : count_(fragments.size()) {
  std::lock_guard lock(Mutex());
  auto& all = error_line_guard::Fragments();
  all.insert(all.end(), fragments.begin(), fragments.end());
}

ExpectErrorLines::~ExpectErrorLines() {
  std::lock_guard lock(Mutex());
  auto& all = error_line_guard::Fragments();
  // Removes as many entries from the end as this object added, so overlapping expectations must
  // end in the reverse order of their creation.
  all.resize(all.size() >= count_ ? all.size() - count_ : 0);
}
