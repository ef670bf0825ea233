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
  // What the toast says, in the player's language, where the sheet tells where the picture went
  // (a sheet with nothing to tell shows none).
  std::string saved_toast;       // the picture and the message stay in the game's folder
  std::string not_saved_toast;   // the message could not be written beside the picture
  std::string downloaded_toast;  // the browser downloaded the picture
};

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual void share(const ShareRequest& request) = 0;
};

}  // namespace bv::platform
