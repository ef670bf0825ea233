/*
 * Writes the text that keep_record stored into the question's label, or nothing when there was
 * none.
 */
#include "play/ans_que_area.h"

#include "engine/node.h"

namespace bv {

void AnsQueArea::bind(engine::Fields& fields) {
  QuizMode::bind(fields);
  fields.ref("question", question, engine::Has::text);
}

void AnsQueArea::show_question() {
  question->text->text = questionName.value_or("");
}

}  // namespace bv
