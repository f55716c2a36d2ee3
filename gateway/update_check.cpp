/*
 * Builds the update request URL, sends one GET through the HTTP client with a 1 MiB body limit,
 * and turns the answer into an UpdateCheckResult. Its diagnostics record the URL, status, manifest
 * version and decision. Failures return early in a fixed order: transport, status, size, body,
 * decoding.
 */
#include "gateway/update_check.h"

#include <fmt/format.h>

#include <new>

#include "base/json/write_fields.h"
#include "base/version.h"
#include "gateway/base_url.h"
#include "gateway/http_status.h"

namespace rudi::gateway {

void write_update_check_result(const UpdateCheckResult& result, std::string& out) {
    json::write_fields(result, out);
}

std::string update_request_url(std::string_view api_base_url, std::string_view current_version) {
    // A base of "api//" with version "0.1.14" gives
    // "api/updates/windows/latest?current_version=0.1.14", with the version added unescaped.
    std::string url(trim_trailing_slashes(api_base_url));
    url += "/updates/windows/latest?current_version=";
    url += current_version;
    return url;
}

namespace {

Result<UpdateCheckResult> check(std::string_view api_base_url, std::string_view current_version,
                                const HttpClientOptions& options) {
    auto client = build_http_client(options);
    if (!client) return fail(client.error());

    UpdateCheckResult result;
    UpdateDiagnostics& d = result.diagnostics;
    d.apiBaseUrl = api_base_url;
    d.currentVersion = current_version;
    d.requestUrl = update_request_url(api_base_url, current_version);

    HttpRequest request;
    request.url = d.requestUrl;
    request.max_body_bytes = kUpdateDocumentLimit;
    auto response = client->send(request);
    if (!response) return fail(response.error());
    d.httpStatus = response->status;

    // 204 is handled before the range check, so it means no update without any body being read.
    if (response->status == 204) {
        d.decision = "no_update";
        return result;
    }
    if (response->status < 200 || response->status > 299) {
        return fail("Update check failed with HTTP " + status_text(response->status));
    }
    // A body cut at the limit is reported as too large before the body's own error is looked at.
    if (response->body_too_large) {
        return fail(fmt::format("Update document too large: more than {} MiB",
                                kUpdateDocumentLimit / (1024 * 1024)));
    }
    if (!response->body) return fail(response->body.error());
    auto manifest = read_update_manifest(response->body->bytes());
    // The manifest reader's own error is dropped in favour of the fixed text the header promises.
    if (!manifest) return fail("error decoding response body");

    d.manifestVersion = manifest->version;
    // Only a strictly newer manifest is offered; an equal or older version gives no_update.
    if (parse_version(current_version) < parse_version(manifest->version)) {
        d.decision = "update_available";
        result.manifest = std::move(*manifest);
    } else {
        d.decision = "no_update";
    }
    return result;
}

}  // namespace

Result<UpdateCheckResult> check_update_manifest(std::string_view api_base_url,
                                                std::string_view current_version,
                                                const HttpClientOptions& options) {
    // An answer too large for the memory left fails this check alone.
    try {
        // A bad_alloc from anywhere inside check becomes an ordinary failure result.
        return check(api_base_url, current_version, options);
    } catch (const std::bad_alloc&) {
        return fail(out_of_memory_text());
    }
}

}  // namespace rudi::gateway
