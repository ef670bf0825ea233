// libFuzzer target for the helper that logs answers: any text gives one line of at most 2 KB
// (plus the size note), with no control character left in it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "service/answer_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string logged = bv::loggable_answer(text, 256);
  const std::size_t note = logged.rfind(" [... ");
  const std::size_t body = note == std::string::npos ? logged.size() : note;
  if (body > 256) std::abort();
  for (const char c : logged) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) std::abort();
  }
  return 0;
}
