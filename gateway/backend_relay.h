#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/fields.h"
#include "base/json/value.h"
#include "base/result.h"
#include "gateway/http_client.h"

namespace rudi::gateway {

// The answer of one relayed request, for every HTTP status.
struct BackendResponse {
    std::uint16_t status = 0;
    json::Value body;  // {} for 204, for a body that cannot be read and for one that is not JSON
};

}  // namespace rudi::gateway

namespace rudi::json {

template <>
struct RecordFields<gateway::BackendResponse> {
    using R = gateway::BackendResponse;
    static constexpr auto kFields = json::fields<R>(
        "struct BackendResponse", field("status", &R::status), field("body", &R::body));
};

}  // namespace rudi::json

namespace rudi::gateway {

// {"status":<status>,"body":<body>}
void write_backend_response(const BackendResponse& response, std::string& out);

// One request of the page to the backend, as the page hands it over.
struct BackendRequest {
    std::string api_base_url;
    std::string method;
    std::string path;
    std::optional<std::string> token;  // none: no Authorization header
    std::optional<json::Value> body;   // none: no body and no Content-Type
};

// The path to append to the base URL: "/" for an empty path, a "/" put before a path
// without one; "Backend request path must be relative." for one that starts with
// "http://" or "https://" (exactly these lower-case spellings).
Result<std::string> check_backend_path(std::string_view path);

// The nine standard methods in upper case, or any other HTTP token sent exactly as given;
// "Invalid backend request method: invalid HTTP method" otherwise.
Status check_backend_method(std::string_view method);

// "Could not reach RUDI Quote backend at <host>. Check internet connection or VPN/firewall.
// (<client error>)": how the relay fails when no answer can be had.
std::string unreachable_backend_text(std::string_view client_error);

// The most bytes of an answer body that the relay reads: twice the sync answer of an account
// of 20,000 quotes of 24 line items each (130 MiB).
inline constexpr std::uint64_t kBackendAnswerLimit = 256 * 1024 * 1024;

// "Backend answer too large: more than 256 MiB"
std::string backend_answer_too_large_text();

// Sends one request and hands back status and JSON body whatever the status; fails when the
// client cannot be built, the path or method is refused, or no answer can be had (none
// arrives, or memory runs out for the request or the answer): unreachable_backend_text; and
// when the answer's body is longer than kBackendAnswerLimit: backend_answer_too_large_text.
Result<BackendResponse> api_request(const BackendRequest& request,
                                    const HttpClientOptions& options = {});

}  // namespace rudi::gateway
