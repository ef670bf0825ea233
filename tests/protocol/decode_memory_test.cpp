// The decoder's peak memory on hostile answers of the size the HTTP client lets through: within
// 8 times the answer's text, whatever the answer holds, and the decode stops at its first error.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "counting_allocator.h"
#include "service/protocol/codec.h"
#include "service/protocol/records.h"

namespace bv::protocol {
namespace {

constexpr std::size_t kAnswerBytes = 8u << 20;  // http.max_body_bytes

// `item` repeated inside `head` ... `tail` up to about the answer size.
std::string filled(std::string_view head, std::string_view item, std::string_view tail) {
  std::string out(head);
  while (out.size() + item.size() + 1 + tail.size() < kAnswerBytes) {
    out += item;
    out += ',';
  }
  out.pop_back();
  return out + std::string(tail);
}

struct HostileCase {
  const char* name;
  std::function<std::string()> answer;
  std::function<void(std::string_view)> decode;
};

template <class T>
std::function<void(std::string_view)> as() {
  return [](std::string_view text) {
    try {
      (void)decode<T>(text);
    } catch (const DecodeError&) {
      // Refused, as expected of all but the long strings.
    }
  };
}

class DecodePeak : public testing::TestWithParam<HostileCase> {};

TEST_P(DecodePeak, StaysWithinEightTimesTheAnswer) {
  const std::string text = GetParam().answer();
  ASSERT_GT(text.size(), kAnswerBytes - 64);
  std::size_t peak = 0;
  {
    const test::PeakMemory measure;
    GetParam().decode(text);
    peak = measure.peak();
  }
  std::printf("%s: peak %.2f x the answer's %zu bytes\n", GetParam().name, static_cast<double>(peak) / static_cast<double>(text.size()),
              text.size());
  EXPECT_LE(peak, 8 * text.size());
}

INSTANTIATE_TEST_SUITE_P(
    Protocol, DecodePeak,
    testing::Values(
        HostileCase{"EmptyObjects", [] { return filled(R"({"success":1,"level":[)", "{}", "]}"); }, as<Wrapper<SubLevelEntity>>()},
        HostileCase{"WrongTypeElements", [] { return filled(R"({"success":1,"level":[)", "1", "]}"); }, as<Wrapper<SubLevelEntity>>()},
        HostileCase{"NullElements", [] { return filled(R"({"questionDetail":[)", "null", "]}"); },
                    as<QuestionWrapper<QuestionEntity>>()},
        HostileCase{"ManyShortLists", [] { return filled(R"({"questionDetail":[)", R"({"que_id":1})", "]}"); },
                    as<QuestionWrapper<QuestionEntity>>()},
        HostileCase{"FreeValueOfEmptyLists", [] { return filled(R"({"diff1":[)", "[[],[],[]]", "]}"); }, as<DailyTimerWrapper>()},
        HostileCase{"OneLongString", [] { return R"({"sucess":2,"message":")" + std::string(kAnswerBytes - 40, 'm') + "\"}"; },
                    as<WrapperUser>()},
        HostileCase{"EscapedStrings", [] { return filled(R"({"success":1,"level":[)", R"({"level_name":"\u00e9\n\u00e9"})", "]}"); },
                    as<Wrapper<MainLevelEntity>>()},
        HostileCase{"BrokenAtTheEnd", [] { return filled(R"({"success":1,"level":[)", R"({"image":"x"})", "]"); },
                    as<Wrapper<MainLevelEntity>>()}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace bv::protocol
