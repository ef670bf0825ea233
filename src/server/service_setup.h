#pragma once
// The settings the service's programs run with: the settings file (the one given, or
// config/settings.json) under the flags of their command line.
#include "server/service_cli.h"
#include "server/service_settings.h"

namespace bv::server {

// Throws std::runtime_error when a settings file given cannot be read, or is not JSON.
ServiceSettings settings_for(const ServiceCommand& command);

}  // namespace bv::server
