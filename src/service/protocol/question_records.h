#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bv::protocol {

// "question" is the question text, or the address of its picture.
struct QuestionEntity {
  std::int32_t que_id = 0;
  std::string question;
  std::string option_1;
  std::string option_2;
  std::string option_3;
  std::string option_4;
  std::string correct_ans;
  std::int32_t que_time = 0;

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("que_id", self.que_id);
    visit("question", self.question);
    visit("option_1", self.option_1);
    visit("option_2", self.option_2);
    visit("option_3", self.option_3);
    visit("option_4", self.option_4);
    visit("correct_ans", self.correct_ans);
    visit("que_time", self.que_time);
  }
};

// Question set answer; "success" 1 means the set can be played, in list order. "play_id"
// names the play the set starts, for its level completion (0 when refused).
template <class T>
struct QuestionWrapper {
  std::int32_t success = 0;
  std::string message;
  std::int32_t adsCount = 0;
  std::int32_t second = 0;
  std::vector<T> questionDetail;
  std::int64_t play_id = 0;

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("success", self.success);
    visit("message", self.message);
    visit("adsCount", self.adsCount);
    visit("second", self.second);
    visit("questionDetail", self.questionDetail);
    visit("play_id", self.play_id);
  }
};

}  // namespace bv::protocol
