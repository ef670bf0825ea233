/*
 * Runs the operator's commands on questions directly against the service's store and content pack.
 * Each command goes the same way: parse splits words from flags, the word check refuses a wrong
 * command line, and only then does open load the settings, the pack and the store. The listing
 * commands filter or rank what review_questions gives and print a table or JSON; restore and
 * retire change one question through decide. Reviews point into the opened pack, so a command
 * keeps its Opened until it has printed.
 */
#include "server/admin_questions.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "server/content_loader.h"
#include "server/question_review.h"
#include "server/service_clock.h"
#include "server/service_setup.h"
#include "server/sqlite_store.h"
#include "server/store_factory.h"
#include "service/protocol/report_reasons.h"

namespace bv::server {

// Keep this a plain literal: the usage text in the main program is joined from it during start-up,
// which relies on the pointer being set before any code runs.
const char* question_commands_usage =
    "  reports                 questions with open reports: counts by reason, whether served\n"
    "  question ID             a question: its text, answer, source, status, reports, difficulty\n"
    "  restore ID              serves a question again and closes its reports\n"
    "  retire ID               withholds a question for good\n"
    "  flagged                 questions whose first answers are right below 20 % or above 98 %\n"
    "                          of the time, after at least 30 answers\n"
    "  hardest | easiest       the 20 questions of each main level rated hardest or easiest\n"
    "  Flags of these: --json (JSON for scripts), --settings FILE, --data-dir DIR,\n"
    "  --content-dir DIR (as brainvale-service takes them: the same store and content).\n"
    "  A running service sees a restore or a retirement within \"service.quarantine_check_s\".\n";

namespace {

using Args = std::vector<std::string>;
using nlohmann::json;
// The usage text above names this number too, so change both together.
constexpr std::size_t ranked_per_level = 20;

// A command line taken apart: words holds what is neither a flag nor a flag's value, and service
// holds the choices that settings_for turns into settings.
struct Parsed {
  Args words;
  bool json = false;
  ServiceCommand service;
};

// Words and flags may come in any order: `12 --data-dir d --json` gives the word 12, the folder d
// and JSON output. How many words are right is left to question_id and no_words.
Parsed parse(const Args& args) {
  Parsed out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--json") {
      out.json = true;
      continue;
    }
    if (!a.starts_with("--")) {
      out.words.push_back(a);
      continue;
    }
    if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
    // Steps over the value as well, so the loop does not read it as a word or a flag, even when it
    // begins with two dashes.
    const std::string& value = args[++i];
    if (a == "--settings") {
      out.service.settings_file = value;
    } else if (a == "--data-dir") {
      out.service.data_dir = value;
    } else if (a == "--content-dir") {
      out.service.content_dir = value;
    } else {
      throw std::invalid_argument("unknown flag " + a);
    }
  }
  return out;
}

std::int32_t question_id(const Parsed& p, const std::string& command) {
  if (p.words.size() != 1) throw std::invalid_argument(command + " takes one question id");
  const std::string& text = p.words[0];
  std::int32_t id = 0;
  // from_chars stops at the first character that does not fit, so the end is checked too: "12a"
  // stops at the a and is refused, and "99999999999" overflows and sets ec. "0" and "-5" do parse,
  // and fall to the test for a positive number.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (ec != std::errc() || end != text.data() + text.size() || id <= 0) {
    throw std::invalid_argument("a question id is a positive number, not \"" + text + "\"");
  }
  return id;
}

void no_words(const Parsed& p, const std::string& command) {
  if (!p.words.empty()) throw std::invalid_argument(command + " takes no arguments, got " + p.words[0]);
}

// The store and the content the service of these settings uses.
struct Opened {
  ServiceSettings settings;
  ContentPack pack;
  std::unique_ptr<Store> store;
};

