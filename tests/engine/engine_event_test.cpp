// Multicast events: listeners added or removed while the event is being raised.
#include <gtest/gtest.h>

#include "engine/event.h"

using engine::Event;
using engine::ListenerId;

namespace {

TEST(EventTest, AddAndRemoveDuringInvoke) {
  Event<int> ev;
  std::vector<std::string> calls;
  ListenerId second = 0, self = 0;
  ev.Add([&](int v) {
    calls.push_back("first" + std::to_string(v));
    ev.Remove(second);                                      // a later listener removed: not called
    ev.Add([&](int w) { calls.push_back("added" + std::to_string(w)); });  // called from the next raise
  });
  second = ev.Add([&](int) { calls.push_back("second"); });
  self = ev.Add([&](int) {
    calls.push_back("self");
    ev.Remove(self);
  });
  ev.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first1", "self"}));
  calls.clear();
  ev.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first2", "added2"}));
  EXPECT_EQ(ev.Count(), 3u);
}

TEST(EventTest, NestedInvokeAndClearDuringInvoke) {
  Event<> ev;
  int depth = 0, calls = 0;
  ev.Add([&] {
    ++calls;
    if (depth++ == 0) ev.Invoke();
  });
  ev.Add([&] {
    ++calls;
    ev.Clear();
  });
  ev.Invoke();
  // outer first, inner first, inner second (clears), outer second is cleared
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(ev.Empty());
  ev.Invoke();
  EXPECT_EQ(calls, 3);
}

}  // namespace
