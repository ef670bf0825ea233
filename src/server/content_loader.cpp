/*
 * Builds a ContentPack from a pack folder and lists everything wrong with it. PackReader takes the
 * level files from pack.json, parses each and works down from main level to sub level, question
 * and translation, with a FileCheck for each file that adds to one shared problem list. The maps
 * of seen ids last for the whole run, so a duplicate is found across files too. Sub levels and
 * questions with unreadable fields are left out while reading goes on, so a pack returned with
 * problems may be partial; load_sound_content throws instead of returning one.
 */
#include "server/content_loader.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "server/picture_path.h"

namespace bv::server {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Main levels up to this id hold text questions; the ones above hold picture questions.
constexpr std::int32_t last_text_main_level = 8;

// A key at the top of a file stands alone, a deeper one is joined with a dot: "sub_levels[0]" and
// "image" give "sub_levels[0].image".
std::string key_path(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string index_path(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Accepts "de", refuses "DE" and "pt-BR". request_language reduces a header to its lower-case
// first part, so a tag with a region could not match its result.
bool is_language_tag(const std::string& tag) {
  return tag.size() >= 2 && tag.size() <= 3 && std::all_of(tag.begin(), tag.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// get_ref throws on a value of another type, so is_string has to be tested first.
bool is_four_texts(const json& value) {
  return value.is_array() && value.size() == 4 && std::all_of(value.begin(), value.end(), [](const json& o) {
           return o.is_string() && !o.get_ref<const std::string&>().empty();
         });
}

// Problems of one file, and typed reads that report what is missing or mistyped.
class FileCheck {
 public:
  // Keeps a reference to the caller's list, which must outlive the check. `file` is both the name
  // shown in problems and the path below the pack folder that read_json opens.
  FileCheck(std::string file, std::vector<ContentProblem>& out) : file_(std::move(file)), out_(out) {}

  const std::string& file() const { return file_; }
  void problem(const std::string& path, std::string message) { out_.push_back({file_, path, std::move(message)}); }

  // `out` is written only on success, so after a failure the caller's value is unchanged.
  bool read(const json& object, std::string_view key, const std::string& path, std::int32_t& out) {
    const json* value = find(object, key, path);
    if (value == nullptr) return false;
    // The range is tested before get, which would narrow silently: 2147483648 is reported, not
    // wrapped. A number written as 5.0 is refused too, since the JSON library holds it as floating
    // point.
    if (!value->is_number_integer() || *value < INT32_MIN || *value > INT32_MAX) {
      problem(key_path(path, key), "expected a 32-bit integer");
      return false;
    }
    out = value->get<std::int32_t>();
    return true;
  }

  bool read(const json& object, std::string_view key, const std::string& path, std::string& out) {
    const json* value = find(object, key, path);
    if (value == nullptr) return false;
    if (!value->is_string()) {
      problem(key_path(path, key), "expected a string");
      return false;
    }
    out = value->get<std::string>();
    return true;
  }

  // A string that may be missing; a value of another type is a problem.
  bool read_optional(const json& object, std::string_view key, const std::string& path, std::string& out) {
    // A missing key is a success and leaves `out` as it was. A key set to null is present, so read
    // refuses it as not a string.
    return !object.contains(key) || read(object, key, path, out);
  }

  // Null means missing or mistyped, either way already reported, so callers just give up. An empty
  // array is returned like any other and callers judge it themselves. The pointer is into `object`
  // and lasts only as long as the parsed file.
  const json* array(const json& object, std::string_view key, const std::string& path) {
    const json* value = find(object, key, path);
    if (value != nullptr && !value->is_array()) {
      problem(key_path(path, key), "expected an array");
      return nullptr;
    }
    return value;
  }

 private:
  // A missing key is reported at the path of the object that lacks it, a mistyped value at the
  // path of the key itself. Callers check is_object first, or a wrong type would show up as a row
  // of missing keys.
  const json* find(const json& object, std::string_view key, const std::string& path) {
    const auto it = object.find(key);
    if (it == object.end()) {
      problem(path, "missing \"" + std::string(key) + "\"");
      return nullptr;
    }
    return &*it;
  }

  std::string file_;
  std::vector<ContentProblem>& out_;
};

// Reads a whole pack, collecting every problem instead of stopping at the first.
class PackReader {
 public:
  PackReader(fs::path dir, bool picture_files) : dir_(std::move(dir)), picture_files_(picture_files) {}

  // Serves one run only: the problem list is moved out at the end and the seen ids stay filled, so
  // a second run would report each id as a duplicate.
  ContentLoad run() {
    std::vector<ContentMainLevel> levels;
    for (const std::string& file : level_files()) {
      FileCheck check(file, problems_);
      const std::optional<json> root = read_json(check);
      if (!root) continue;
      if (!root->is_object()) {
        check.problem("", "expected a JSON object");
        continue;
      }
      if (auto level = read_main(*root, check)) levels.push_back(std::move(*level));
    }
    return {ContentPack(dir_ / "pictures", std::move(levels)), std::move(problems_)};
  }

 private:
  std::vector<std::string> level_files() {
    FileCheck check("pack.json", problems_);
    const std::optional<json> root = read_json(check);
    std::vector<std::string> files;
    if (!root) return files;
    if (!root->is_object()) {
      check.problem("", "expected a JSON object");
      return files;
    }
    std::int32_t format = 0;
    // The format is judged only when it was read; otherwise a missing key would also be reported
    // as unknown format 0. An unknown format does not end the reading, so the level files'
    // problems are listed in the same run.
    if (check.read(*root, "format", "", format) && format != 1) check.problem("format", "unknown format " + std::to_string(format));
    const json* list = check.array(*root, "main_levels", "");
    if (list == nullptr) return files;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const json& entry = (*list)[i];
      // Checked before read_json joins it to dir_, because joining an absolute path would replace
      // dir_ altogether.
      if (!entry.is_string() || !is_safe_relative_path(entry.get_ref<const std::string&>())) {
        check.problem(index_path("main_levels", i), "expected a relative file path inside the pack");
        continue;
      }
      files.push_back(entry.get<std::string>());
    }
    return files;
  }

  // Parse errors are caught here so that one broken file does not keep the others from being
  // checked. Binary mode leaves the bytes, and so the positions named in those errors, as they are
  // in the file.
  std::optional<json> read_json(FileCheck& check) {
    std::ifstream in(dir_ / check.file(), std::ios::binary);
    if (!in) {
      check.problem("", "file not found");
      return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
      return json::parse(text.str());
    } catch (const json::parse_error& e) {
      check.problem("", std::string("bad JSON: ") + e.what());
      return std::nullopt;
    }
  }

  std::optional<ContentMainLevel> read_main(const json& root, FileCheck& check) {
    ContentMainLevel level;
    level.file = check.file();
    const bool has_id = check.read(root, "level_id", "", level.level_id);
    if (has_id && level.level_id < 1) check.problem("level_id", "must be 1 or more");
    // An id that could not be read is not recorded, or two such levels would be reported as
    // duplicates of each other.
    if (has_id) note_id(main_ids_, level.level_id, "level_id", check, "level_id");
    // Each read reports its own problem; the level is kept to check its sub levels too.
    check.read(root, "level_name", "", level.level_name);
    read_picture(root, "image", "", check, level.image);
    check.read(root, "level_price", "", level.level_price);
    check.read(root, "color_code", "", level.color_code);
    check.read(root, "country", "", level.country);
    const json* subs = check.array(root, "sub_levels", "");
    // Only a missing or mistyped array drops the main level; an empty one is reported below, but
    // the level stays.
    if (subs == nullptr) return std::nullopt;
    for (std::size_t i = 0; i < subs->size(); ++i) {
      const std::string path = index_path("sub_levels", i);
      if (auto sub = read_sub((*subs)[i], path, level.level_id, check)) level.sub_levels.push_back(std::move(*sub));
    }
    if (subs->empty()) check.problem("sub_levels", "main level has no sub levels");
    return level;
  }

  std::optional<ContentSubLevel> read_sub(const json& object, const std::string& path, std::int32_t main_id,
                                          FileCheck& check) {
    if (!object.is_object()) {
      check.problem(path, "expected a JSON object");
      return std::nullopt;
    }
    ContentSubLevel sub;
    bool ok = check.read(object, "sub_level_id", path, sub.sub_level_id);
    if (ok) note_id(sub_ids_, sub.sub_level_id, "sub_level_id", check, key_path(path, "sub_level_id"));
    // The read stands to the left of `&& ok` so that it runs even after an earlier failure. The
    // other way round, the first bad field would hide the problems of those after it.
    ok = check.read(object, "level_name", path, sub.level_name) && ok;
    ok = read_picture(object, "image", path, check, sub.image) && ok;
    ok = check.read(object, "level_price", path, sub.level_price) && ok;
    ok = check.read(object, "color_code", path, sub.color_code) && ok;
    ok = check.read(object, "country", path, sub.country) && ok;
    const std::string questions_path = key_path(path, "questions");
    const json* questions = check.array(object, "questions", path);
    if (questions == nullptr) return std::nullopt;
    for (std::size_t i = 0; i < questions->size(); ++i) {
      auto question = read_question((*questions)[i], index_path(questions_path, i), main_id, check);
      // One bad question costs the whole sub level, but the loop goes on so that the remaining
      // questions are checked as well.
      if (question) sub.questions.push_back(std::move(*question));
      else ok = false;
    }
    if (questions->empty()) check.problem(questions_path, "sub level has no questions");
    if (!ok) return std::nullopt;
    return sub;
  }

  std::optional<ContentQuestion> read_question(const json& object, const std::string& path, std::int32_t main_id,
                                               FileCheck& check) {
    if (!object.is_object()) {
      check.problem(path, "expected a JSON object");
      return std::nullopt;
    }
    ContentQuestion q;
    bool ok = check.read(object, "que_id", path, q.que_id);
    if (ok) note_id(que_ids_, q.que_id, "que_id", check, key_path(path, "que_id"));
    ok = read_mode(object, path, main_id, check, q) && ok;
    int options = 0;
    for (std::size_t i = 0; i < q.options.size(); ++i) {
      const std::string key = "option_" + std::to_string(i + 1);
      const auto it = object.find(key);
      // Missing and empty options are passed over here and show up in the count below: three good
      // options and an empty option_4 give "fewer than 4 options (3)". A mistyped option gets its
      // own problem and lowers the count too.
      if (it == object.end() || (it->is_string() && it->get_ref<const std::string&>().empty())) continue;
      if (check.read(object, key, path, q.options[i])) ++options;
      else ok = false;
    }
    if (options < 4) {
      check.problem(path, "fewer than 4 options (" + std::to_string(options) + ")");
      ok = false;
    }
    // The answer is compared only when all four options were read, or a missing option would be
    // reported a second time as an answer that matches none. The read comes first so that a fault
    // in correct_ans itself is still reported.
    if (check.read(object, "correct_ans", path, q.correct_ans) && options == 4) {
      bool matches = false;
      // The match is exact, so "Paris" does not match "paris". ContentQuestion::right_index finds
      // the answer by the same comparison.
      for (const auto& option : q.options) matches = matches || option == q.correct_ans;
      if (!matches) {
        check.problem(key_path(path, "correct_ans"), "\"" + q.correct_ans + "\" matches no option");
        ok = false;
      }
    } else {
      ok = false;
    }
    ok = check.read(object, "que_time", path, q.que_time) && ok;
    ok = check.read_optional(object, "source", path, q.source) && ok;
    ok = check.read_optional(object, "licence", path, q.licence) && ok;
    // Here `ok` comes first on purpose: read_translations tells a text question from a picture
    // question by q.text, which means something only after read_mode succeeded. Problems in the
    // translations therefore appear once the question's own are gone.
    ok = ok && read_translations(object, path, check, q);
    if (!ok) return std::nullopt;
    return q;
  }

  // "translations": {"de": {"options": [four texts in the English order], "text": "..."}}; a text
  // question's translation has its text, a picture question's none.
  bool read_translations(const json& object, const std::string& path, FileCheck& check, ContentQuestion& q) {
    const auto it = object.find("translations");
    if (it == object.end()) return true;
    const std::string where = key_path(path, "translations");
    if (!it->is_object()) {
      check.problem(where, "expected a JSON object");
      return false;
    }
    bool ok = true;
    for (const auto& [language, entry] : it->items()) {
      const std::string at = key_path(where, language);
      // English is the question's own text and options, so an "en" entry would be a second version
      // of them.
      if (!is_language_tag(language) || language == "en") {
        check.problem(at, "\"" + language + "\" is not a language tag other than en");
        ok = false;
        continue;
      }
      const auto options = entry.is_object() ? entry.find("options") : json::const_iterator{};
      // is_object is tested again first, so the empty iterator made for a non-object is not
      // compared or dereferenced.
      if (!entry.is_object() || options == entry.end() || !is_four_texts(*options)) {
        check.problem(at, "expected an object with \"options\": four non-empty strings");
        ok = false;
        continue;
      }
      ContentTranslation t{language, {}, {}};
      if (q.text.empty() && entry.contains("text")) {
        check.problem(key_path(at, "text"), "a picture question has no text");
        ok = false;
        continue;
      }
      if (!q.text.empty() && !check.read(entry, "text", at, t.text)) {
        ok = false;
        continue;
      }
      // Position ties each text to its English option. ContentQuestion::translated picks the right
      // answer by index, so two swapped texts would make a wrong answer count as right.
      for (std::size_t i = 0; i < t.options.size(); ++i) t.options[i] = (*options)[i].get<std::string>();
      q.translations.push_back(std::move(t));
    }
    return ok;
  }

  // Exactly one of "text" and "picture", and the kind the main level calls for.
  bool read_mode(const json& object, const std::string& path, std::int32_t main_id, FileCheck& check,
                 ContentQuestion& q) {
    const bool has_text = object.contains("text");
    const bool has_picture = object.contains("picture");
    // Equal flags mean both keys or neither, so past this point has_text alone tells the kind.
    if (has_text == has_picture) {
      check.problem(path, has_text ? "has both \"text\" and \"picture\"" : "has neither \"text\" nor \"picture\"");
      return false;
    }
    const bool wants_text = main_id <= last_text_main_level;
    if (has_text != wants_text) {
      // Level 8 with a "picture" and level 9 with a "text" both end here. The 8 is written out in
      // the messages, so a change to last_text_main_level has to be made in them too.
      check.problem(key_path(path, has_text ? "text" : "picture"),
                    "main level " + std::to_string(main_id) +
                        (wants_text ? " takes text questions only (level ids up to 8)"
                                    : " takes picture questions only (level ids above 8)"));
      return false;
    }
    if (has_text) return check.read(object, "text", path, q.text);
    return read_picture(object, "picture", path, check, q.picture);
  }

  // `out` is filled before the path is checked, so a main level, which ignores the result, keeps
  // the refused name.
  bool read_picture(const json& object, std::string_view key, const std::string& path, FileCheck& check,
                    std::string& out) {
    if (!check.read(object, key, path, out)) return false;
    const std::string where = key_path(path, key);
    if (!is_safe_relative_path(out) || !picture_content_type(out)) {
      check.problem(where, "\"" + out + "\" is not a .png or .jpg path inside pictures/");
      return false;
    }
    std::error_code ec;
    // With the error_code overload a file system error gives false instead of an exception, and so
    // becomes an ordinary problem.
    if (picture_files_ && !fs::is_regular_file(dir_ / "pictures" / out, ec)) {
      check.problem(where, "picture \"" + out + "\" not found in pictures/");
      return false;
    }
    return true;
  }

  using Seen = std::unordered_map<std::int32_t, std::string>;

  // emplace does not overwrite, so a third use of an id also points to the first place. A
  // duplicate is only reported; the item itself is not dropped for it.
  void note_id(Seen& seen, std::int32_t id, std::string_view name, FileCheck& check, const std::string& path) {
    const std::string place = check.file() + " " + path;
    const auto [it, fresh] = seen.emplace(id, place);
    if (!fresh) check.problem(path, "duplicate " + std::string(name) + " " + std::to_string(id) + " (first at " + it->second + ")");
  }

  fs::path dir_;
  bool picture_files_;
  std::vector<ContentProblem> problems_;
  // One map for each kind of id: a sub level and a question may share a number, two questions may
  // not, even in different files.
  Seen main_ids_;
  Seen sub_ids_;
  Seen que_ids_;
};

}  // namespace

// The path is empty for a fault of the file as a whole, as in "pack.json: file not found".
std::string ContentProblem::text() const {
  return path.empty() ? file + ": " + message : file + ": " + path + ": " + message;
}

ContentLoad load_content(const std::filesystem::path& pack_dir, bool picture_files) {
  return PackReader(pack_dir, picture_files).run();
}

// The error lists every problem, one to a line, so that a pack can be mended in one go.
ContentPack load_sound_content(const std::filesystem::path& pack_dir, bool picture_files) {
  ContentLoad load = load_content(pack_dir, picture_files);
  if (load.problems.empty()) return std::move(load.pack);
  std::string message = "content pack " + pack_dir.string() + " has " + std::to_string(load.problems.size()) + " problem(s):";
  for (const auto& p : load.problems) message += "\n  " + p.text();
  throw ContentError(message);
}

}  // namespace bv::server
