/*
 * Checks a content pack in two stages: first each question by itself, in English and in each
 * translation, then the pack as a whole for repeated questions, ids, names and pictures. The
 * findings go into the shared Report and no check stops at a fault, so one run lists them
 * together. Where two items clash, the one met first in pack order is kept and the later one is
 * reported against it. The pack must stay unchanged meanwhile, since the duplicate check holds
 * pointers into it.
 */
#include "content_lint/pack_rules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <unordered_map>

namespace bv::content_lint {
namespace {

using server::ContentMainLevel;
using server::ContentQuestion;
using server::ContentSubLevel;

// The limit itself counts as a duplicate: 3 shared words with 5 in the smaller set give 0.6.
constexpr double kHeavyOverlap = 0.6;

std::string question_item(const ContentMainLevel& level, const ContentQuestion& q) {
  return level.file + " que_id " + std::to_string(q.que_id);
}

std::string sub_item(const ContentMainLevel& level, const ContentSubLevel& sub) {
  return level.file + " sub_level_id " + std::to_string(sub.sub_level_id);
}

// Lower-cases byte by byte through unsigned char, because tolower must not be given a negative
// value. In the C locale only ASCII letters change, so "É" and "é" stay different.
std::string folded(const std::string& s) {
  std::string out;
  for (const unsigned char c : s) out += static_cast<char>(std::tolower(c));
  return out;
}

// Splits at each byte that is neither alphanumeric nor part of a multi-byte UTF-8 character, so
// accented letters stay inside their word. "It's 1984" gives it, s, 1984.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::string word;
  // The added blank ends the last word, which would otherwise never be stored.
  for (const unsigned char c : text + " ") {
    if (std::isalnum(c) || c >= 0x80) {
      word += static_cast<char>(std::tolower(c));
    } else if (!word.empty()) {
      out.push_back(word);
      word.clear();
    }
  }
  return out;
}

// The question as the service can send it: in English, then in each language it has.
std::vector<std::pair<std::string, ContentQuestion>> views(const ContentMainLevel& level, const ContentQuestion& q) {
  std::vector<std::pair<std::string, ContentQuestion>> out{{question_item(level, q), q}};
  for (const auto& t : q.translations) out.emplace_back(question_item(level, q) + " (" + t.language + ")", q.translated(t));
  return out;
}

void check_options(const std::string& item, const ContentQuestion& q, Report& report) {
  std::set<std::string> seen;
  bool right = false;
  for (const auto& option : q.options) {
    if (option.empty()) report.add(item, "four-options", "an option is empty");
    // Options that differ only in ASCII case count as the same, while the right answer below must
    // match an option exactly.
    if (!seen.insert(folded(option)).second) report.add(item, "four-options", "\"" + option + "\" is twice");
    right = right || option == q.correct_ans;
  }
  if (!right) report.add(item, "four-options", "\"" + q.correct_ans + "\" is no option");
}

void check_texts(const std::string& item, const ContentQuestion& q, Report& report) {
  std::vector<std::string> texts{q.text, q.picture, q.correct_ans, q.source, q.licence};
  texts.insert(texts.end(), q.options.begin(), q.options.end());
  for (const auto& t : texts) {
    if (auto problem = markup_problem(t); !problem.empty())
      report.add(item, "markup", problem + " in \"" + t + "\"");
  }
  // A picture question may have no text, and then there is nothing to search for the answer.
  if (!q.text.empty() && contains_words(q.text, q.correct_ans))
    report.add(item, "answer-in-question", "\"" + q.correct_ans + "\" is in the question");
  if (q.source.empty() || q.licence.empty())
    report.add(item, "source", "no source or licence");
}

// The same question twice, or the same options and answer with mostly the same words.
void check_duplicates(const server::ContentPack& pack, Report& report) {
  struct Seen {
    const ContentMainLevel* level;
    const ContentQuestion* q;
  };
  std::map<std::pair<std::string, std::string>, Seen> exact;
  std::map<std::string, std::vector<Seen>> by_options;
  for (const auto& level : pack.main_levels()) {
    for (const auto& sub : level.sub_levels) {
      for (const auto& q : sub.questions) {
        // A question without text is identified by its picture instead; otherwise all picture
        // questions with one answer would look alike.
        const std::string asked = q.text.empty() ? "picture " + q.picture : folded(q.text);
        const auto [it, fresh] = exact.emplace(std::pair{asked, folded(q.correct_ans)}, Seen{&level, &q});
        if (!fresh) {
          report.add(question_item(level, q), "duplicate", "the same as " + question_item(*it->second.level, *it->second.q));
          // An exact repeat stays out of the option groups, so it is not reported a second time as
          // a near duplicate.
          continue;
        }
        std::array<std::string, 4> options;
        std::transform(q.options.begin(), q.options.end(), options.begin(), folded);
        // Sorting makes the key independent of the order of the options. For the answer Rome among
        // Rome, Paris, Oslo and Bern it holds rome, then bern, oslo, paris, rome.
        std::sort(options.begin(), options.end());
        std::string key = folded(q.correct_ans);
        for (const auto& o : options) key += "\n" + o;
        auto& group = by_options[key];
        for (const Seen& other : group) {
          // Between a text question and one without text the overlap is 0, since one of the word
          // sets is empty.
          const bool close = q.text.empty() ? q.picture == other.q->picture : word_overlap(q.text, other.q->text) >= kHeavyOverlap;
          if (close) {
            report.add(question_item(level, q), "duplicate",
                       "the same options, answer and most words as " + question_item(*other.level, *other.q));
            break;
          }
        }
        // A near duplicate joins the group too, so later questions are also compared with it.
        group.push_back({&level, &q});
      }
    }
  }
}

void check_structure(const server::ContentPack& pack, Report& report) {
  std::unordered_map<std::string, std::string> sub_names, main_names, answer_picture;
  for (const auto& level : pack.main_levels()) {
    if (!main_names.emplace(level.level_name, level.file).second)
      report.add(level.file, "names", "main level name \"" + level.level_name + "\" is taken");
    if (level.sub_levels.size() < 3) report.add(level.file, "ids", "fewer than 3 sub levels");
    for (std::size_t s = 0; s < level.sub_levels.size(); ++s) {
      const ContentSubLevel& sub = level.sub_levels[s];
      // Positions count from 1: the first sub level of main level 1 must be 101, and the second
      // question in it 10102.
      const auto want_sub = level.level_id * 100 + static_cast<std::int32_t>(s + 1);
      if (sub.sub_level_id != want_sub) report.add(sub_item(level, sub), "ids", "should be " + std::to_string(want_sub));
      if (sub.questions.size() < 5) report.add(sub_item(level, sub), "ids", "fewer than 5 questions");
      const auto [name, fresh] = sub_names.emplace(sub.level_name, sub_item(level, sub));
      if (!fresh) report.add(sub_item(level, sub), "names", "sub level name \"" + sub.level_name + "\" is taken by " + name->second);
      for (std::size_t i = 0; i < sub.questions.size(); ++i) {
        const ContentQuestion& q = sub.questions[i];
        // Built on the id the sub level really has, not on the wanted one, so one wrong sub level
        // id does not make its questions wrong as well.
        const auto want_q = sub.sub_level_id * 100 + static_cast<std::int32_t>(i + 1);
        if (q.que_id != want_q) report.add(question_item(level, q), "ids", "should be " + std::to_string(want_q));
        if (q.picture.empty()) continue;
        // The game caches a picture by its right answer in whatever language it plays.
        for (const auto& [item, view] : views(level, q)) {
          // One map spans the languages, so equal answers in two of them must share a picture: an
          // English "Gift" and a German "Gift" with different pictures are reported.
          const auto [pic, new_answer] = answer_picture.emplace(view.correct_ans, view.picture);
          if (!new_answer && pic->second != view.picture)
            report.add(item, "picture-answer",
                       "\"" + view.correct_ans + "\" shows " + view.picture + " here and " + pic->second + " elsewhere");
        }
      }
    }
  }
}

}  // namespace

