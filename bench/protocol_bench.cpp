// Decoding cost of a large question-set answer, against a bare parse of the same text by the
// library the decoder parses with.
#include <string>

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include "service/protocol/codec.h"
#include "service/protocol/records.h"

namespace {

// Builds the answer with the codec's own encoder, so the text has the form that decode reads back,
// and its length grows with count.
std::string question_answer(int count) {
  bv::protocol::QuestionWrapper<bv::protocol::QuestionEntity> set;
  set.success = 1;
  set.message = "questions";
  for (int i = 0; i < count; ++i) {
    bv::protocol::QuestionEntity q;
    // Ids run from 10000 up, so a set of 1,000 ends at 10999: each is distinct and five digits
    // long.
    q.que_id = 10000 + i;
    q.question = "Which of these stage performers first appeared in question number " + std::to_string(i) + "?";
    q.option_1 = "First option " + std::to_string(i);
    q.option_2 = "Second option";
    q.option_3 = "Third option";
    q.option_4 = "Fourth option";
    q.correct_ans = q.option_1;
    q.que_time = 30;
    set.questionDetail.push_back(q);
  }
  return bv::protocol::encode(set).dump();
}

void DecodeQuestionSet(benchmark::State& state) {
  // Built before the loop, so encoding stays out of the timing; range(0) is the Arg value, 100 or
  // 1000 questions.
  const std::string text = question_answer(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto set = bv::protocol::decode<bv::protocol::QuestionWrapper<bv::protocol::QuestionEntity>>(text);
    benchmark::DoNotOptimize(set);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void ParseOnlyBaseline(benchmark::State& state) {
  const std::string text = question_answer(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A new parser each round puts the allocation of its buffers inside the timed part; root
    // refers to the parser's memory, so the parser must outlive it.
    simdjson::dom::parser parser;
    auto root = parser.parse(text);
    benchmark::DoNotOptimize(root);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

}  // namespace

// Decoding 100 and 1,000 questions, beside a plain simdjson parse of the same text.
BENCHMARK(DecodeQuestionSet)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseOnlyBaseline)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
