/*
 * Turns JSON text into puzzle records, checking each entry twice: take_record settles its shape
 * and types, then puzzle_problem judges the values. Either gives its reason as text, which
 * read_puzzle_list logs with the entry's name before it goes on to the next entry. A document that
 * is not a puzzle list at all ends the reading with an empty result instead.
 */
#include "play/puzzle_list.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/files/file_bytes.h"
#include "platform/files/resource_path.h"
#include "play/letter_tiles.h"

namespace bv {

namespace {

using nlohmann::json;

const std::string kLabel = "AbcdArea : ";

// "puzzle 7 "CAT DOG"": the entry as a reader of the list finds it.
std::string name_of(std::size_t index, const json& entry) {
  // The entry at index 0 starts as "puzzle 1"; a whole-number No replaces that. Answer is appended
  // as JSON whatever its type, so a text keeps its quotes.
  std::string name = "puzzle " + std::to_string(index + 1);
  if (entry.is_object()) {
    if (auto no = entry.find("No"); no != entry.end() && no->is_number_integer()) name = "puzzle No " + no->dump();
    if (auto answer = entry.find("Answer"); answer != entry.end()) name.append(" ").append(answer->dump());
  }
  return name;
}

bool fits_int32(const json& number) {
  // The parser stores non-negative whole numbers as unsigned. Read as int64, 18446744073709551615
  // would become -1 and pass the range test below.
  if (number.is_number_unsigned()) return number.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX);
  const auto value = number.get<std::int64_t>();
  return value >= INT32_MIN && value <= INT32_MAX;
}

// The entry as a record, or why it is not one.
std::optional<std::string> take_record(const json& entry, AlphabateEntity& out) {
  if (!entry.is_object()) return "not an object of No, Answer and IMGName";
  const auto no = entry.find("No");
  const auto answer = entry.find("Answer");
  const auto picture = entry.find("IMGName");
  // A No written as 1.0 is a floating-point number to the parser and is refused here.
  if (no == entry.end() || !no->is_number_integer()) return "No is missing or not a whole number";
  // get<int32_t> would silently keep the low bits of a larger number.
  if (!fits_int32(*no)) return "No " + no->dump() + " is outside the 32-bit range";
  if (answer == entry.end() || !answer->is_string()) return "Answer is missing or not a text";
  if (picture == entry.end() || !picture->is_string()) return "IMGName is missing or not a text";
  // Written only once every check has passed, so a refused entry leaves `out` as it was.
  out.No = no->get<std::int32_t>();
  out.Answer = answer->get<std::string>();
  out.IMGName = picture->get<std::string>();
  return std::nullopt;
}

}  // namespace

std::optional<std::string> puzzle_problem(const AlphabateEntity& puzzle) {
  if (puzzle.Answer.empty()) return "the answer has no letters";
  if (puzzle.Answer.size() > static_cast<std::size_t>(letter_tiles::kMostLetters)) return "the answer has more than 26 letters";
  for (const char c : puzzle.Answer)
    if (c < 'A' || c > 'Z') return "the answer has characters outside A to Z";
  // The slash test refuses subfolders as well: "pets/cat" fails even though it would stay inside
  // the pictures' folder.
  if (puzzle.IMGName.find('/') != std::string::npos || !platform::is_safe_resource_path(puzzle.IMGName) ||
      puzzle.IMGName.front() == '.')
    return "the picture name is not a plain file name";
  return std::nullopt;
}

std::vector<AlphabateEntity> read_puzzle_list(std::string_view text, std::string_view source, engine::Log& log) {
  // With exceptions turned off, malformed text gives a discarded value, which the next test
  // catches.
  const json doc = json::parse(text, nullptr, false);
  // The order matters: indexing a const object by a key it lacks is undefined, so contains() comes
  // before doc["puzzles"].
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("puzzles") || !doc["puzzles"].is_array()) {
    log.error(kLabel + std::string(source) + " is not a puzzle list ({\"format\": 1, \"puzzles\": [...]})");
    return {};
  }
  if (doc.value("format", 0) != 1) {
    log.error(kLabel + std::string(source) + ": unknown format " + doc.value("format", json()).dump());
    return {};
  }
  std::vector<AlphabateEntity> puzzles;
  const json& entries = doc["puzzles"];
  for (std::size_t i = 0; i < entries.size(); ++i) {
    AlphabateEntity puzzle;
    auto problem = take_record(entries[i], puzzle);
    // The values are judged only when take_record has filled the record; otherwise its own reason
    // is kept.
    if (!problem) problem = puzzle_problem(puzzle);
    if (problem) {
      log.warning(kLabel + std::string(source) + ": " + name_of(i, entries[i]) + " skipped: " + *problem);
      continue;
    }
    puzzles.push_back(std::move(puzzle));
  }
  return puzzles;
}

std::vector<AlphabateEntity> load_puzzle_list(const std::filesystem::path& file, engine::Log& log) {
  const auto bytes = platform::read_file_bytes(file);
  if (!bytes) {
    log.error(kLabel + "cannot read the puzzle list " + file.string());
    return {};
  }
  return read_puzzle_list(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), file.string(), log);
}

}  // namespace bv
