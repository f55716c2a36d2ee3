#pragma once

#include <string>
#include <string_view>

namespace rudi::gateway {

// The proxy settings for one request, taken only from the standard environment variables.
struct ProxySetting {
    std::string proxy;     // empty: connect directly
    std::string no_proxy;  // hosts that bypass the proxy, as NO_PROXY lists them
};

// Each variable is read in upper case first, then in lower case; an empty value counts as
// unset. The scheme's own variable (HTTP_PROXY, HTTPS_PROXY) wins over ALL_PROXY.
ProxySetting proxy_from_environment(std::string_view scheme);

}  // namespace rudi::gateway