Opened open(const Parsed& p) {
  Opened out;
  out.settings = settings_for(p.service);
  // An SQLite store is made where none is: an operator's wrong folder should not become one.
  if (!is_postgres_url(out.settings.store_url)) {
    // Without a store URL the store is the default file in the data folder; a URL that is not a
    // PostgreSQL address is taken as a file path.
    const std::filesystem::path file =
        out.settings.store_url.empty() ? out.settings.data_dir / SqliteStore::file_name : std::filesystem::path(out.settings.store_url);
    if (!std::filesystem::exists(file)) {
      throw std::runtime_error("no store at " + file.string() + " (give the service's --data-dir, or --settings with its store.url)");
    }
  }
  // The pack is loaded first, so if that throws, the store has not been opened.
  out.pack = load_sound_content(resolve_content_dir(out.settings.content_dir), false);
  out.store = open_store(out.settings).store;
  return out;
}

// Gives one decimal and no sign, so 0.1234 becomes 12.3; callers add the % themselves or have it
// in the column's heading.
std::string percent(double rate) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", rate * 100.0);
  return text;
}

std::string shown_text(const ContentQuestion& q) { return q.text.empty() ? "[picture] " + q.picture : q.text; }

// The width counts bytes, dots included, and must be at least 3, or width - 3 wraps round. A text
// of 60 bytes cut to 50 keeps 47 and the dots; if the byte at 47 is in the middle of a UTF-8
// character, the cut moves back to where that character starts and drops it whole.
std::string cut(const std::string& text, std::size_t width) {
  if (text.size() <= width) return text;
  std::size_t end = width - 3;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;  // whole characters
  return text.substr(0, end) + "...";
}

// Columns padded to their widest cell; the last column is not padded.
void print_table(const std::vector<std::string>& head, const std::vector<std::vector<std::string>>& rows) {
  // There is one width for each heading, so a row must not have more cells than the head. Widths
  // are in bytes, not in characters shown.
  std::vector<std::size_t> width(head.size());
  for (std::size_t c = 0; c < head.size(); ++c) width[c] = head[c].size();
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) width[c] = std::max(width[c], row[c].size());
  }
  const auto line = [&](const std::vector<std::string>& cells) {
    std::string out;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      out += cells[c];
      // Two spaces part the columns: in a column 8 wide, a cell of 3 gets 7 spaces after it.
      if (c + 1 < cells.size()) out += std::string(width[c] - cells[c].size() + 2, ' ');
    }
    std::cout << out << "\n";
  };
  line(head);
  for (const auto& row : rows) line(row);
}

json difficulty_json(const Difficulty& d) {
  // The flag starts as null, so that a script finds the key in every question, flagged or not.
  json out{{"answers", d.answers}, {"first_right", d.first_right}, {"bombs", d.bombs},
           {"passes", d.passes},   {"rating", d.rating},           {"flag", nullptr}};
  if (const auto flag = review_flag(d)) out["flag"] = *flag;
  return out;
}

json reasons_json(const QuestionReview& r) {
  json out = json::object();
  for (const protocol::ReportReason reason : protocol::report_reasons) {
    // Reasons are numbered from 1 and the counts are indexed from 0, so reason 1 is counted in
    // r.reasons[0].
    out[std::string(protocol::report_reason_text(reason))] = r.reasons[static_cast<std::size_t>(reason) - 1];
  }
  return out;
}

json question_json(const QuestionReview& r) {
  const ContentQuestion& q = *r.place.question;
  return json{{"que_id", q.que_id},
              {"main_level_id", r.place.level.main->level_id},
              {"sub_level_id", r.place.level.sub().sub_level_id},
              {"text", q.text},
              {"picture", q.picture},
              {"options", q.options},
              {"correct_ans", q.correct_ans},
              {"source", q.source},
              {"licence", q.licence},
              {"status", status_name(r.status)},
              {"reports", r.reports},
              {"reasons", reasons_json(r)},
              {"judged_reports", r.judged_reports},
              {"difficulty", difficulty_json(r.difficulty)}};
}

void print_json(const json& value) {
  // Bytes that are not UTF-8 are replaced; by default dump would throw on them and the whole list
  // would be lost.
  std::cout << value.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
}

