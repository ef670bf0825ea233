#pragma once
// One file of the bulk pre-download, awaited in a routine: `co_await fetch_file(...)` gives
// true when the file is there afterwards (it was already, or it has been fetched and stored),
// false when it failed, after an error line "<path> :-> <why>".
#include <filesystem>
#include <optional>
#include <string>

#include "engine/log.h"
#include "engine/routine.h"
#include "service/call.h"

namespace bv::engine {
class Scene;
}

namespace bv::catalogue {

class FileFetch {
 public:
  // Finished already, with this result.
  explicit FileFetch(bool done) : done_(done) {}
  // Waits for `call`, then stores its body as `file`.
  FileFetch(Call call, std::filesystem::path file, engine::Log& log);

  bool await_ready() const noexcept { return !call_ || call_->await_ready(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) const {
    call_->await_suspend(h);
  }
  bool await_resume();

 private:
  std::optional<Call> call_;
  std::filesystem::path file_;
  engine::Log* log_ = nullptr;
  bool done_ = false;
};

// Starts fetching `url` into <data folder>/<folder>/<name> unless the file is there; a name that
// would leave the data folder is refused (manifest_file.h).
[[nodiscard]] FileFetch fetch_file(engine::Scene& scene, const std::filesystem::path& data_folder, const std::string& url,
                                   const std::string& folder, const std::string& name);

}  // namespace bv::catalogue
