/*
 * Shows each question as a picture, fetched by the link in its record under a cache name built
 * from its right answer. QuizMode drives the order: set_starting when the screen shows, then
 * keep_record and show_question for each question.
 */
#include "play/question_area.h"

#include "catalogue/download.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace bv {

void QuestionArea::bind(engine::Fields& fields) {
  QuizMode::bind(fields);
  fields.sprite("loadingTexture", loadingTexture);
  fields.ref("img", img, engine::Has::raw_image);
}

void QuestionArea::set_starting() {
  const auto& all = records();
  for (const auto& record : all) Download::GetImage(scene(), {}, picture_name(record.correct_ans), record.question);
  scene().log().debug(std::to_string(all.size()));
}

void QuestionArea::keep_record(const protocol::QuestionEntity& record) { imgName = record.question; }

// The placeholder sets the picture's size; the cache puts the picture in its place.
void QuestionArea::show_question() {
  img->raw_image->texture = loadingTexture->bitmap();
  img->set_native_size();
  picture_ = node().start_held(ShowPicture(picture_name(correctAnswer.value_or("")), imgName.value_or("")));
}

engine::Routine QuestionArea::ShowPicture(std::string unique, std::string link) {
  auto picture = co_await Download::Picture(scene(), std::move(unique), std::move(link));
  // Without a picture the placeholder stays, at its own size.
  if (!picture) co_return;
  img->raw_image->texture = std::make_shared<const engine::Bitmap>(std::move(*picture));
  img->set_native_size();
}

bool QuestionArea::bomb_answers(int k) {
  scene().log().debug(std::to_string(k));
  // With the right answer on the first button, one bomb hides the second (k = 2); another hides
  // the third (k = 3) and answers.
  return k == 3;
}

}  // namespace bv
