/*
 * Checks that a hook calls its attached handlers in the order they were attached, and that each
 * attachment lasts as long as the Connection returned for it. The handlers write into locals
 * captured by reference, and each test compares what they recorded after every invocation.
 * Dropping a Connection detaches its handler, so the tests keep each one in a local, a member or a
 * Connections group.
 */
#include "engine/hook.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using bv::engine::Connection;
using bv::engine::Connections;
using bv::engine::Hook;

TEST(Hook, SameHandlerTwiceRunsTwiceAndEachConnectionEndsItsOwnAttachment) {
  Hook<int> hook;
  std::vector<int> seen;
  const auto handler = [&](int v) { seen.push_back(v); };
  Connection first = hook.attach(handler);
  Connection second = hook.attach(handler);
  hook.invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{2, 2}));

  // Attachments are told apart by connection, not by handler. Ending one of the two leaves the
  // other, so the next invocation records 3 once.
  second.disconnect();
  EXPECT_FALSE(second.connected());
  EXPECT_TRUE(first.connected());
  seen.clear();
  hook.invoke(3);
  EXPECT_EQ(seen, (std::vector<int>{3}));
  EXPECT_EQ(hook.size(), 1u);

  second.disconnect();  // ended already: nothing changes
  { const Connection gone = std::move(first); }
  // The attachment moved into the inner local and ended with that local's scope, although the
  // variable it came from still exists.
  seen.clear();
  hook.invoke(4);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(hook.empty());
}

// An object keeps its connection as a member: once it is destroyed, the hook never reaches it.
TEST(Hook, AnOwnersConnectionEndsItsHandlerWithIt) {
  struct Owner {
    std::vector<int>& seen;
    Connection connection;
    // The handler captures this, so an Owner must stay at one address while attached; the
    // unique_ptr below sees to that. The reference is declared before the connection, so it is
    // bound first and the connection is the first to go at destruction.
    Owner(Hook<int>& hook, std::vector<int>& s) : seen(s), connection(hook.attach([this](int v) { seen.push_back(v); })) {}
  };
  Hook<int> hook;
  std::vector<int> seen;
  auto owner = std::make_unique<Owner>(hook, seen);
  hook.invoke(1);
  owner.reset();
  hook.invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{1}));

  // A connection that outlives its hook ends nothing and does not fail.
  Connection late;
  {
    Hook<> short_lived;
    late = short_lived.attach([] {});
    EXPECT_TRUE(late.connected());
  }
  EXPECT_FALSE(late.connected());
}

TEST(Hook, ChangesWhileInvokingAffectOnlyLaterInvocations) {
  Hook<> hook;
  std::vector<std::string> seen;
  Connection late;
  Connection skipped;
  Connection first = hook.attach([&] {
    seen.push_back("a");
    // The check limits this to one attachment: on the second invocation the connection is live, so
    // the handler is not attached again.
    if (!late.connected()) late = hook.attach([&] { seen.push_back("late"); });  // waits for the next invocation
    skipped.disconnect();  // ended before its turn: skipped
  });
  skipped = hook.attach([&] { seen.push_back("skipped"); });
  hook.invoke();
  EXPECT_EQ(seen, (std::vector<std::string>{"a"}));
  seen.clear();
  hook.invoke();
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "late"}));
}

TEST(Hook, AListClearedByAnEarlierHandlerRunsNoMoreOfItsHandlers) {
  Hook<> hook;
  std::vector<std::string> seen;
  Connections all;
  all += hook.attach([&] {
    seen.push_back("first");
    // Clears the list from inside a running invocation. The second handler is still waiting for
    // its turn and must not get it.
    hook.clear();
  });
  all += hook.attach([&] { seen.push_back("second"); });
  hook.invoke();
  EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
  EXPECT_TRUE(hook.empty());
}

TEST(Hook, ReplaceSwapsTheWholeListAndSharesItsAttachments) {
  Hook<int> hook;
  int sum = 0;
  Connection own = hook.attach([&](int v) { sum += v; });
  Hook<int> other;
  Connection shared = other.attach([&](int v) { sum += 100 * v; });
  // Replacing drops the hook's own handler: with v = 1 the sum becomes 100, where keeping both
  // would give 101.
  hook.replace(other);
  hook.invoke(1);
  EXPECT_EQ(sum, 100);
  // Ending the attachment ends it in both lists.
  shared.disconnect();
  hook.invoke(1);
  other.invoke(1);
  EXPECT_EQ(sum, 100);
  // A copy holds the same attachments.
  Connection again = hook.attach([&](int v) { sum += 10 * v; });
  Hook<int> copy = hook.copy();
  // The shared attachment has ended, so the copy holds one live handler: 100 + 10 * 1 = 110.
  copy.invoke(1);
  EXPECT_EQ(sum, 110);
  again.disconnect();
  copy.invoke(1);
  EXPECT_EQ(sum, 110);
  Hook<int> empty;
  empty.invoke(5);  // no handler: nothing happens
}

TEST(Connections, EndTogetherAndMayBeClearedEarly) {
  Hook<> hook;
  int runs = 0;
  {
    Connections group;
    group += hook.attach([&] { ++runs; });
    group += hook.attach([&] { ++runs; });
    hook.invoke();
    EXPECT_EQ(runs, 2);
    group.clear();
    hook.invoke();
    EXPECT_EQ(runs, 2);
    // A cleared group can be filled again. This handler ends with the closing scope before it ever
    // runs, so the count stays at 2.
    group += hook.attach([&] { ++runs; });
  }
  hook.invoke();
  EXPECT_EQ(runs, 2);
}
