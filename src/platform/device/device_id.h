#pragma once
// The installation's device identifier: a random 128-bit value made once and kept in the data
// folder, so it is stable across runs and never reveals the machine's own identifier.
#include <filesystem>
#include <string>

namespace bv::platform {

class DeviceId {
 public:
  // Name of the file that keeps the identifier inside the data folder.
  static constexpr const char* kFileName = "device_id";

  // Reads the identifier kept in `folder`, or makes a new one and keeps it there (the folder
  // is created when missing; a damaged file is replaced). When it cannot be kept, the new
  // identifier still serves this run and problem() says why.
  static DeviceId open(const std::filesystem::path& folder);

  // A fixed identifier (tests, or a platform that supplies its own).
  explicit DeviceId(std::string text) : text_(std::move(text)) {}

  [[nodiscard]] const std::string& text() const { return text_; }
  // True when this run made the identifier (first run, or the kept one was damaged).
  [[nodiscard]] bool fresh() const { return fresh_; }
  // Why the identifier could not be kept; empty when it is.
  [[nodiscard]] const std::string& problem() const { return problem_; }

  // A new random identifier: 32 lower-case hexadecimal digits.
  static std::string make_random();
  // Whether `text` has the form make_random() gives.
  static bool well_formed(const std::string& text);

 private:
  std::string text_;
  bool fresh_ = false;
  std::string problem_;
};

}  // namespace bv::platform
