/*
 * Loads the service from a shared library at run time and drives it through two entry points,
 * start and stop. Starting hands over the settings as JSON text, the data folder, the listening
 * socket and a log callback, and keeps the returned handle. Destruction calls stop with that
 * handle while the module is still open, and closes the library afterwards.
 */
#include "app/local_service.h"

#include <dlfcn.h>

#include <array>
#include <stdexcept>

#include "server/local_service_api.h"

namespace bv::app {

// The loaded module. It is never unmapped: the service's libraries keep process-wide state
// (TLS, thread pools) that must not vanish under them.
struct LocalService::Module {
  void* handle = nullptr;
  BvLocalServiceStart start = nullptr;
  BvLocalServiceStop stop = nullptr;

  explicit Module(const std::filesystem::path& file) {
    // RTLD_NOW makes unresolved symbols fail here, not at a later call into the module.
    handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) throw std::runtime_error("cannot load the built-in service: " + error_text());
    start = reinterpret_cast<BvLocalServiceStart>(::dlsym(handle, BV_LOCAL_SERVICE_START));
    stop = reinterpret_cast<BvLocalServiceStop>(::dlsym(handle, BV_LOCAL_SERVICE_STOP));
    // A destructor does not run for a constructor that throws, so the handle is closed by hand on
    // this path.
    if (!start || !stop) {
      ::dlclose(handle);
      throw std::runtime_error("the built-in service module " + file.string() + " lacks its entry points");
    }
  }
  ~Module() { ::dlclose(handle); }
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  static std::string error_text() {
    const char* e = ::dlerror();
    return e ? e : "unknown error";
  }
};

LocalService::LocalService(std::unique_ptr<Module> module, LogLine log) : module_(std::move(module)), log_(std::move(log)) {}

LocalService::~LocalService() { module_->stop(service_); }

void LocalService::forward(void* self, const char* line, std::size_t size) {
  const auto& log = static_cast<LocalService*>(self)->log_;
  if (log) log(std::string_view(line, size));
}

std::unique_ptr<LocalService> LocalService::start(const std::filesystem::path& module, const nlohmann::json& settings,
                                                  const std::filesystem::path& data_dir, platform::ListeningSocket socket,
                                                  LogLine log) {
  // Created before the module starts because its address goes along as the log callback's context.
  // It lives on the heap, so moving the unique_ptr keeps that address valid.
  std::unique_ptr<LocalService> service(new LocalService(std::make_unique<Module>(module), std::move(log)));
  std::array<char, 1024> error{};
  // Invalid UTF-8 in the settings is replaced instead of throwing. release() gives the socket up
  // to the module.
  service->service_ = service->module_->start(settings.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str(), data_dir.c_str(), socket.release(), &forward,
                                              service.get(), error.data(), error.size());
  if (!service->service_) throw std::runtime_error(error.data());
  return service;
}

}  // namespace bv::app
