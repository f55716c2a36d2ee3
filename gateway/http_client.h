#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "gateway/client_identity.h"
#include "gateway/response_body.h"

namespace rudi::gateway {

// Where the client finds its certificates. The product leaves both unset; tests point them
// at a test identity and a test CA.
struct HttpClientOptions {
    std::optional<std::filesystem::path> identity_file;  // unset: default_identity_file()
    std::optional<std::filesystem::path> ca_file;        // unset: the system trust store
};

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<HttpHeader> headers;
    std::optional<std::string> body;
    // The most body bytes the caller takes from the answer. A longer body, or an answer that
    // announces one, stops the transfer at once and keeps nothing of it.
    std::uint64_t max_body_bytes = 0;
};

struct HttpResponse {
    std::uint16_t status = 0;
    // The whole body, or the client's own text for a failure while reading it (the total
    // time-out included); a partly read body is never kept.
    Result<ResponseBody> body;
    bool body_too_large = false;  // the body failed for being longer than max_body_bytes
};

// The client's own text for a request that ran out of memory (libcurl's wording).
std::string out_of_memory_text();

// One HTTPS client for one command: user agent "RUDI Quote/<version>", 5 s to connect, 12 s for
// the whole exchange up to the last body byte, HTTP/1.1, at most 10 redirects, proxies from the
// environment only, no compression, server checked against the trust store with its host name.
class HttpClient {
  public:
    // Sends the request and follows redirects. Fails with the client's own text when no
    // final status arrives (bad URL, method or header value, connection, TLS, time-out,
    // too many redirects, a response header too large to take) and when memory runs out, also
    // while the body is read; nothing is sent when the request itself is malformed.
    Result<HttpResponse> send(const HttpRequest& request) const;

  private:
    friend Result<HttpClient> build_http_client(const HttpClientOptions& options);
    HttpClient() = default;

    std::optional<ClientIdentity> identity_;
    std::optional<std::string> ca_file_;
};

// Reads the client certificate anew: a missing or unusable file gives a client without one.
Result<HttpClient> build_http_client(const HttpClientOptions& options = {});

}  // namespace rudi::gateway