int reports(const Args& args) {
  const Parsed p = parse(args);
  no_words(p, "reports");
  Opened o = open(p);
  std::vector<QuestionReview> open_ones;
  for (QuestionReview& r : review_questions(*o.store, o.pack)) {
    if (r.reports > 0) open_ones.push_back(std::move(r));
  }
  // Most reports first. The sort is stable, so questions with equally many keep the order in which
  // review_questions gave them.
  std::ranges::stable_sort(open_ones, std::greater{}, &QuestionReview::reports);
  if (p.json) {
    json out = json::array();
    for (const QuestionReview& r : open_ones) out.push_back(question_json(r));
    print_json(out);
    return 0;
  }
  std::vector<std::vector<std::string>> rows;
  for (const QuestionReview& r : open_ones) {
    // The cells follow the headings below: three fixed ones, one count for each entry of
    // r.reasons, then the text. Nine headings leave room for five counts, so a further reason
    // needs a heading too.
    std::vector<std::string> row{std::to_string(r.place.question->que_id), std::string(status_name(r.status)),
                                 std::to_string(r.reports)};
    for (const std::int64_t n : r.reasons) row.push_back(std::to_string(n));
    row.push_back(cut(shown_text(*r.place.question), 50));
    rows.push_back(std::move(row));
  }
  print_table({"QUESTION", "STATUS", "REPORTS", "WRONG-ANSWER", "UNCLEAR", "WRONG-PICTURE", "OFFENSIVE", "DUPLICATE", "TEXT"},
              rows);
  return 0;
}

int question(const Args& args) {
  const Parsed p = parse(args);
  const std::int32_t id = question_id(p, "question");
  Opened o = open(p);
  for (const QuestionReview& r : review_questions(*o.store, o.pack)) {
    if (r.place.question->que_id != id) continue;
    if (p.json) {
      print_json(question_json(r));
      return 0;
    }
    const ContentQuestion& q = *r.place.question;
    const Difficulty& d = r.difficulty;
    // The options are taken by index, so a question must have four of them.
    std::vector<std::vector<std::string>> rows{
        {"question", std::to_string(q.que_id)},
        {"level", "main " + std::to_string(r.place.level.main->level_id) + ", sub " +
                      std::to_string(r.place.level.sub().sub_level_id)},
        {"text", shown_text(q)},
        {"options", q.options[0] + " | " + q.options[1] + " | " + q.options[2] + " | " + q.options[3]},
        {"answer", q.correct_ans},
        {"source", q.source},
        {"licence", q.licence},
        {"status", std::string(status_name(r.status))},
        {"reports", std::to_string(r.reports) + " open, " + std::to_string(r.judged_reports) + " closed by a restore"}};
    // These rows break down the open reports counted in the row above; the indent marks them as
    // part of it.
    for (const protocol::ReportReason reason : protocol::report_reasons) {
      rows.push_back({"  " + std::string(protocol::report_reason_text(reason)),
                      std::to_string(r.reasons[static_cast<std::size_t>(reason) - 1])});
    }
    rows.push_back({"answers", std::to_string(d.answers) + " first answers, " + percent(d.right_rate()) + " % right"});
    rows.push_back({"bombs, passes", std::to_string(d.bombs) + ", " + std::to_string(d.passes)});
    // The rating is a share like right_rate, so percent serves both.
    rows.push_back({"rating", percent(d.rating) + " % (chance of a right first answer)"});
    const auto flag = review_flag(d);
    rows.push_back({"flagged", flag ? *flag : "no"});
    print_table({"FIELD", "VALUE"}, rows);
    return 0;
  }
  // Reached when no review has this id. The command line was well formed, so the status is 1 and
  // no usage is printed.
  std::cerr << "brainvale-admin: the content pack has no question " << id << "\n";
  return 1;
}

// Serves both restore and retire, which differ only in the call made and the words printed.
int decide(const Args& args, const std::string& command) {
  const Parsed p = parse(args);
  const std::int32_t id = question_id(p, command);
  Opened o = open(p);
  const SystemClock clock;
  // An invalid_argument from these calls is caught here, because main would take it for a wrong
  // command line and answer 2 with the usage.
  try {
    // Any name but "restore" retires the question, so another command must not be sent through
    // here without a case of its own.
    if (command == "restore") {
      restore_question(*o.store, o.pack, id, clock.now());
    } else {
      retire_question(*o.store, o.pack, id, clock.now());
    }
  } catch (const std::invalid_argument& e) {
    std::cerr << "brainvale-admin: " << e.what() << "\n";
    return 1;
  }
  const std::string status = command == "restore" ? "served" : "retired";
  if (p.json) {
    print_json(json{{"que_id", id}, {"status", status}});
  } else {
    std::cout << (command == "restore" ? "Restored" : "Retired") << " : question " << id << " (" << status << ")\n";
  }
  return 0;
}

