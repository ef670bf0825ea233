#pragma once
// The desktop's share: there is no share sheet, so the picture stays where the game wrote it,
// the subject and message go into a text file beside it, and a toast tells the player where.
#include <memory>

#include "engine/log.h"
#include "platform/share/share_sheet.h"
#include "platform/toast/toasts.h"

namespace bv::platform {

class FileShareSheet : public ShareSheet {
 public:
  // `toasts` may be null (the message then goes to the log only).
  FileShareSheet(std::shared_ptr<Toasts> toasts, engine::Log& log) : toasts_(std::move(toasts)), log_(log) {}

  // Writes "<picture name without .png>.txt": "Subject: " + subject, a blank line, the text.
  void share(const ShareRequest& request) override;

  // The text file that goes with a picture.
  [[nodiscard]] static std::filesystem::path text_file_for(const std::filesystem::path& picture);

 private:
  std::shared_ptr<Toasts> toasts_;
  engine::Log& log_;
};

}  // namespace bv::platform
