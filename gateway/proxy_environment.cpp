/*
 * Picks the proxy for a URL scheme from environment variables, reading each upper-case name before
 * its lower-case form.
 */
#include "gateway/proxy_environment.h"

#include "platform/environment.h"

namespace rudi::gateway {
namespace {

std::string variable(const char* upper, const char* lower) {
    for (const char* name : {upper, lower}) {
        auto value = platform::environment_variable(name);
        // An empty value falls through to the lower-case name, and then to an empty result.
        if (value && !value->empty()) return *value;
    }
    return {};
}

}  // namespace

ProxySetting proxy_from_environment(std::string_view scheme) {
    ProxySetting setting;
    if (scheme == "https") {
        setting.proxy = variable("HTTPS_PROXY", "https_proxy");
    } else if (scheme == "http") {
        setting.proxy = variable("HTTP_PROXY", "http_proxy");
    }
    // Any other scheme, or a scheme whose own variable is unset, falls back to ALL_PROXY.
    if (setting.proxy.empty()) setting.proxy = variable("ALL_PROXY", "all_proxy");
    setting.no_proxy = variable("NO_PROXY", "no_proxy");
    return setting;
}

}  // namespace rudi::gateway
