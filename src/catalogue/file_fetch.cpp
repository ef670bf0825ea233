#include "catalogue/file_fetch.h"

#include <span>
#include <system_error>

#include "catalogue/manifest_file.h"
#include "engine/scene.h"
#include "platform/files/replace_file.h"

namespace bv::catalogue {

namespace fs = std::filesystem;

FileFetch::FileFetch(Call call, fs::path file, engine::Log& log) : call_(std::move(call)), file_(std::move(file)), log_(&log) {}

bool FileFetch::await_resume() {
  if (!call_) return done_;
  const std::string body = call_->await_resume();
  const platform::HttpResult& result = call_->result();
  if (!result.ok) {
    log_->error(file_.string() + " :-> " + (result.error.empty() ? std::string("the transfer failed") : result.error));
    return false;
  }
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
  if (const auto problem = platform::replace_file(file_, bytes)) {
    log_->error(file_.string() + " :-> " + *problem);
    return false;
  }
  return true;
}

FileFetch fetch_file(engine::Scene& scene, const fs::path& data_folder, const std::string& url, const std::string& folder,
                     const std::string& name) {
  engine::Log& log = scene.log();
  const auto file = manifest_file(data_folder, folder, name);
  if (!file) {
    log.error(data_folder.string() + "/" + folder + "/" + name + " :-> refused: a manifest's folder and file names must be plain names");
    return FileFetch(false);
  }
  std::error_code ec;
  if (fs::exists(*file, ec)) return FileFetch(true);
  log.debug(data_folder.string());
  platform::HttpRequest get;
  get.method = "GET";
  get.url = url;
  return FileFetch(send_request(scene, std::move(get)), *file, log);
}

}  // namespace bv::catalogue
