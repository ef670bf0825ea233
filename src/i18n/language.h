#pragma once
// The languages the game speaks and which one a player gets.
#include <span>
#include <string>
#include <string_view>

namespace bv::i18n {

struct Language {
  std::string_view code;  // "en": the catalogue's file name (assets/translations/<code>.po), the wire's language
  std::string_view name;  // as its speakers write it, for the settings pop-up
};

// English first: the source language, and what any other wish falls back to.
[[nodiscard]] std::span<const Language> languages();
[[nodiscard]] bool known_language(std::string_view code);

// The language of a locale value as the system writes it ("de_DE.UTF-8", "es", "C"): its
// first two letters when the game speaks that language, else empty.
[[nodiscard]] std::string language_of_locale(std::string_view locale);

// The player's language: the choice made in the settings pop-up, else the "language" setting,
// else the system's (LC_ALL, then LC_MESSAGES, then LANG, the first that is set and not empty),
// else English. Unknown codes are passed over.
[[nodiscard]] std::string pick_language(std::string_view chosen, std::string_view setting, const char* lc_all,
                                        const char* lc_messages, const char* lang);

}  // namespace bv::i18n
