#pragma once
// The picture service's class-level hooks and counters, kept for the whole run.
#include <cstdint>

#include "engine/hook.h"
#include "session/held.h"

namespace bv {

class Download;

struct DownloadShared {
  engine::Hook<> DownloadSucess;      // raised when the bulk pre-download has handled 600 files
  engine::Hook<> AlreadyDownloaded;   // declared for the picture service; never raised
  engine::Hook<> StartDownload;       // the service attaches startDownload; nothing raises it
  Held<std::int32_t, Download> downloadProgress;  // percent; no transfer reports progress, so it stays 0
  Held<std::int32_t, Download> downloadCounter;   // files handled by the bulk pre-download since start
};

}  // namespace bv