// Returns the first fault found, looking for entities, then tags, then bad bytes. "&amp;" and
// "<b>" are faults, while "R&B" and "3 < 5" pass, having no closing semicolon or no letter after
// the bracket.
std::string markup_problem(const std::string& text) {
  static const std::regex entity(R"(&(#[0-9]+|#[xX][0-9a-fA-F]+|[a-zA-Z][a-zA-Z0-9]*);)");
  static const std::regex tag(R"(<\s*/?\s*[a-zA-Z][^>]*>)");
  if (std::regex_search(text, entity)) return "an HTML entity";
  if (std::regex_search(text, tag)) return "an HTML tag";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return "a control character";
    if (c < 0x80) continue;
    // The lead byte tells how many bytes must follow: C3 wants 1, E2 wants 2, F0 wants 3. Bytes
    // that cannot lead, such as a stray 80, get 0 and count as broken.
    const std::size_t extra = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : 0;
    // Also catches a character cut off at the end of the text, before the loop below would read
    // past it.
    if (extra == 0 || i + extra >= text.size()) return "broken UTF-8";
    for (std::size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return "broken UTF-8";
    }
    // U+0080 to U+009F are control characters too.
    if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) return "a control character";
    // Skips the continuation bytes just checked, which would be taken for broken lead bytes on the
    // next turn.
    i += extra;
  }
  return {};
}

// Compares sets, so repeated words count once. "Who wrote Hamlet" and "Who wrote the play Hamlet"
// share 3 words, and 3 / 3 gives 1. A text without words gives 0 rather than a division by zero.
double word_overlap(const std::string& a, const std::string& b) {
  const auto wa = words(a), wb = words(b);
  const std::set<std::string> sa(wa.begin(), wa.end()), sb(wb.begin(), wb.end());
  if (sa.empty() || sb.empty()) return 0;
  std::size_t shared = 0;
  for (const auto& w : sa) shared += sb.count(w);
  return static_cast<double>(shared) / static_cast<double>(std::min(sa.size(), sb.size()));
}

// Slides the phrase over the text word by word. The plural works one way only: "cat" is found in
// "two cats", but "cats" is not found in "a cat".
bool contains_words(const std::string& text, const std::string& phrase) {
  const auto tw = words(text), pw = words(phrase);
  if (pw.empty() || tw.size() < pw.size()) return false;
  // Written as a sum because the sizes are unsigned and a difference could wrap around.
  for (std::size_t i = 0; i + pw.size() <= tw.size(); ++i) {
    bool all = true;
    for (std::size_t k = 0; k < pw.size() && all; ++k) all = tw[i + k] == pw[k] || tw[i + k] == pw[k] + "s";
    if (all) return true;
  }
  return false;
}

void check_pack(const server::ContentPack& pack, Report& report) {
  for (const auto& level : pack.main_levels()) {
    for (const auto& sub : level.sub_levels) {
      if (auto problem = markup_problem(sub.level_name); !problem.empty())
        report.add(sub_item(level, sub), "markup", problem + " in \"" + sub.level_name + "\"");
      for (const auto& q : sub.questions) {
        for (const auto& [item, view] : views(level, q)) {
          check_options(item, view, report);
          check_texts(item, view, report);
        }
      }
    }
  }
  check_duplicates(pack, report);
  check_structure(pack, report);
}

}  // namespace bv::content_lint
