/*
 * Holds the content as a tree of vectors and finds its levels and questions by id. The constructor
 * takes over the tree, indexes it by position, sets each question's digest and gathers the
 * translation languages. Lookups return pointers into the tree, valid only while the pack lives.
 * For languages, request_language turns a header into a tag, language_index numbers it and
 * ContentQuestion::translated swaps in the translated texts.
 */
#include "server/content_pack.h"

#include <algorithm>

namespace bv::server {

ContentPack::ContentPack(std::filesystem::path pictures_dir, std::vector<ContentMainLevel> main_levels)
    : pictures_dir_(std::move(pictures_dir)), main_levels_(std::move(main_levels)) {
  for (std::size_t m = 0; m < main_levels_.size(); ++m) {
    // emplace keeps the first of two equal ids; the later one stays in the tree but is not found
    // by id.
    main_index_.emplace(main_levels_[m].level_id, m);
    for (std::size_t s = 0; s < main_levels_[m].sub_levels.size(); ++s) {
      ContentSubLevel& sub = main_levels_[m].sub_levels[s];
      sub_index_.emplace(sub.sub_level_id, std::pair{m, s});
      for (std::size_t q = 0; q < sub.questions.size(); ++q) {
        // Translations are not part of the digest, and translated copies it, so a question has the
        // same digest in each language.
        sub.questions[q].digest = content_digest(sub.questions[q]);
        question_index_.emplace(sub.questions[q].que_id, std::pair{std::pair{m, s}, q});
        for (const ContentTranslation& t : sub.questions[q].translations) {
          if (std::find(languages_.begin(), languages_.end(), t.language) == languages_.end()) {
            languages_.push_back(t.language);
          }
        }
      }
    }
  }
}

const ContentMainLevel* ContentPack::main_level(std::int32_t level_id) const {
  const auto it = main_index_.find(level_id);
  return it == main_index_.end() ? nullptr : &main_levels_[it->second];
}

std::optional<SubLevelPlace> ContentPack::sub_level(std::int32_t sub_level_id) const {
  const auto it = sub_index_.find(sub_level_id);
  if (it == sub_index_.end()) return std::nullopt;
  return SubLevelPlace{&main_levels_[it->second.first], it->second.second};
}

// A sub level of another main level gives none, just like an unknown id.
std::optional<SubLevelPlace> ContentPack::sub_level_in(std::int32_t main_level_id, std::int32_t sub_level_id) const {
  auto place = sub_level(sub_level_id);
  if (!place || place->main->level_id != main_level_id) return std::nullopt;
  return place;
}

std::optional<QuestionPlace> ContentPack::question(std::int32_t que_id) const {
  const auto it = question_index_.find(que_id);
  if (it == question_index_.end()) return std::nullopt;
  const auto [m, s] = it->second.first;
  const SubLevelPlace level{&main_levels_[m], s};
  return QuestionPlace{level, &level.sub().questions[it->second.second]};
}

// FNV-1a over the fields a player sees, each followed by a 0 byte so that fields cannot run
// into each other; 63 bits, so that every store keeps it as a positive integer.
std::int64_t content_digest(const ContentQuestion& question) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  const auto add = [&](const std::string& field) {
    // Without the cast, bytes above 127 would be sign-extended where char is signed, and digests
    // would differ between platforms.
    for (const char c : field) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    hash = (hash ^ 0U) * 0x100000001b3ULL;
  };
  add(question.text);
  add(question.picture);
  for (const std::string& option : question.options) add(option);
  add(question.correct_ans);
  return static_cast<std::int64_t>(hash >> 1);
}

std::size_t ContentPack::sub_level_count() const {
  std::size_t n = 0;
  for (const auto& m : main_levels_) n += m.sub_levels.size();
  return n;
}

// Takes the first language listed, whatever the weights: "de-DE,en;q=0.9" gives "de". An empty or
// blank header gives "en".
std::string request_language(std::string_view header) {
  header = header.substr(0, header.find_first_of(",;"));
  const auto first = header.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "en";
  header.remove_prefix(first);
  std::string out;
  for (const char c : header.substr(0, header.find_first_of("-_ \t"))) {
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out.empty() ? "en" : out;
}

// With "de" and "fr" gathered in that order, they give 1 and 2; English and unknown languages
// share 0.
std::size_t ContentPack::language_index(std::string_view language) const {
  const auto it = std::find(languages_.begin(), languages_.end(), language);
  return it == languages_.end() ? 0 : static_cast<std::size_t>(it - languages_.begin()) + 1;
}

// Gives options.size() when no option matches, which translated checks for.
std::size_t ContentQuestion::right_index() const {
  return static_cast<std::size_t>(std::find(options.begin(), options.end(), correct_ans) - options.begin());
}

ContentQuestion ContentQuestion::translated(const ContentTranslation& t) const {
  ContentQuestion out = *this;
  if (!text.empty()) out.text = t.text;
  out.options = t.options;
  // right_index reads this question, not `out`, whose options are already translated: if the third
  // English option is right, t.options[2] becomes the answer.
  out.correct_ans = right_index() < options.size() ? t.options[right_index()] : std::string{};
  out.translations.clear();
  return out;
}

std::size_t ContentPack::question_count() const {
  std::size_t n = 0;
  for (const auto& m : main_levels_) {
    for (const auto& s : m.sub_levels) n += s.questions.size();
  }
  return n;
}

}  // namespace bv::server
