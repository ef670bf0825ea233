/*
 * Checks the path, then looks for an existing file, and only then sends a GET and stores the whole
 * body; each failure logs a line and ends the task with false.
 */
#include "catalogue/file_fetch.h"

#include <span>
#include <system_error>

#include "catalogue/manifest_file.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "platform/files/replace_file.h"
#include "service/call.h"

namespace bv::catalogue {

namespace fs = std::filesystem;

// The path and strings are taken by value because the coroutine can outlive the caller's
// arguments; the scene is only referenced and must outlive the task.
engine::Task<bool> fetch_file(engine::Scene& scene, fs::path data_folder, std::string url, std::string folder,
                              std::string name) {
  engine::Log& log = scene.log();
  const auto file = manifest_file(data_folder, folder, name);
  if (!file) {
    log.error(data_folder.string() + "/" + folder + "/" + name + " :-> refused: a manifest's folder and file names must be plain names");
    co_return false;
  }
  std::error_code ec;
  // Existence alone decides, so a changed url does not refresh a stored file. An error in this
  // check reads as absent, and the fetch goes ahead.
  if (fs::exists(*file, ec)) co_return true;
  log.debug(data_folder.string());
  platform::HttpRequest get;
  get.method = "GET";
  get.url = url;
  Call call = send_request(scene, std::move(get));
  const std::string body = co_await call;
  const platform::HttpResult& result = call.result();
  if (!result.ok) {
    log.error(file->string() + " :-> " + (result.error.empty() ? std::string("the transfer failed") : result.error));
    co_return false;
  }
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
  if (const auto problem = platform::replace_file(*file, bytes)) {
    log.error(file->string() + " :-> " + *problem);
    co_return false;
  }
  co_return true;
}

}  // namespace bv::catalogue
