#include "platform/web/web_share_sheet.h"

#include <emscripten/emscripten.h>

#include "platform/files/file_bytes.h"

// 1: the share sheet was asked; 0: the picture was downloaded. The sheet's own answer (shared,
// dismissed) is the player's business and only logged by the page.
EM_JS(int, bv_share_picture, (const char* bytes, int size, const char* name, const char* subject, const char* text), {
  return Module.bv.sharePicture(HEAPU8.slice(bytes, bytes + size), UTF8ToString(name), UTF8ToString(subject),
                                UTF8ToString(text));
});

namespace bv::platform {

void WebShareSheet::share(const ShareRequest& request) {
  const auto bytes = read_file_bytes(request.attachment);
  if (!bytes) {
    log_.error("Share : cannot read " + request.attachment.string());
    return;
  }
  const std::string name = request.attachment.filename().string();
  const int sheet = bv_share_picture(reinterpret_cast<const char*>(bytes->data()), static_cast<int>(bytes->size()), name.c_str(), request.subject.c_str(),
                                     request.text.c_str());
  log_.info(sheet ? "Share : the browser's share sheet asked" : "Share : the picture was downloaded as " + name);
  if (!sheet && toasts_ && !request.downloaded_toast.empty()) toasts_->show(request.downloaded_toast);
}

}  // namespace bv::platform
