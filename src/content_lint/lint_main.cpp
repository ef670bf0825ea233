// brainvale-content-lint: checks the content pack and the word puzzles against the rules of
// content/README.md and prints each violation, naming the item and the rule.
#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>

#include "content_lint/pack_rules.h"
#include "content_lint/picture_rules.h"
#include "content_lint/puzzle_rules.h"
#include "content_lint/text_fit.h"
#include "content_lint/word_lists.h"
#include "platform/files/file_bytes.h"
#include "server/content_loader.h"

namespace {

namespace fs = std::filesystem;
using namespace bv;

// The values in brackets repeat the defaults of Options by hand, so a change to one needs the same
// change in the other.
const char* const kUsage =
    "usage: brainvale-content-lint [options]\n"
    "  --pack DIR        content pack folder (content)\n"
    "  --puzzles DIR     word puzzles folder with puzzles.json and pictures/ (assets/puzzles)\n"
    "  --scene FILE      the game's scene file (assets/scene/main.json)\n"
    "  --fonts DIR       the game's fonts (assets/fonts)\n"
    "  --scowl DIR       SCOWL word lists (/usr/share/dict/scowl)\n"
    "  --common-size N   largest SCOWL size of a common word (50)\n"
    "  --offensive FILE  JSON list of offensive words (tools/content/node_modules/naughty-words/en.json)\n"
    "Exit status: 0 no violation, 1 violations, 2 the inputs could not be read.\n";

// Except for the SCOWL folder, the default paths are built from the BV_SOURCE_ROOT macro. A path
// given as an option replaces the whole default and is used as typed.
struct Options {
  fs::path pack = fs::path(BV_SOURCE_ROOT) / "content";
  fs::path puzzles = fs::path(BV_SOURCE_ROOT) / "assets" / "puzzles";
  fs::path scene = fs::path(BV_SOURCE_ROOT) / "assets" / "scene" / "main.json";
  fs::path fonts = fs::path(BV_SOURCE_ROOT) / "assets" / "fonts";
  fs::path scowl = "/usr/share/dict/scowl";
  int common_size = 50;
  fs::path offensive = fs::path(BV_SOURCE_ROOT) / "tools" / "content" / "node_modules" / "naughty-words" / "en.json";
};

bool parse(int argc, char** argv, Options& o) {
  // Maps each path option to the field it sets, so a new one needs only an entry here and a field.
  // An option given twice keeps its last value.
  const std::map<std::string, fs::path*> paths{{"--pack", &o.pack},   {"--puzzles", &o.puzzles}, {"--scene", &o.scene},
                                              {"--fonts", &o.fonts}, {"--scowl", &o.scowl},     {"--offensive", &o.offensive}};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Each option takes a value, so a last argument standing alone is refused before its name is
    // even looked up.
    if (i + 1 >= argc) return false;
    if (auto it = paths.find(arg); it != paths.end()) {
      *it->second = argv[++i];
    } else if (arg == "--common-size") {
      o.common_size = std::stoi(argv[++i]);
    } else {
      return false;
    }
  }
  return true;
}

// Runs the checks into one report and prints it. Problems found while loading become violations as
// well, and whatever part of the pack was loaded is still checked.
int run(const Options& o) {
  engine::Log log;
  content_lint::Report report;
  server::ContentLoad load = server::load_content(o.pack);
  for (const auto& p : load.problems) report.add(p.file, "load", p.path.empty() ? p.message : p.path + ": " + p.message);
  const auto codec = platform::make_image_codec();
  // One checker serves both the pack and the puzzles, so a picture named by both is decoded once.
  // It keeps a reference to the codec, which therefore has to be created first and live longer.
  content_lint::PictureCheck pictures(*codec);
  content_lint::check_pack(load.pack, report);
  content_lint::check_pack_pictures(load.pack, pictures, report);
  content_lint::TextFit fit(o.fonts, log);
  content_lint::check_text_fit(load.pack, content_lint::read_places(o.scene, log), fit, report);
  const auto words = content_lint::WordLists::read(o.scowl, o.common_size, o.offensive);
  const auto list = platform::read_file_bytes(o.puzzles / "puzzles.json");
  // Stays 0 in the summary line when the puzzle list cannot be read.
  std::size_t puzzles = 0;
  if (!list) {
    report.add("puzzles.json", "puzzle-list", "cannot read " + (o.puzzles / "puzzles.json").string());
  } else {
    // A view of the bytes in `list`, not a copy, so `list` must stay alive through the check.
    const std::string_view text(reinterpret_cast<const char*>(list->data()), list->size());
    puzzles = content_lint::check_puzzles(text, "puzzles.json", o.puzzles / "pictures", words, pictures, report);
  }
  auto found = report.violations();
  // Groups the violations of one item even though different checks found them. The stable sort
  // keeps them in the order they were found within an item.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.item < b.item; });
  for (const auto& v : found) std::cout << v.text() << "\n";
  std::cout << "Content lint : " << found.size() << " violations in " << load.pack.question_count() << " questions and "
            << puzzles << " word puzzles\n";
  return found.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::cerr << kUsage;
    return 2;
  }
  try {
    // An exception out of the checks ends with status 2, which keeps it apart from status 1 for
    // violations found.
    return run(options);
  } catch (const std::exception& e) {
    std::cerr << "brainvale-content-lint: " << e.what() << "\n";
    return 2;
  }
}
