#include "engine/hook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using bv::engine::HandlerKey;
using bv::engine::Hook;

namespace {
struct Owner {
  HandlerKey key(int slot) const { return {this, static_cast<std::uintptr_t>(slot)}; }
};
}  // namespace

TEST(Hook, SameHandlerTwiceRunsTwiceAndDetachRemovesOneAttachment) {
  Hook<int> hook;
  Owner o;
  std::vector<int> seen;
  hook.attach(o.key(1), [&](int v) { seen.push_back(v); });
  hook.attach(o.key(1), [&](int v) { seen.push_back(v * 10); });
  hook.invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{2, 20}));

  EXPECT_TRUE(hook.detach(o.key(1)));
  seen.clear();
  hook.invoke(3);
  EXPECT_EQ(seen, (std::vector<int>{3}));
  EXPECT_EQ(hook.count(o.key(1)), 1u);

  EXPECT_TRUE(hook.detach(o.key(1)));
  EXPECT_FALSE(hook.detach(o.key(1)));  // not attached: nothing changes
  seen.clear();
  hook.invoke(4);
  EXPECT_TRUE(seen.empty());
}

TEST(Hook, ChangesWhileInvokingAffectOnlyLaterInvocations) {
  Hook<> hook;
  Owner a, b;
  std::vector<std::string> seen;
  hook.attach(a.key(1), [&] {
    seen.push_back("a");
    hook.attach(b.key(2), [&] { seen.push_back("late"); });  // waits for the next invocation
    hook.detach(a.key(3));                                      // detached before its turn: skipped
  });
  hook.attach(a.key(3), [&] { seen.push_back("skipped"); });
  hook.invoke();
  EXPECT_EQ(seen, (std::vector<std::string>{"a"}));
  seen.clear();
  hook.invoke();
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "late"}));
}

TEST(Hook, ReplaceSwapsTheWholeList) {
  Hook<int> hook;
  int sum = 0;
  hook.attach([&](int v) { sum += v; });
  Hook<int> other;
  other.attach([&](int v) { sum += 100 * v; });
  hook.replace(other);
  hook.invoke(1);
  EXPECT_EQ(sum, 100);
  Hook<int> empty;
  empty.invoke(5);  // no handler: nothing happens
}
