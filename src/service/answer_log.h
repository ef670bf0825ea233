#pragma once
// The one way an answer's text reaches the log. The flows log every answer they hear ("CallSucess
// : " + answer); an answer may carry the player's device identifier (enough to log in as that
// player) or cookie text, and may be megabytes long, logged again on every retry. So what is
// logged has device identifiers and cookies redacted, control characters and bytes that are not
// UTF-8 escaped (one answer, one line), and is cut at 2 KB with the full size noted.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/log.h"

namespace bv {

inline constexpr std::size_t kLoggedAnswerBytes = 2048;

// `text` as it may be logged: at most `limit` bytes of it (after redaction and escapes),
// followed by " [... N bytes in all]" when it was cut.
std::string loggable_answer(std::string_view text, std::size_t limit = kLoggedAnswerBytes);

// Logs `label` followed by the loggable form of `text`.
void log_answer(engine::Log& log, std::string_view label, std::string_view text,
                engine::LogLevel level = engine::LogLevel::debug);

}  // namespace bv
