#pragma once
// A gettext catalogue file (.po): `msgid` / `msgstr` pairs, each a quoted string that may go on
// over further quoted lines, with C escapes (\" \\ \n \t). Comments (#) and `msgctxt` are read
// past; the header entry (the empty msgid) is left out.
#include <map>
#include <string>
#include <string_view>

namespace bv::i18n {

struct PoFile {
  std::map<std::string, std::string, std::less<>> entries;  // msgid -> msgstr (empty: not translated)
  std::string error;  // "line N: ..." for a file that cannot be read; entries then hold what came before
};

[[nodiscard]] PoFile parse_po(std::string_view text);

}  // namespace bv::i18n
