#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "gateway/http_client.h"
#include "gateway/update_manifest.h"

namespace rudi::gateway {

// What the update check saw, for the update screen.
struct UpdateDiagnostics {
    std::string apiBaseUrl;  // as given, trailing slashes kept
    std::string currentVersion;
    std::string requestUrl;
    std::optional<std::uint16_t> httpStatus;
    std::optional<std::string> manifestVersion;
    std::string decision;  // "update_available" or "no_update"
};

struct UpdateCheckResult {
    std::optional<UpdateManifest> manifest;  // only when an update is available
    UpdateDiagnostics diagnostics;
};

}  // namespace rudi::gateway

namespace rudi::json {

template <>
struct RecordFields<gateway::UpdateDiagnostics> {
    using D = gateway::UpdateDiagnostics;
    static constexpr auto kFields = json::fields<D>(
        "struct UpdateDiagnostics", field("apiBaseUrl", &D::apiBaseUrl),
        field("currentVersion", &D::currentVersion), field("requestUrl", &D::requestUrl),
        field("httpStatus", &D::httpStatus), field("manifestVersion", &D::manifestVersion),
        field("decision", &D::decision));
};

template <>
struct RecordFields<gateway::UpdateCheckResult> {
    using R = gateway::UpdateCheckResult;
    static constexpr auto kFields =
        json::fields<R>("struct UpdateCheckResult", field("manifest", &R::manifest),
                        field("diagnostics", &R::diagnostics));
};

}  // namespace rudi::json

namespace rudi::gateway {

void write_update_check_result(const UpdateCheckResult& result, std::string& out);

// The base URL without trailing slashes, "/updates/windows/latest?current_version=" and the
// version as given.
std::string update_request_url(std::string_view api_base_url, std::string_view current_version);

// The most bytes of the update document that the check reads: the document is a few hundred
// bytes, its release notes a few kilobytes.
inline constexpr std::uint64_t kUpdateDocumentLimit = 1024 * 1024;

// Asks the backend for the latest Windows release and offers it when its version is newer than
// the running one. Failures are the client's own texts, "Update check failed with HTTP <code>
// <reason>" for a status outside 200 to 299, "Update document too large: more than 1 MiB" and
// "error decoding response body".
Result<UpdateCheckResult> check_update_manifest(std::string_view api_base_url,
                                                std::string_view current_version,
                                                const HttpClientOptions& options = {});

}  // namespace rudi::gateway
