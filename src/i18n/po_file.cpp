/*
 * Parses a catalogue in one pass over its lines. parse_po trims a line, picks its case by the
 * keyword and points `target` at the id or the translation, so that a bare quoted line extends
 * whichever came last. An entry is held back until the next msgid, the end of the text or a fault
 * flushes it into the map. The first fault ends the parse with `error` set.
 */
#include "i18n/po_file.h"

#include <sstream>

namespace bv::i18n {

namespace {

// The string of a quoted line ("..."), unescaped; false when the line is not one.
bool unquote(std::string_view line, std::string& out) {
  if (line.size() < 2 || line.front() != '"' || line.back() != '"') return false;
  for (std::size_t i = 1; i + 1 < line.size(); ++i) {
    char c = line[i];
    if (c == '\\') {
      // The last quote must not be the escaped one: in the four characters "a\" the backslash is
      // at index 2, and 2 + 2 reaches the size, so the line is refused.
      if (i + 2 >= line.size()) return false;
      switch (line[++i]) {
        case 'n': c = '\n'; break;
        case 't': c = '\t'; break;
        case '"': c = '"'; break;
        case '\\': c = '\\'; break;
        default: return false;
      }
    } else if (c == '"') {
      return false;
    }
    // Appends without clearing, which is what joins continuation lines.
    out += c;
  }
  return true;
}

// Dropping '\r' lets files with CRLF line ends parse, since getline leaves it on the line.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

PoFile parse_po(std::string_view text) {
  PoFile po;
  std::string id, str, *target = nullptr;
  bool have_id = false, have_str = false;
  auto flush = [&] {
    // A repeated msgid overwrites the earlier entry.
    if (have_id && have_str && !id.empty()) po.entries[id] = str;
    id.clear();
    str.clear();
    have_id = have_str = false;
    target = nullptr;
  };
  std::size_t number = 0;
  std::istringstream lines{std::string(text)};
  std::string raw;
  while (std::getline(lines, raw)) {
    ++number;
    const std::string_view line = trimmed(raw);
    const auto fail = [&](const std::string& why) {
      flush();  // an entry that was complete before the fault is kept
      po.error = "line " + std::to_string(number) + ": " + why;
    };
    if (line.empty() || line.front() == '#') continue;
    std::string_view rest = line;
    if (line.starts_with("msgctxt ")) {
      // The entry before is still pending and is stored by the next msgid; clearing the target
      // keeps the context's quoted lines out of its translation.
      target = nullptr;
      continue;
    }
    if (line.starts_with("msgid ")) {
      flush();
      have_id = true;
      target = &id;
      rest = trimmed(line.substr(6));
    } else if (line.starts_with("msgstr ")) {
      if (!have_id || have_str) return fail("msgstr without its msgid"), po;
      have_str = true;
      target = &str;
      rest = trimmed(line.substr(7));
    } else if (line.front() != '"') {
      // Plural forms (msgid_plural, msgstr[0]) also end here, as neither has a space right after
      // the keyword.
      return fail("expected msgid, msgstr or a quoted line"), po;
    }
    if (!target) continue;  // a msgctxt's further lines
    if (!unquote(rest, *target)) return fail("expected a quoted string"), po;
  }
  if (have_id && !have_str) {
    po.error = "line " + std::to_string(number) + ": msgid without its msgstr";
    return po;
  }
  flush();
  return po;
}

}  // namespace bv::i18n
