/*
 * Translates texts with the English wording itself as the key. Catalogue files are first read
 * whole into memory, then parsed into one map per language code, and tr() looks a text up in the
 * current language's map. Switching language rewrites the labels already in the node tree, then
 * announces the change.
 */
#include "i18n/messages.h"

#include <fstream>
#include <sstream>

#include "engine/node.h"
#include "engine/scene.h"
#include "i18n/language.h"
#include "i18n/po_file.h"

namespace bv::i18n {

namespace {
std::filesystem::path catalogue_file(const std::filesystem::path& folder, std::string_view code) {
  return folder / (std::string(code) + ".po");
}

std::string_view name_of(std::string_view code) {
  for (const auto& l : languages())
    if (l.code == code) return l.name;
  return code;
}
}  // namespace

CatalogueFiles read_catalogue_files(const std::filesystem::path& folder) {
  CatalogueFiles files{folder, {}};
  for (const auto& l : languages()) {
    if (l.code == "en") continue;  // the source: its texts are the keys
    std::optional<std::string> text;
    if (std::ifstream in(catalogue_file(folder, l.code), std::ios::binary); in) {
      std::ostringstream whole;
      whole << in.rdbuf();
      text = std::move(whole).str();
    }
    // An unreadable file keeps its place with no text, so that the constructor, which has the log,
    // can report it.
    files.texts.emplace_back(std::string(l.code), std::move(text));
  }
  return files;
}

Messages::Messages(const std::filesystem::path& folder, engine::Log& log) : Messages(read_catalogue_files(folder), log) {}

Messages::Messages(const CatalogueFiles& files, engine::Log& log) {
  for (const auto& [code, text] : files.texts) {
    const auto file = catalogue_file(files.folder, code);
    if (!text) {
      log.error("Messages : cannot read " + file.string() + "; " + std::string(name_of(code)) + " shows English");
      continue;
    }
    PoFile po = parse_po(*text);
    if (!po.error.empty()) log.error("Messages : " + file.string() + " " + po.error);
    // Entries parsed before or despite an error are still added; texts without one stay English.
    add_catalogue(code, std::move(po.entries));
  }
}

void Messages::add_catalogue(const std::string& code, std::map<std::string, std::string, std::less<>> entries) {
  catalogues_[code] = std::move(entries);
}

std::string Messages::tr(std::string_view english) const {
  const auto catalogue = catalogues_.find(language_);
  // English has no catalogue from the files, so it normally leaves here with the key unchanged.
  if (catalogue == catalogues_.end()) return std::string(english);
  const auto entry = catalogue->second.find(english);
  return entry == catalogue->second.end() || entry->second.empty() ? std::string(english) : entry->second;
}

namespace {
void retranslate(engine::Node& n, const Messages& before, const Messages& after) {
  // Only a label still showing its source's translation in the old language is changed; one whose
  // text was since replaced, by a player's name for instance, keeps it.
  if (n.text && !n.text->source.empty() && n.text->text == before.tr(n.text->source)) n.text->text = after.tr(n.text->source);
  for (const auto& c : n.children()) retranslate(*c, before, after);
}
}  // namespace

void Messages::switch_to(std::string code, engine::Node& root) {
  // A copy with the old language and catalogues is needed because language_ changes before the
  // walk, which compares old and new translations.
  Messages before;
  before.catalogues_ = catalogues_;
  before.language_ = language_;
  language_ = std::move(code);
  retranslate(root, before, *this);
  changed();
}

std::string tr(engine::Scene& scene, std::string_view english) {
  const Messages* m = scene.services().get<Messages>();
  return m ? m->tr(english) : std::string(english);
}

std::string format(std::string text, std::initializer_list<std::string_view> args) {
  std::size_t i = 0;
  for (const auto arg : args) {
    const std::string mark = std::string("{").append(std::to_string(i++)).append("}");
    // The search resumes after the inserted text, so an argument containing its own mark cannot
    // loop forever. With "3" and "10", "{0} of {1}" becomes "3 of {1}", then "3 of 10".
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + arg.size())) text.replace(at, mark.size(), arg);
  }
  return text;
}

}  // namespace bv::i18n
