/*
 * Chooses the player's language by testing each wish against one fixed table, from the player's
 * own choice down to the system's locale, with "en" as the last resort.
 */
#include "i18n/language.h"

#include <array>
#include <cctype>

namespace bv::i18n {

namespace {
constexpr std::array<Language, 3> kLanguages{{{"en", "English"}, {"de", "Deutsch"}, {"es", "Español"}}};
}  // namespace

std::span<const Language> languages() { return kLanguages; }

bool known_language(std::string_view code) {
  for (const auto& l : kLanguages)
    if (l.code == code) return true;
  return false;
}

std::string language_of_locale(std::string_view locale) {
  if (locale.size() < 2) return {};
  std::string code;
  for (const char c : locale.substr(0, 2)) code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // A third letter means a longer word, not a language code: "de_DE" passes, while "deu" gives an
  // empty result.
  if (locale.size() > 2 && std::isalpha(static_cast<unsigned char>(locale[2]))) return {};  // "C.UTF-8", "POSIX"
  return known_language(code) ? code : std::string();
}

std::string pick_language(std::string_view chosen, std::string_view setting, const char* lc_all, const char* lc_messages,
                          const char* lang) {
  if (known_language(chosen)) return std::string(chosen);
  if (known_language(setting)) return std::string(setting);
  // The first locale variable that is set decides, as the C library reads them.
  for (const char* v : {lc_all, lc_messages, lang}) {
    if (!v || !*v) continue;
    const std::string code = language_of_locale(v);
    // A locale that is set but not spoken here ends the search: LC_ALL "fr_FR" gives "en" even
    // when LANG is "de_DE".
    return code.empty() ? "en" : code;
  }
  return "en";
}

}  // namespace bv::i18n
