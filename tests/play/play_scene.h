#pragma once
// The game's real scene with the play area opened on a question set, as a sub level tile opens
// it, against a ListService; helpers to read and press the answers by their place on screen.
#include <string>
#include <vector>

#include "catalogue/list_scene.h"
#include "economy/counter_panels.h"
#include "play/play_area.h"
#include "play/quiz_mode.h"
#include "service/pp_manager.h"
#include "service/web.h"

namespace bv::test {

inline protocol::QuestionEntity question(const std::string& text, std::vector<std::string> options, const std::string& right) {
  protocol::QuestionEntity q;
  q.question = text;
  q.option_1 = options.at(0);
  q.option_2 = options.at(1);
  q.option_3 = options.at(2);
  q.option_4 = options.at(3);
  q.correct_ans = right;
  return q;
}

// `count` questions whose right answer is "R<i>" among three wrong ones; each question is the
// address of a picture on `service`, so either mode can play them.
inline std::vector<protocol::QuestionEntity> questions(const ListService& service, int count) {
  std::vector<protocol::QuestionEntity> set;
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    set.push_back(question(service.picture("q" + n), {"R" + n, "A" + n, "B" + n, "C" + n}, "R" + n));
  }
  return set;
}

struct PlayScene : ListScene {
  static constexpr int kPictureLevel = 9;
  static constexpr int kTextLevel = 1;

  explicit PlayScene(const ListService& service, const nlohmann::json& changes = nlohmann::json::object(),
                     std::filesystem::path data_folder = {})
      : ListScene(service, quick_ads(changes), std::move(data_folder)) {}

  // Both networks find nothing at once, so no loading overlay stands in front of the answers,
  // and no banner comes to move the screen up while a test aims at it.
  static nlohmann::json quick_ads(nlohmann::json changes) {
    for (const char* key : {"ads.sim.google.interstitial.load_latency_s", "ads.sim.orvane.interstitial.load_latency_s",
                            "ads.sim.google.banner.fill"})
      if (!changes.contains(key)) changes[key] = 0.0;
    return changes;
  }

  // The overlay an ad request puts up stays for up to three seconds when no ad comes.
  void settle_ads() {
    for (int i = 0; i < 200 && node("Ads/adLoaded").active(); ++i) frames(1);
  }

  // Pushes the play area over the sub level list, playing `set` of sub level `sub` of main level
  // `main`, as a sub level tile does; `play_id` is the play the service named for it (0: none).
  void open(int main, std::vector<protocol::QuestionEntity> set, int sub = 101, std::int64_t play_id = 0) {
    settle_ads();
    Round round{.main_level = main, .sub_level = sub, .questions = {}};
    round.questions.success = 1;
    round.questions.play_id = play_id;
    round.questions.questionDetail = std::move(set);
    node("UI/playArea").controller<PlayArea>().OpenRound(std::make_shared<const Round>(std::move(round)));
    if (!node("UI/subLevel").active()) Director::Push(scene, {}, node("UI/subLevel").weak_from_this(), false);
    Director::Push(scene, node("UI/subLevel").weak_from_this(), node("UI/playArea").weak_from_this(), false);
    frames(1);
  }
  void back_key() {
    scene.input().queue_back_key_release();
    frames(1);
  }
  void wait(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }

  std::string mode_path() const {
    return scene.find("UI/playArea/questionArea")->active() ? "UI/playArea/questionArea" : "UI/playArea/ansQueArea";
  }
  QuizMode& mode() { return *node(mode_path()).get<QuizMode>(); }
  // The answer button at 1-based place `pos` from the top.
  engine::Node& answer(int pos) { return *node(mode_path() + "/answers").child(static_cast<std::size_t>(pos) - 1); }
  std::string text_at(int pos) { return answer(pos).child(0)->text->text; }
  std::vector<std::string> texts() { return {text_at(1), text_at(2), text_at(3), text_at(4)}; }
  std::vector<int> hidden() {
    std::vector<int> out;
    for (int pos = 1; pos <= 4; ++pos)
      if (!answer(pos).active()) out.push_back(pos);
    return out;
  }
  std::string sprite_at(int pos) { return answer(pos).image->sprite->path; }
  // Shows `labels` on the answers, top to bottom, whatever the rotation drew.
  void relabel(const std::vector<std::string>& labels) {
    for (int pos = 1; pos <= 4; ++pos) answer(pos).child(0)->text->text = labels.at(static_cast<std::size_t>(pos) - 1);
  }
  void press(int pos) { tap(answer(pos)); }
  void press_right() {
    for (int pos = 1; pos <= 4; ++pos)
      if (answer(pos).active() && text_at(pos) == mode().correctAnswer) return press(pos);
  }
  void press_bomb() { tap(node("UI/playArea/tools/bomb")); }
  void press_pass() { tap(node("UI/playArea/tools/pass")); }

  void set_counter(const char* key, int value) { PPManager::Store(scene)->set_int(key, value); }
};

// The two question modes, for tests that play both.
struct Mode {
  const char* name;
  int main_level;
};
inline constexpr Mode kModes[] = {{"picture", PlayScene::kPictureLevel}, {"text", PlayScene::kTextLevel}};

}  // namespace bv::test
