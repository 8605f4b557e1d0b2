// Linked into every test program: for the length of each test, an error log line that the test
// did not expect (support/error_line_guard.h) fails it where the line is written.
#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "support/error_line_guard.h"

namespace {

class ErrorLineListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    error_line_guard::Fragments().clear();
    previous_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
      if (previous_) previous_(level, line);
      if (level == engine::LogLevel::Error && !error_line_guard::Expected(std::string(line)))
        ADD_FAILURE() << "Unexpected error log line (declare it with ExpectErrorLines): " << line;
    });
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    engine::Log::SetSink(std::move(previous_));
    error_line_guard::Fragments().clear();
  }

  engine::Log::Sink previous_;
};

const bool kInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ErrorLineListener);
  return true;
}();

}  // namespace
