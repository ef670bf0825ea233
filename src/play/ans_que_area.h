#pragma once
// Text questions: the question's text above the four answers. A bomb answers by itself once
// the answer it hid was the third or the fourth, or when no wrong answer was left to hide.
#include <optional>
#include <string>

#include "play/quiz_mode.h"

namespace bv {

class AnsQueArea : public QuizMode {
 public:
  engine::NodeRef question;
  std::optional<std::string> questionName;

  void bind(engine::Fields& fields) override;

 protected:
  void keep_record(const protocol::QuestionEntity& record) override { questionName = record.question; }
  void show_question() override;
  bool bomb_answers(int k) override { return k >= 3; }
};

}  // namespace bv
