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

// Listeners are called in place: one that adds enough listeners to outgrow the list's storage
// still reads its own captures afterwards, and the added ones come in order from the next raise.
TEST(EventTest, ListenerAddingManyKeepsItsOwnState) {
  Event<int> ev;
  std::vector<int> seen;
  // Small enough to be held inside the std::function itself, so the list's storage is its storage.
  struct Probe {
    Event<int>* ev;
    std::vector<int>* seen;
  } probe{&ev, &seen};
  const int base = 1000;
  ev.Add([p = &probe, base](int v) {
    for (int i = 0; i < 40; ++i) p->ev->Add([&seen = *p->seen, i](int w) { seen.push_back(w * 100 + i); });
    p->seen->push_back(base + v);
  });
  ev.Invoke(1);
  EXPECT_EQ(seen, std::vector<int>{1001});
  seen.clear();
  ev.Invoke(2);
  ASSERT_EQ(seen.size(), 41u);
  EXPECT_EQ(seen[0], 1002);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i) + 1], 200 + i);
  EXPECT_EQ(ev.Count(), 81u);
}

// A raise from inside a listener reaches the listeners added before it began (not yet merged into
// the list); removing one of those, or clearing, before the outer raise ends keeps it out.
TEST(EventTest, NestedRaiseReachesListenersAddedByTheOuterOne) {
  struct Case {
    const char* name;
    bool removeAdded;  // the outer listener removes the one it added, after the nested raise
    bool clearAfter;   // ... or clears the event
    std::vector<std::string> firstCalls;
    std::vector<std::string> secondCalls;
    std::size_t count;
  };
  const std::vector<Case> cases = {
      {"kept", false, false, {"outer", "outer", "added", "last"}, {"outer", "last", "added"}, 3},
      {"removed", true, false, {"outer", "outer", "added", "last"}, {"outer", "last"}, 2},
      {"cleared", false, true, {"outer", "outer", "added"}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Event<> ev;
    std::vector<std::string> calls;
    int depth = 0;
    bool first = true;
    ev.Add([&] {
      calls.push_back("outer");
      if (depth > 0 || !first) return;
      first = false;
      const ListenerId added = ev.Add([&] { calls.push_back("added"); });
      ++depth;
      ev.Invoke();  // outer (returns at once), then the added one; "last" only once its turn comes
      --depth;
      if (c.removeAdded) ev.Remove(added);
      if (c.clearAfter) ev.Clear();
    });
    ev.Add([&] {
      if (depth == 0) calls.push_back("last");
    });
    ev.Invoke();
    EXPECT_EQ(calls, c.firstCalls);
    calls.clear();
    ev.Invoke();
    EXPECT_EQ(calls, c.secondCalls);
    EXPECT_EQ(ev.Count(), c.count);
  }
}

}  // namespace
