/*
 * Shares by writing the subject and message to a text file named after the picture, then logging
 * the outcome and showing the matching toast. The picture is only named here, never opened.
 */
#include "platform/share/file_share_sheet.h"

#include "platform/files/replace_file.h"

namespace bv::platform {

// Only the last extension changes: "a.b.png" gives "a.b.txt".
std::filesystem::path FileShareSheet::text_file_for(const std::filesystem::path& picture) {
  auto text = picture;
  text.replace_extension(".txt");
  return text;
}

void FileShareSheet::share(const ShareRequest& request) {
  const auto text_file = text_file_for(request.attachment);
  const std::string body = "Subject: " + request.subject + "\n\n" + request.text + "\n";
  if (auto problem = replace_file(text_file, {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()})) {
    log_.error("Share : " + *problem);
    if (toasts_ && !request.not_saved_toast.empty()) toasts_->show(request.not_saved_toast);
    return;
  }
  log_.info("Share : " + request.attachment.string() + " and " + text_file.string());
  if (toasts_ && !request.saved_toast.empty()) toasts_->show(request.saved_toast);
}

}  // namespace bv::platform
