#include "gateway/http_client.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/provider.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <mutex>

#include "base/project_identity.h"
#include "base/unique_c_ptr.h"
#include "gateway/http_syntax.h"
#include "gateway/proxy_environment.h"

namespace rudi::gateway {
namespace {

using Clock = std::chrono::steady_clock;

const std::string kUserAgent = "RUDI Quote/" + std::string(kVersionText);
constexpr std::chrono::milliseconds kTotalTimeout{12000};
constexpr std::chrono::milliseconds kConnectTimeout{5000};
constexpr int kMaxRedirects = 10;

using Easy = UniqueCPtr<CURL, curl_easy_cleanup>;
using Url = UniqueCPtr<CURLU, curl_url_cleanup>;
using HeaderList = UniqueCPtr<curl_slist, curl_slist_free_all>;

// Library set-up that must happen once per process before any request.
Status initialise_libraries() {
    static std::once_flag once;
    static CURLcode result = CURLE_OK;
    std::call_once(once, [] {
        // No clean-up at exit: the process ends while transfers of a closed window may still
        // run on their workers, and tearing OpenSSL down under them could crash the exit.
        OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
        // Many PKCS#12 exports use ciphers that only the legacy provider offers; loading
        // a provider by name stops the default one from loading by itself, so load both.
        OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER_load(nullptr, "default");
        result = curl_global_init(CURL_GLOBAL_DEFAULT);
    });
    if (result != CURLE_OK) return fail(curl_easy_strerror(result));
    return {};
}

std::string url_part(CURLU* url, CURLUPart part, unsigned flags = 0) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK) return {};
    std::string value(text);
    curl_free(text);
    return value;
}

// Parses the URL as the request will use it; spaces and non-ASCII bytes are escaped.
Result<Url> parse_url(const std::string& text) {
    Url url(curl_url());
    if (!url) return fail(curl_easy_strerror(CURLE_OUT_OF_MEMORY));
    CURLUcode rc =
        curl_url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_ALLOW_SPACE | CURLU_URLENCODE);
    if (rc != CURLUE_OK) return fail(std::string("URL rejected: ") + curl_url_strerror(rc));
    return url;
}

std::string origin_of(const std::string& text) {
    auto url = parse_url(text);
    if (!url) return {};
    return url_part(url->get(), CURLUPART_SCHEME) + "://" + url_part(url->get(), CURLUPART_HOST) +
           ":" + url_part(url->get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Header names compare without regard to ASCII case (the process locale plays no part).
bool same_name(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

bool has_header(const std::vector<HttpHeader>& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const HttpHeader& h) { return same_name(h.name, name); });
}

void drop_header(std::vector<HttpHeader>& headers, std::string_view name) {
    std::erase_if(headers, [&](const HttpHeader& h) { return same_name(h.name, name); });
}

Status check_request(const HttpRequest& request) {
    if (!is_http_token(request.method)) return fail("invalid HTTP method");
    for (const auto& header : request.headers) {
        if (!is_http_token(header.name)) return fail("invalid HTTP header name");
        if (!is_http_header_value(header.value)) return fail("invalid HTTP header value");
    }
    return {};
}

// What one exchange with one server gave.
struct Exchange {
    long status = 0;
    bool headers_complete = false;  // the final (non-1xx) status line and headers arrived
    bool out_of_memory = false;     // the body outgrew the memory to be had
    bool too_large = false;         // the body is, or is announced as, beyond the caller's limit
    bool body_expected = true;      // false for a HEAD request, whose answer has no body
    ResponseBody body;
    Result<void> outcome;  // the transfer's own failure, if any
    std::optional<std::string> redirect_url;
    CURL* easy = nullptr;
};

// libcurl's callbacks run inside its C frames, so they throw nothing: a failure becomes a
// short count, which stops the transfer, and the exchange says why.

// Whether the transfer goes on after the body took in (or made room for) some bytes.
bool keeps_going(Exchange& exchange, ResponseBody::Added added) {
    exchange.too_large = added == ResponseBody::Added::beyond_limit;
    exchange.out_of_memory = added == ResponseBody::Added::out_of_memory;
    return added == ResponseBody::Added::all;
}

// A body whose length the headers announce gets its block at once, or is refused before any of
// it is read when that length is beyond the limit or the memory to be had.
bool takes_announced_body(Exchange& exchange, long code) {
    if (!exchange.body_expected || code == 204 || code == 304) return true;
    curl_off_t length = -1;
    curl_easy_getinfo(exchange.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length <= 0) return true;
    if (static_cast<std::uint64_t>(length) > exchange.body.limit())
        return keeps_going(exchange, ResponseBody::Added::beyond_limit);
    return keeps_going(exchange, exchange.body.reserve(static_cast<std::size_t>(length)));
}

size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto* exchange = static_cast<Exchange*>(user);
    std::string_view line(data, size * count);
    if (line == "\r\n" || line == "\n") {
        long code = 0;
        curl_easy_getinfo(exchange->easy, CURLINFO_RESPONSE_CODE, &code);
        if (code >= 200) {
            exchange->headers_complete = true;
            if (!takes_announced_body(*exchange, code)) return 0;
        }
    }
    return size * count;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* exchange = static_cast<Exchange*>(user);
    if (!keeps_going(*exchange, exchange->body.append(std::string_view(data, size * count))))
        return 0;
    return size * count;
}

