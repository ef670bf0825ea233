#pragma once
// The one place that picks the front end the command line asks for.
#include <memory>

#include "app/app_options.h"
#include "frontend/front_end.h"

namespace bv::app {

// The headless front end (with screenshots drawn offscreen) or the window. Throws
// std::runtime_error for a renderer that is neither software nor accelerated. Call before any
// thread starts: the window's front end changes the environment.
[[nodiscard]] std::unique_ptr<frontend::FrontEnd> make_front_end(const AppOptions& options);

}  // namespace bv::app
