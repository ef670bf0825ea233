#pragma once
// The platform's share: a picture with a subject and a message, handed to whatever the device
// shares with. The game does not learn what the player then does with it.
#include <filesystem>
#include <string>

namespace bv::platform {

struct ShareRequest {
  std::filesystem::path attachment;  // the picture
  std::string subject;
  std::string text;
};

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual void share(const ShareRequest& request) = 0;
};

}  // namespace bv::platform
