#pragma once
// The message catalogue of a run: every language's texts, read from
// assets/translations/<code>.po (English is the source: en.po lists every text, untranslated),
// and the player's language. One of the scene's services; screens ask `tr(scene, text)` with
// the English text and show what it gives. docs/languages.md.
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/hook.h"
#include "engine/log.h"

namespace bv::engine {
class Node;
class Scene;
}  // namespace bv::engine

namespace bv::i18n {

// Every language's catalogue file as read (none where it cannot be), for Messages to parse
// later, perhaps on another thread.
struct CatalogueFiles {
  std::filesystem::path folder;
  std::vector<std::pair<std::string, std::optional<std::string>>> texts;  // by language code
};

[[nodiscard]] CatalogueFiles read_catalogue_files(const std::filesystem::path& folder);

class Messages {
 public:
  // The preference key of the language chosen in the settings pop-up.
  static constexpr const char* kChosenKey = "Language";

  Messages() = default;
  // Reads the catalogue of every language the game speaks from `folder`. A file that is missing
  // or cannot be read is logged; its language then shows English.
  Messages(const std::filesystem::path& folder, engine::Log& log);
  Messages(const CatalogueFiles& files, engine::Log& log);

  // For tests: catalogues from their texts, by language code.
  void add_catalogue(const std::string& code, std::map<std::string, std::string, std::less<>> entries);

  [[nodiscard]] const std::string& language() const { return language_; }
  void set_language(std::string code) { language_ = std::move(code); }

  // `english` in the current language; itself when the catalogue has no translation of it.
  [[nodiscard]] std::string tr(std::string_view english) const;

  // Changes the language and puts the scene file's own texts under `root` into it (those that a
  // screen has not written over since); then tells `changed`.
  void switch_to(std::string code, engine::Node& root);
  engine::Hook<> changed;

 private:
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> catalogues_;
  std::string language_ = "en";
};

// `english` in the player's language (itself in a scene without a catalogue).
[[nodiscard]] std::string tr(engine::Scene& scene, std::string_view english);

// Puts the arguments in place of {0}, {1} ... in a translated text.
[[nodiscard]] std::string format(std::string text, std::initializer_list<std::string_view> args);

}  // namespace bv::i18n
