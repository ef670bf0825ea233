#pragma once
// The share of a web page: the browser's share sheet (the Web Share API) with the picture as a
// file, where the browser offers one; elsewhere the picture is downloaded, and a toast says so.
#include <memory>

#include "engine/log.h"
#include "platform/share/share_sheet.h"
#include "platform/toast/toasts.h"

namespace bv::platform {

class WebShareSheet : public ShareSheet {
 public:
  // `toasts` may be null. Call on the page's main thread.
  WebShareSheet(std::shared_ptr<Toasts> toasts, engine::Log& log) : toasts_(std::move(toasts)), log_(log) {}
  void share(const ShareRequest& request) override;

 private:
  std::shared_ptr<Toasts> toasts_;
  engine::Log& log_;
};

}  // namespace bv::platform
