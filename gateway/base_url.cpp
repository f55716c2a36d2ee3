/*
 * Trims trailing slashes from a base URL view without copying it. Also extracts the host of the
 * build's backend base URL with libcurl's URL parser, and gives an empty string when parsing
 * fails.
 */
#include "gateway/base_url.h"

#include <curl/curl.h>

namespace rudi::gateway {

std::string_view trim_trailing_slashes(std::string_view base_url) {
    while (!base_url.empty() && base_url.back() == '/') base_url.remove_suffix(1);
    return base_url;
}

std::string backend_host() {
    std::string host;
    CURLU* url = curl_url();
    if (url == nullptr) return host;
    char* text = nullptr;
    if (curl_url_set(url, CURLUPART_URL, RUDI_API_BASE_URL, 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_HOST, &text, 0) == CURLUE_OK) {
        host = text;
        curl_free(text);
    }
    curl_url_cleanup(url);
    return host;
}

}  // namespace rudi::gateway
