#pragma once

#include <string>
#include <string_view>

namespace rudi::gateway {

// The base URL with every trailing "/" removed (all of them, not just one).
std::string_view trim_trailing_slashes(std::string_view base_url);

// The host named by the backend's base URL of this build (RUDI_API_BASE_URL); the
// unreachable-backend text names it whatever base URL a call was given.
std::string backend_host();

}  // namespace rudi::gateway