// libcurl refuses a response header line of CURL_MAX_HTTP_HEADER bytes or more without a text
// of its own, under a code that says "Out of memory" before version 8.6.
bool header_line_too_long(CURLcode code, const char* error_text, const Exchange& exchange) {
    if (exchange.headers_complete || exchange.out_of_memory || error_text[0] != '\0') return false;
#if LIBCURL_VERSION_NUM >= 0x080600
    return code == CURLE_TOO_LARGE;
#else
    return code == CURLE_OUT_OF_MEMORY;
#endif
}

std::string transfer_failure_text(CURLcode code, const char* error_text, const Exchange& exchange) {
    if (exchange.out_of_memory) return out_of_memory_text();
    if (exchange.too_large) {
        return fmt::format("Response body larger than {} bytes", exchange.body.limit());
    }
    if (header_line_too_long(code, error_text, exchange)) {
        return fmt::format("Too large response header: a line of {} bytes or more",
                           CURL_MAX_HTTP_HEADER);
    }
    return error_text[0] != '\0' ? std::string(error_text) : std::string(curl_easy_strerror(code));
}

bool is_redirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The request that a redirect asks for, by the rules that browsers and standard clients keep:
// 303 turns every method but HEAD into a GET without body, 301 and 302 do so for POST only,
// 307 and 308 repeat the request as it was. Credentials stay with their origin.
HttpRequest redirected(const HttpRequest& previous, long status, const std::string& location) {
    HttpRequest next = previous;
    next.url = location;
    bool to_get = (status == 303 && previous.method != "HEAD") ||
                  ((status == 301 || status == 302) && previous.method == "POST");
    if (to_get) {
        next.method = "GET";
        next.body.reset();
        drop_header(next.headers, "Content-Type");
    }
    if (origin_of(previous.url) != origin_of(location)) drop_header(next.headers, "Authorization");
    return next;
}

}  // namespace

std::string out_of_memory_text() { return curl_easy_strerror(CURLE_OUT_OF_MEMORY); }

Result<HttpClient> build_http_client(const HttpClientOptions& options) {
    if (auto ready = initialise_libraries(); !ready) return fail(ready.error());
    HttpClient client;
    auto file = options.identity_file ? options.identity_file : default_identity_file();
    if (file) client.identity_ = load_client_identity(*file, client_certificate_password());
    if (options.ca_file) client.ca_file_ = options.ca_file->string();
    return client;
}

