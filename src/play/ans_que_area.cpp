#include "play/ans_que_area.h"

#include "engine/node.h"

namespace bv {

void AnsQueArea::bind(engine::Fields& fields) {
  QuizMode::bind(fields);
  fields.ref("question", question);
}

void AnsQueArea::show_question() {
  if (auto label = question.lock(); label && label->text) label->text->text = questionName.value_or("");
}

}  // namespace bv
