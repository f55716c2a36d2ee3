/*
 * Relays one request from the page to the backend and returns the status and JSON body as data for
 * every status. api_request wraps relay so that running out of memory becomes an ordinary failure.
 * relay builds a client from the options, checks the path and method, joins the base URL and path,
 * adds bearer and JSON headers when given, and sends with a cap on the answer body. A transport
 * failure or an oversized answer becomes one of the two fixed message texts.
 */
#include "gateway/backend_relay.h"

#include <fmt/format.h>

#include <new>

#include "base/json/parse.h"
#include "base/json/write_fields.h"
#include "base/json/writer.h"
#include "gateway/base_url.h"
#include "gateway/http_syntax.h"

namespace rudi::gateway {

void write_backend_response(const BackendResponse& response, std::string& out) {
    json::write_fields(response, out);
}

// An absolute URL is refused so the request cannot leave the configured base. "" becomes "/", and
// "auth/login" becomes "/auth/login".
Result<std::string> check_backend_path(std::string_view path) {
    if (path.starts_with("http://") || path.starts_with("https://")) {
        return fail("Backend request path must be relative.");
    }
    if (path.starts_with('/')) return std::string(path);
    return "/" + std::string(path);
}

Status check_backend_method(std::string_view method) {
    // The standard methods are tokens as well, so one rule covers both kinds; an extension
    // method such as "patch" goes out spelled as given.
    if (!is_http_token(method)) return fail("Invalid backend request method: invalid HTTP method");
    return {};
}

namespace {

json::Value body_of(const HttpResponse& response) {
    // A 204, a missing body and a body that does not parse as JSON all become {}, so callers
    // always get a value.
    if (response.status == 204 || !response.body) return json::Object{};
    auto parsed = json::parse(response.body->bytes());
    if (!parsed) return json::Object{};
    return std::move(*parsed);
}

Result<BackendResponse> relay(const BackendRequest& request, const HttpClientOptions& options) {
    auto client = build_http_client(options);
    if (!client) return fail(client.error());
    auto path = check_backend_path(request.path);
    if (!path) return fail(path.error());
    if (auto method = check_backend_method(request.method); !method) return fail(method.error());

    HttpRequest http;
    http.method = request.method;
    // Trailing slashes come off the base before the path, which always starts with "/". So
    // "…/api///" plus "/sync" gives "…/api/sync".
    http.url = std::string(trim_trailing_slashes(request.api_base_url)) + *path;
    if (request.token) http.headers.push_back({"Authorization", "Bearer " + *request.token});
    if (request.body) {
        http.headers.push_back({"Content-Type", "application/json"});
        // The Content-Type header goes out only together with a body, never alone.
        http.body = json::to_json(*request.body);
    }
    // The client reports body_too_large instead of reading past this many bytes.
    http.max_body_bytes = kBackendAnswerLimit;

    auto response = client->send(http);
    // Any client error, including a header value refused before sending, is wrapped in the
    // unreachable text with the client's own message in parentheses.
    if (!response) return fail(unreachable_backend_text(response.error()));
    if (response->body_too_large) return fail(backend_answer_too_large_text());
    // Any HTTP status, 4xx and 5xx included, is a successful result here; only transport failures
    // fail.
    return BackendResponse{response->status, body_of(*response)};
}

}  // namespace

std::string unreachable_backend_text(std::string_view client_error) {
    return fmt::format(
        "Could not reach RUDI Quote backend at {}. Check internet connection or VPN/firewall. ({})",
        backend_host(), client_error);
}

std::string backend_answer_too_large_text() {
    return fmt::format("Backend answer too large: more than {} MiB",
                       kBackendAnswerLimit / (1024 * 1024));
}

Result<BackendResponse> api_request(const BackendRequest& request,
                                    const HttpClientOptions& options) {
    // A request or an answer too large for the memory left fails this call alone.
    try {
        return relay(request, options);
    } catch (const std::bad_alloc&) {
        // The client error slot carries the out-of-memory text, so the message keeps the usual
        // unreachable form.
        return fail(unreachable_backend_text(out_of_memory_text()));
    }
}

}  // namespace rudi::gateway
