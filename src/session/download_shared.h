#pragma once
// The picture service's class-level hooks and counters, kept for the whole run.
#include <cstdint>

#include "engine/hook.h"

namespace bv {

struct DownloadShared {
  engine::Hook<> DownloadSucess;      // raised when the bulk pre-download has handled 600 files
  engine::Hook<> AlreadyDownloaded;   // declared for the picture service; never raised
  engine::Hook<> StartDownload;       // the service attaches startDownload; nothing raises it
  std::int32_t downloadProgress = 0;  // percent; no transfer reports progress, so it stays 0
  std::int32_t downloadCounter = 0;   // files handled by the bulk pre-download since start
};

}  // namespace bv
