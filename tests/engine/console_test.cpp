/*
 * Runs text lines through a Console whose commands are plain C++ functions, and checks the parsed
 * arguments, the returned text and the captured log lines. The parameter types of the registered
 * function decide which arguments are accepted.
 */
#include <gtest/gtest.h>

#include "engine/console.h"
#include "engine/log.h"

namespace {

// Shows whether Add really ran. It is not reset between cases, so each expected total includes the
// earlier ones: 5, then 8, then -2.
int g_total = 0;
void Add(int v) { g_total += v; }
double Half(double v) { return v / 2; }
float Scale(float v) { return v * 2; }
std::string Hello() {
  engine::Log::Info("[Test] saying hello");
  return "hello";
}

TEST(ConsoleTest, ArgumentsAreParsedByTypeAndBadOnesNeverReachTheCommand) {
  engine::Console console;
  console.Register("add", "adds", &Add);
  console.Register("half", "halves", &Half);
  console.Register("scale", "scales", &Scale);
  // Once the total is -2 it must stay there, since the later lines are either refused or run
  // another command. 99999999999 is a whole number but does not fit an int, so it is refused, not
  // wrapped.
  const struct {
    const char* line;
    bool ok;
    const char* output;
    int total;
  } cases[] = {
      {"add 5", true, "", 5},
      {"add +3", true, "", 8},
      {"add -10", true, "", -2},
      {"add 1.5", false, "", -2},
      {"add 99999999999", false, "", -2},
      {"add", false, "", -2},
      {"add 1 2", false, "", -2},
      {"half 3", true, "1.5", -2},
      {"half 1e3", true, "500", -2},
      {"half 1,5", false, "", -2},
      {"half inf", false, "", -2},
      {"half nan", false, "", -2},
      {"scale 0.25", true, "0.5", -2},
      {"nothing 1", false, "", -2},
      {"   ", false, "", -2},
  };
  for (const auto& c : cases) {
    const engine::Console::Result r = console.Run(c.line);
    EXPECT_EQ(r.ok, c.ok) << c.line << ": " << r.error;
    EXPECT_EQ(r.output, c.output) << c.line;
    EXPECT_EQ(g_total, c.total) << c.line;
    if (!c.ok) {
      EXPECT_FALSE(r.error.empty()) << c.line;
    }
  }
}

TEST(ConsoleTest, WhatACommandLogsIsItsOutputAndStillReachesTheLog) {
  engine::Console console;
  console.Register("hello", "says hello", &Hello);
  // Open before the command runs, to show that the console's own capture does not swallow the
  // line.
  engine::LogCapture log;
  const engine::Console::Result r = console.Run("hello");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.output, "hello");
  // Must hold before lines[0] is read.
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_EQ(r.lines[0], "[Test] saying hello");
  EXPECT_TRUE(log.Contains("saying hello"));
  // The capture ends with the command.
  engine::Log::Info("[Test] after");
  EXPECT_TRUE(log.Contains("after"));
  EXPECT_EQ(console.Find("hello")->help, "says hello");
}

}  // namespace