std::vector<std::string> ranked_row(const QuestionReview& r) {
  const Difficulty& d = r.difficulty;
  return {std::to_string(r.place.level.main->level_id), std::to_string(r.place.question->que_id), std::to_string(d.answers),
          percent(d.right_rate()), percent(d.rating), cut(shown_text(*r.place.question), 50)};
}

// The headings of ranked_row's cells, in the same order. TEXT has to stay last, as print_reviews
// puts the FLAG column right before the last one.
const std::vector<std::string> ranked_head{"MAIN", "QUESTION", "ANSWERS", "RIGHT-%", "RATING-%", "TEXT"};

void print_reviews(const std::vector<QuestionReview>& list, bool as_json, bool with_flag) {
  if (as_json) {
    json out = json::array();
    for (const QuestionReview& r : list) out.push_back(question_json(r));
    print_json(out);
    return;
  }
  std::vector<std::vector<std::string>> rows;
  for (const QuestionReview& r : list) {
    auto row = ranked_row(r);
    // The flag is read without a test, so with_flag is only for lists in which every review has
    // one, as flagged makes them.
    if (with_flag) row.insert(row.end() - 1, *review_flag(r.difficulty));
    rows.push_back(std::move(row));
  }
  auto head = ranked_head;
  if (with_flag) head.insert(head.end() - 1, "FLAG");
  print_table(head, rows);
}

int flagged(const Args& args) {
  const Parsed p = parse(args);
  no_words(p, "flagged");
  Opened o = open(p);
  std::vector<QuestionReview> out;
  for (QuestionReview& r : review_questions(*o.store, o.pack)) {
    if (review_flag(r.difficulty)) out.push_back(std::move(r));
  }
  print_reviews(out, p.json, true);
  return 0;
}

// The questions of each main level with answers, hardest (lowest rating) or easiest first, at
// most ranked_per_level of each.
int ranked(const Args& args, bool hardest) {
  const Parsed p = parse(args);
  no_words(p, hardest ? "hardest" : "easiest");
  Opened o = open(p);
  // Read once for all levels, since each level below goes through the whole list and copies out
  // its own questions.
  const std::vector<QuestionReview> all = review_questions(*o.store, o.pack);
  std::vector<QuestionReview> out;
  for (const ContentMainLevel& m : o.pack.main_levels()) {
    std::vector<QuestionReview> level;
    for (const QuestionReview& r : all) {
      // Levels are compared by address, not by id, so the reviews and this loop must use the same
      // pack object. Questions without answers are left out.
      if (r.place.level.main == &m && r.difficulty.answers > 0) level.push_back(r);
    }
    // Equal ratings keep the order of the reviews, in both directions.
    std::ranges::stable_sort(level, [&](const QuestionReview& a, const QuestionReview& b) {
      return hardest ? a.difficulty.rating < b.difficulty.rating : a.difficulty.rating > b.difficulty.rating;
    });
    // Only a longer list is cut: resize would fill a shorter one up with blank reviews.
    if (level.size() > ranked_per_level) level.resize(ranked_per_level);
    out.insert(out.end(), level.begin(), level.end());
  }
  print_reviews(out, p.json, false);
  return 0;
}

}  // namespace

// The names are what the operator types. decide and ranked each serve two of them, with the
// difference fixed by a small lambda.
std::map<std::string, AdminCommand> question_commands() {
  return {{"reports", reports},
          {"question", question},
          {"restore", [](const Args& a) { return decide(a, "restore"); }},
          {"retire", [](const Args& a) { return decide(a, "retire"); }},
          {"flagged", flagged},
          {"hardest", [](const Args& a) { return ranked(a, true); }},
          {"easiest", [](const Args& a) { return ranked(a, false); }}};
}

}  // namespace bv::server