namespace {

struct Settings {
    const std::optional<ClientIdentity>& identity;
    const std::optional<std::string>& ca_file;
};

Result<Exchange> exchange_once(const HttpRequest& request, const Settings& settings,
                               Clock::time_point deadline) {
    if (auto checked = check_request(request); !checked) return fail(checked.error());
    auto url = parse_url(request.url);
    if (!url) return fail(url.error());

    auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (remaining.count() <= 0) {
        return fail(
            fmt::format("Operation timed out after {} milliseconds", kTotalTimeout.count()));
    }

    Easy easy(curl_easy_init());
    if (!easy) return fail(curl_easy_strerror(CURLE_FAILED_INIT));
    CURL* h = easy.get();
    Exchange exchange;
    exchange.easy = h;
    exchange.body_expected = request.method != "HEAD";
    exchange.body = ResponseBody(static_cast<std::size_t>(
        std::min<std::uint64_t>(request.max_body_bytes, std::numeric_limits<std::size_t>::max())));
    char error_text[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(h, CURLOPT_CURLU, url->get());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error_text);
    curl_easy_setopt(h, CURLOPT_USERAGENT, kUserAgent.c_str());
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(remaining.count()));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::min(remaining, kConnectTimeout).count()));
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (settings.ca_file) curl_easy_setopt(h, CURLOPT_CAINFO, settings.ca_file->c_str());
    if (settings.identity) {
        curl_blob blob{const_cast<char*>(settings.identity->p12.data()),
                       settings.identity->p12.size(), CURL_BLOB_NOCOPY};
        curl_easy_setopt(h, CURLOPT_SSLCERT_BLOB, &blob);
        curl_easy_setopt(h, CURLOPT_SSLCERTTYPE, "P12");
        curl_easy_setopt(h, CURLOPT_KEYPASSWD, settings.identity->password.c_str());
    }

    // libcurl would read only the lower-case http_proxy; resolve the proxy here instead.
    auto proxy = proxy_from_environment(url_part(url->get(), CURLUPART_SCHEME));
    curl_easy_setopt(h, CURLOPT_PROXY, proxy.proxy.c_str());
    curl_easy_setopt(h, CURLOPT_NOPROXY, proxy.no_proxy.c_str());
    curl_easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);

    std::vector<std::string> lines;
    for (const auto& header : request.headers) lines.push_back(header.name + ": " + header.value);
    // libcurl would add a form Content-Type to any body and "Expect: 100-continue" to a large one.
    if (!has_header(request.headers, "Content-Type")) lines.emplace_back("Content-Type:");
    lines.emplace_back("Expect:");
    HeaderList headers;
    for (const auto& line : lines) {
        // Appending to a list gives back its unchanged head; only the first append starts one.
        curl_slist* head = curl_slist_append(headers.get(), line.c_str());
        if (head == nullptr) return fail(curl_easy_strerror(CURLE_OUT_OF_MEMORY));
        if (!headers) headers.reset(head);
    }
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());

    if (request.method == "HEAD") {
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    } else if (request.body) {
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body->data());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body->size()));
        if (request.method != "POST")
            curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    } else {
        // A request without a body carries no Content-Length, a POST included.
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
        if (request.method != "GET")
            curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &exchange);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &exchange);

    CURLcode code = curl_easy_perform(h);
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &exchange.status);
    char* location = nullptr;
    if (curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location != nullptr) {
        exchange.redirect_url = location;
    }
    if (code != CURLE_OK) {
        exchange.body.clear();
        exchange.outcome = fail(transfer_failure_text(code, error_text, exchange));
        // A body that memory could not hold is no answer at all, not an unreadable one.
        if (!exchange.headers_complete || exchange.out_of_memory)
            return fail(exchange.outcome.error());
    }
    exchange.easy = nullptr;
    return exchange;
}

}  // namespace

Result<HttpResponse> HttpClient::send(const HttpRequest& request) const {
    const auto deadline = Clock::now() + kTotalTimeout;
    const Settings settings{identity_, ca_file_};
    HttpRequest current = request;
    for (int redirects = 0;; ++redirects) {
        auto exchange = exchange_once(current, settings, deadline);
        if (!exchange) return fail(exchange.error());
        if (is_redirect(exchange->status) && exchange->redirect_url) {
            if (redirects == kMaxRedirects) {
                return fail(fmt::format("Maximum ({}) redirects followed", kMaxRedirects));
            }
            current = redirected(current, exchange->status, *exchange->redirect_url);
            continue;
        }
        HttpResponse response;
        response.status = static_cast<std::uint16_t>(exchange->status);
        response.body_too_large = exchange->too_large;
        if (exchange->outcome) {
            response.body = std::move(exchange->body);
        } else {
            response.body = fail(exchange->outcome.error());
        }
        return response;
    }
}

}  // namespace rudi::gateway
