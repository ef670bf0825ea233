/*
 * Runs the title screen's intro, its Play button and its sound switch. Each showing starts
 * QUIZ_Anim, which shrinks the title's parts to nothing, waits for the end of the frame and brings
 * them back in stages. The looping tweens it starts are remembered in endless_, and the next
 * showing kills them before it starts new ones.
 */
#include "shell/main_screen.h"

#include <string>

#include "engine/node.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "shell/director.h"
#include "shell/ui_manager.h"

namespace bv {

namespace {

using engine::Node;
using engine::Sequence;
using engine::Vec3;

constexpr Vec3 kZero{0, 0, 0};
constexpr Vec3 kOne{1, 1, 1};

// 1.2, 0.9, then 1 on all three axes.
Sequence pop(const std::shared_ptr<Node>& n, double d1, double d2, double d3) {
  Sequence s;
  s.scale_to(n, {1.2f, 1.2f, 1.2f}, d1).scale_to(n, {0.9f, 0.9f, 0.9f}, d2).scale_to(n, kOne, d3);
  return s;
}

std::vector<std::shared_ptr<Node>> letters_of(const engine::NodeRef& list) {
  std::vector<std::shared_ptr<Node>> out;
  for (const auto& c : list->children()) out.push_back(c);
  return out;
}

}  // namespace

void MainScreen::bind(engine::Fields& fields) {
  fields.ref("soundImg", soundImg, engine::Has::image);
  fields.ref("titleLight", titleLight, engine::Has::image);
  fields.ref("nameShadow", nameShadow, engine::Has::image);
  fields.ref("nameList", nameList);
  fields.refs("questionImg", questionImg);
  fields.ref("playbtn", playbtn, engine::Has::button);
  fields.ref("soundButton", soundButton, engine::Has::button);
  fields.ref("mainLevel", mainLevel);
}

void MainScreen::on_create() {
  clicks_ += playbtn->button->on_click.attach([this] { Play(); });
  clicks_ += soundButton->button->on_click.attach([this] { Sound(); });
}

void MainScreen::on_show() {
  Director::DailyTimer(scene());
  soundImg->image->sprite = Director::GetSound(scene());
  node().start(QUIZ_Anim());
}

void MainScreen::Play() {
  // Without a reset this screen stays on the back stack, so a Pop from the level list returns
  // here.
  Director::ButtonAnimation(playbtn.lock(), [this] { Director::Push(scene(), node().shared_from_this(), mainLevel, false); });
}

void MainScreen::Sound() {
  if (UIManager* ui = UIManager::Instance(scene())) ui->Play_ClickParticle();
  // The click sounds with the old setting; the switch changes when the squash ends.
  Director::ButtonAnimation(soundImg.lock(), [this] { soundImg->image->sprite = Director::SetSound(scene()); });
}

engine::Routine MainScreen::QUIZ_Anim() {
  const auto letters = letters_of(nameList);
  // All but the last four letters pop together: nine letters give five now and four one by one
  // later. With four or fewer this is 0, as the unsigned subtraction would wrap round.
  const std::size_t popped_together = letters.size() > 4 ? letters.size() - 4 : 0;
  for (const auto& l : letters) l->scale = kZero;
  // Adding 4 to the index avoids the same wrap for a short list. Of six question marks only the
  // first two are shrunk; the last four keep their scale until they pop.
  for (std::size_t i = 0; i + 4 < questionImg.size(); ++i) questionImg[i]->scale = kZero;
  playbtn->scale = kZero;
  co_await engine::end_of_frame();

  // Otherwise a second showing would leave two loops working on the same nodes.
  kill_endless();
  start_title_light();
  auto& random = scene().random();
  for (std::size_t k = 0; k < popped_together; ++k) {
    letters[k]->scale = kZero;
    // A pop lasts from about 0.61 to 1.15 seconds, so the slowest letters may still be settling
    // when the one-second wait below is over.
    const double d1 = random.range(0.4f, 0.6f), d2 = random.range(0.2f, 0.4f), d3 = random.range(0.01f, 0.15f);
    scene().tweens().play(pop(letters[k], d1, d2, d3));
  }
  co_await engine::seconds(1.0);

  pop_question_marks();
  for (std::size_t k = popped_together; k < letters.size(); ++k) {
    scene().tweens().play(pop(letters[k], 0.2, 0.1, 0.1));
    // Equal to the pop's 0.2 + 0.1 + 0.1 seconds, so one letter finishes as the next begins.
    co_await engine::seconds(0.4);
  }

  scene().tweens().play(Sequence().fill_to(nameShadow.lock(), 1.0f, 1.0));
  scene().tweens().play(pop(playbtn.lock(), 0.3, 0.15, 0.1));
}

void MainScreen::start_title_light() {
  auto light = titleLight.lock();
  Sequence s;
  for (int i = 1; i <= 6; ++i) {
    auto sprite = scene().sprites().get("main_screen/title/round/round_" + std::to_string(i));
    // The looping callback holds the node weakly, so it does not keep the node alive itself. Six
    // steps of 0.1 make a round of 0.6 seconds.
    std::weak_ptr<Node> weak = light;
    s.interval(0.1).call([weak, sprite] {
      if (auto n = weak.lock(); n && n->image) n->image->sprite = sprite;
    });
  }
  endless_.push_back(scene().tweens().play(std::move(s.loops(-1).bind(light))));
}

void MainScreen::pop_question_marks() {
  auto& random = scene().random();
  for (const auto& ref : questionImg) {
    auto q = ref.lock();
    const double d1 = random.range(0.3f, 0.4f), d2 = random.range(0.1f, 0.2f), d3 = random.range(0.01f, 0.15f);
    scene().tweens().play(pop(q, d1, d2, d3));
    // One duration serves both swings, and each mark draws its own, so the marks wobble out of
    // step, with 0.4 to 0.8 seconds for a full swing.
    const double d4 = random.range(0.2f, 0.4f);
    Sequence wobble;
    wobble.rotate_to(q, {10, 10, 10}, d4).rotate_to(q, {-10, -10, -10}, d4).loops(-1);
    endless_.push_back(scene().tweens().play(std::move(wobble)));
  }
}

void MainScreen::kill_endless() {
  for (auto id : endless_) scene().tweens().kill(id);
  endless_.clear();
}

}  // namespace bv
