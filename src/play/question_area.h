#pragma once
// Picture questions: the question's picture, from the picture cache, above the four answers.
// Showing the screen asks the cache for the whole set's pictures at once, so later questions
// find theirs stored. Each question's own picture is a routine of that question: the next
// question ends it, so a picture that comes late never lands on a later question. A bomb answers
// by itself only when the answer it hid was the third.
#include <optional>
#include <string>

#include "engine/scheduler.h"
#include "play/quiz_mode.h"

namespace bv {

class QuestionArea : public QuizMode {
 public:
  engine::SpriteRef loadingTexture;
  engine::NodeRef img;
  std::optional<std::string> imgName;

  void bind(engine::Fields& fields) override;

  // The picture cache's name for the picture of the question with this right answer.
  static std::string picture_name(const std::string& correct_ans) { return "PlayArea_" + correct_ans; }

 protected:
  void set_starting() override;
  void keep_record(const protocol::QuestionEntity& record) override;
  void show_question() override;
  bool bomb_answers(int k) override;

 private:
  engine::Routine ShowPicture(std::string unique, std::string link);

  engine::Flow picture_;  // the current question's picture
};

}  // namespace bv
