/*
 * Drives api_request end to end against test peer processes on 127.0.0.1. The peers are started
 * once per suite: HTTPS accepting an optional client certificate, HTTPS requiring one, and plain
 * HTTP. Most tests call the peer's echo route and check what it reports seeing: method, target,
 * HTTP version, headers, body and client certificate name. Other routes reply with a chosen status
 * and body, redirect, send large headers or bodies, or announce a length. Proxy variables are
 * cleared before and after every test. A last test signs in against the development backend,
 * started from its script.
 */
#include <curl/curl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "base/json/parse.h"
#include "base/project_identity.h"
#include "gateway/backend_relay.h"
#include "gateway/base_url.h"
#include "gateway/testing/fixtures.h"

namespace rudi::gateway {
namespace {

using testing::PeerProcess;
using testing::PeerTls;

// The relay against real peers on 127.0.0.1: HTTPS with the test CA (client certificates
// optional, or required) and plain HTTP.
class LiveRelay : public ::testing::Test {
  protected:
    // The peers are shared by every test in the suite and released in TearDownTestSuite.
    static void SetUpTestSuite() {
        https_ = new PeerProcess(testing::test_peer_command(PeerTls::client_optional));
        strict_ = new PeerProcess(testing::test_peer_command(PeerTls::client_required));
        plain_ = new PeerProcess(testing::test_peer_command(PeerTls::none));
    }
    static void TearDownTestSuite() {
        delete https_;
        delete strict_;
        delete plain_;
    }
    void SetUp() override {
        // Both spellings are cleared because the client takes a proxy from either case, as the
        // proxy test shows. A proxy left in the environment would divert every request.
        for (const char* name : {"HTTP_PROXY", "http_proxy", "HTTPS_PROXY", "https_proxy",
                                 "ALL_PROXY", "all_proxy", "NO_PROXY", "no_proxy"}) {
            unsetenv(name);
        }
    }
    // Clearing again after each test keeps a variable set inside a test from reaching the next
    // one.
    void TearDown() override { SetUp(); }

    static std::string https_base(const PeerProcess* peer = https_) {
        return "https://127.0.0.1:" + fmt::to_string(peer->port());
    }
    // By default the client trusts the test CA and presents the legacy client identity.
    // std::nullopt gives a path that does not exist, so no certificate is presented.
    static HttpClientOptions trusting(
        std::optional<std::filesystem::path> identity = testing::test_pki().client_p12_legacy) {
        HttpClientOptions options;
        options.ca_file = testing::test_pki().ca_cert;
        options.identity_file =
            identity ? *identity : std::filesystem::path("/nonexistent/none.p12");
        return options;
    }
    static Result<BackendResponse> relay(BackendRequest request,
                                         const HttpClientOptions& options = trusting()) {
        return api_request(request, options);
    }
    // What the echo route saw.
    static json::Value echo(const std::string& method, const std::string& path,
                            std::optional<std::string> token = std::nullopt,
                            std::optional<json::Value> body = std::nullopt,
                            const std::string& base_suffix = "/echo/api") {
        // The echo path sits under base_suffix, so the target the peer reports includes it. On
        // failure the result is null after the expectation records the error.
        auto response = relay({https_base() + base_suffix, method, path, token, body});
        EXPECT_TRUE(response) << (response ? "" : response.error());
        if (!response) return nullptr;
        EXPECT_EQ(response->status, 200);
        return response->body;
    }
    // The name of one [name, value] pair of the echo, in lower case.
    static std::string lower_name(const json::Value& pair) {
        std::string key = pair.as_array()[0].as_string();
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return key;
    }
    // name must be given in lower case, because only the header's name is lowered before
    // comparing. The first matching header wins.
    static std::optional<std::string> header(const json::Value& seen, std::string_view name) {
        for (const auto& pair : seen.find("headers")->as_array()) {
            if (lower_name(pair) == name) return pair.as_array()[1].as_string();
        }
        return std::nullopt;
    }
    // The names of every header the echo route saw, in lower case and sorted.
    static std::vector<std::string> header_names(const json::Value& seen) {
        std::vector<std::string> names;
        for (const auto& pair : seen.find("headers")->as_array()) names.push_back(lower_name(pair));
        std::sort(names.begin(), names.end());
        return names;
    }
    // The fixed part of unreachable_backend_text, ending at the parenthesis that opens the
    // client's error.
    static std::string unreachable_prefix() {
        return "Could not reach RUDI Quote backend at " + backend_host() +
               ". Check internet connection or VPN/firewall. (";
    }

    static inline PeerProcess* https_ = nullptr;
    static inline PeerProcess* strict_ = nullptr;
    static inline PeerProcess* plain_ = nullptr;
};

// The body is serialized compactly with keys in sorted order:
// {"deleted_quotes":[1.5,"x"],"quotes":[]} is 40 bytes, matching content-length. The exact header
// list shows nothing else is added.
TEST_F(LiveRelay, SendsBearerAndCompactJsonOverHttp11WithTheClientCertificate) {
    json::Value body =
        json::Object{{"quotes", json::Array{}}, {"deleted_quotes", json::Array{1.5, "x"}}};
    auto seen = echo("POST", "/sync/quotes", "tok-123", body);
    EXPECT_EQ(seen.find("method")->as_string(), "POST");
    EXPECT_EQ(seen.find("target")->as_string(), "/echo/api/sync/quotes");
    EXPECT_EQ(seen.find("version")->as_string(), "HTTP/1.1");
    EXPECT_EQ(seen.find("body")->as_string(), R"({"deleted_quotes":[1.5,"x"],"quotes":[]})");
    EXPECT_EQ(header(seen, "authorization"), "Bearer tok-123");
    EXPECT_EQ(header(seen, "content-type"), "application/json");
    EXPECT_EQ(header(seen, "user-agent"), "RUDI Quote/" + std::string(kVersionText));
    EXPECT_EQ(header(seen, "accept"), "*/*");
    EXPECT_EQ(header(seen, "content-length"), "40");
    EXPECT_EQ(header_names(seen),
              (std::vector<std::string>{"accept", "authorization", "content-length", "content-type",
                                        "host", "user-agent"}));
    EXPECT_EQ(seen.find("client_cert")->as_string(), "rudi-test-client");
}

TEST_F(LiveRelay, LargeBodyGoesOutWithoutExpect) {
    // A 2 MiB JSON string serializes with its two quotes, hence size + 2. No Expect header means
    // the body is sent without waiting for 100 Continue.
    json::Value body = std::string(2 * 1024 * 1024, 'a');
    auto seen = echo("PUT", "/big", std::nullopt, body);
    EXPECT_EQ(header(seen, "expect"), std::nullopt);
    EXPECT_EQ(seen.find("body")->as_string().size(), 2 * 1024 * 1024 + 2);
}

TEST_F(LiveRelay, NoTokenAndNoBodySendNeitherHeader) {
    auto seen = echo("POST", "/auth/logout");
    EXPECT_EQ(header(seen, "authorization"), std::nullopt);
    EXPECT_EQ(header(seen, "content-type"), std::nullopt);
    EXPECT_EQ(header_names(seen), (std::vector<std::string>{"accept", "host", "user-agent"}));
    EXPECT_EQ(seen.find("body")->as_string(), "");
    // An empty token still adds the header, as "Bearer " followed by nothing.
    EXPECT_EQ(header(echo("POST", "/auth/logout", ""), "authorization"), "Bearer ");
}

TEST_F(LiveRelay, JoinsBaseUrlAndPath) {
    // "" becomes "/" and a missing slash is added. The query string passes through unchanged. An
    // upper-case scheme is not refused, since the check matches only lower case, so it becomes
    // part of the path.
    const std::pair<const char*, const char*> cases[] = {
        {"", "/echo/api/"},
        {"auth/login", "/echo/api/auth/login"},
        {"/auth/login", "/echo/api/auth/login"},
        {"/a?x=1&y=two", "/echo/api/a?x=1&y=two"},
        {"HTTPS://elsewhere/x", "/echo/api/HTTPS://elsewhere/x"},
    };
    for (const auto& [path, target] : cases) {
        EXPECT_EQ(echo("GET", path).find("target")->as_string(), target) << path;
    }
    // The three trailing slashes of the base are trimmed, leaving a single slash before the path.
    EXPECT_EQ(echo("GET", "/sync/quotes", std::nullopt, std::nullopt, "/echo/api///")
                  .find("target")
                  ->as_string(),
              "/echo/api/sync/quotes");
}

TEST_F(LiveRelay, SendsStandardAndExtensionMethodsAsGiven) {
    // Extension methods and lower-case spellings reach the server unchanged; "patch" is not turned
    // into "PATCH".
    for (const char* method : {"PATCH", "patch", "DELETE", "OPTIONS", "X-Sync"}) {
        EXPECT_EQ(echo(method, "/m").find("method")->as_string(), method);
    }
}

TEST_F(LiveRelay, RefusesMethodsAndPathsBeforeSending) {
    // The space makes "GE T" not an HTTP token. Both refusals come from the checks, not from the
    // client.
    auto method = relay({https_base(), "GE T", "/x", std::nullopt, std::nullopt});
    EXPECT_EQ(method.error(), "Invalid backend request method: invalid HTTP method");
    auto path = relay({https_base(), "GET", "https://evil.example/x", std::nullopt, std::nullopt});
    EXPECT_EQ(path.error(), "Backend request path must be relative.");
}

TEST_F(LiveRelay, AnswersEveryStatusAsData) {
    struct Case {
        int status;
        std::string body;
        json::Value expected;
    };
    // Each case has the reply route answer with the given status and base64url-encoded body. Error
    // statuses are data. The body is {} for 204, for an empty body, for non-JSON and for JSON
    // followed by trailing text. JSON null, arrays and strings come through as they are, with
    // surrounding whitespace allowed.
    const Case cases[] = {
        {204, "ignored", json::Object{}},
        {200, "", json::Object{}},
        {500, "<html><body>Internal error</body></html>", json::Object{}},
        {200, "null", nullptr},
        {200, " [1,\"a\"] \n", json::Array{1, "a"}},
        {200, "\"text\"", "text"},
        {200, "{\"a\":1} trailing", json::Object{}},
        {401, R"({"detail":"Invalid token"})", json::Object{{"detail", "Invalid token"}}},
        {404, "Not here", json::Object{}},
        {304, "", json::Object{}},
    };
    for (const auto& c : cases) {
        std::string path = "/reply/" + fmt::to_string(c.status) + "/" + testing::base64url(c.body);
        auto response = relay({https_base(), "GET", path, std::nullopt, std::nullopt});
        ASSERT_TRUE(response) << response.error();
        EXPECT_EQ(response->status, c.status);
        EXPECT_EQ(response->body, c.expected) << c.body;
    }
}

TEST_F(LiveRelay, FollowsRedirectsWithStandardMethodRules) {
    struct Case {
        const char* method;
        int code;
        const char* method_after;
        bool body_kept;
    };
    // 307 and 308 keep method and body. 303 turns any method into GET without a body. 301 and 302
    // turn POST into GET but keep PUT with its body. The bearer survives because each redirect
    // stays on the same origin.
    const Case cases[] = {
        {"POST", 307, "POST", true},  {"PUT", 308, "PUT", true},   {"POST", 303, "GET", false},
        {"PATCH", 303, "GET", false}, {"POST", 302, "GET", false}, {"POST", 301, "GET", false},
        {"PUT", 301, "PUT", true},
    };
    for (const auto& c : cases) {
        std::string path = "/redirect/1/" + fmt::to_string(c.code) + "/echo/after";
        auto response = relay({https_base(), c.method, path, "t", json::Object{{"k", 1}}});
        ASSERT_TRUE(response) << response.error();
        ASSERT_EQ(response->status, 200);
        const auto& seen = response->body;
        EXPECT_EQ(seen.find("method")->as_string(), c.method_after) << c.method << " " << c.code;
        EXPECT_EQ(seen.find("target")->as_string(), "/echo/after");
        EXPECT_EQ(seen.find("body")->as_string(), c.body_kept ? R"({"k":1})" : "");
        EXPECT_EQ(header(seen, "content-type").has_value(), c.body_kept);
        EXPECT_EQ(header(seen, "authorization"), "Bearer t");
    }
}

TEST_F(LiveRelay, FollowsTenRedirectsButNotEleven) {
    // Ten hops succeed and the eleventh is refused. The expected error is the client's failure
    // text for a URL on the plain peer, inside the unreachable wrapper.
    auto ten = relay({https_base(), "GET", "/redirect/10/302/echo", std::nullopt, std::nullopt});
    ASSERT_TRUE(ten) << ten.error();
    EXPECT_EQ(ten->status, 200);
    auto eleven = relay({https_base(), "GET", "/redirect/11/302/echo", std::nullopt, std::nullopt});
    ASSERT_FALSE(eleven);
    EXPECT_EQ(eleven.error(),
              unreachable_prefix() +
                  testing::curl_failure_text("http://127.0.0.1:" + fmt::to_string(plain_->port()) +
                                             "/redirect/11/302/echo") +
                  ")");
}

TEST_F(LiveRelay, RedirectToAnotherOriginDropsTheToken) {
    // The target is the plain HTTP peer, another scheme and port. There the bearer is dropped and
    // no certificate is presented, but the user agent is still sent.
    std::string elsewhere = "http://127.0.0.1:" + fmt::to_string(plain_->port()) + "/echo";
    auto response = relay({https_base(), "GET", "/redirect-to/" + testing::base64url(elsewhere),
                           "secret", std::nullopt});
    ASSERT_TRUE(response) << response.error();
    EXPECT_EQ(response->body.find("client_cert")->is_null(), true);
    EXPECT_EQ(header(response->body, "authorization"), std::nullopt);
    EXPECT_EQ(header(response->body, "user-agent"), "RUDI Quote/" + std::string(kVersionText));
}

TEST_F(LiveRelay, TransportFailuresNameTheBackendHost) {
    // Nothing listens on refused_port, so the connect fails. The error carries libcurl's
    // couldn't-connect text inside the closing parenthesis.
    auto refused = relay({"http://127.0.0.1:" + fmt::to_string(testing::refused_port()) + "/api",
                          "GET", "/x", std::nullopt, std::nullopt});
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().starts_with(unreachable_prefix())) << refused.error();
    EXPECT_NE(refused.error().find(curl_easy_strerror(CURLE_COULDNT_CONNECT)), std::string::npos)
        << refused.error();
    EXPECT_TRUE(refused.error().ends_with(")"));

    // An empty base, one without a scheme, an unsupported scheme and an unclosed IPv6 bracket all
    // fail with the same unreachable prefix.
    for (const char* base : {"", "foo", "ftp://127.0.0.1/api", "http://[::1/api"}) {
        auto bad = relay({base, "GET", "/x", std::nullopt, std::nullopt});
        ASSERT_FALSE(bad) << base;
        EXPECT_TRUE(bad.error().starts_with(unreachable_prefix())) << bad.error();
    }
}

// libcurl takes response header lines below 100 KiB and headers below 300 KiB in all; beyond
// either the relay says the headers are too large (libcurl itself calls a long line "Out of
// memory", which it is not).
TEST_F(LiveRelay, ResponseHeadersBeyondTheClientsLimitsAreTooLarge) {
    struct Case {
        int count;
        int size;
        bool taken;
    };
    // One 64 KiB line is taken. A 1 MiB line and one of CURL_MAX_HTTP_HEADER bytes exceed the line
    // limit. 400 lines of 1 KiB are 400 KiB in all, over the 300 KiB total.
    const Case cases[] = {
        {1, 64 * 1024, true},
        {1, 1024 * 1024, false},
        {1, CURL_MAX_HTTP_HEADER, false},
        {400, 1024, false},
    };
    for (const auto& c : cases) {
        std::string path = fmt::format("/headers/{}/{}", c.count, c.size);
        auto response = relay({https_base(), "GET", path, std::nullopt, std::nullopt});
        if (c.taken) {
            ASSERT_TRUE(response) << path << ": " << response.error();
            EXPECT_EQ(response->status, 200);
            continue;
        }
        ASSERT_FALSE(response) << path;
        EXPECT_TRUE(
            response.error().starts_with(unreachable_prefix() + "Too large response header"))
            << response.error();
        // The relay's own too-large text must replace libcurl's out-of-memory wording.
        EXPECT_EQ(response.error().find(out_of_memory_text()), std::string::npos)
            << response.error();
    }
}

// The body arrives in small pieces, into one block made at once for a length told in advance
// or grown for one sent in chunks; it comes out whole.
TEST_F(LiveRelay, ReadsALargeBodyWhole) {
    // The route sends a JSON string kSize bytes long including its two quotes, so the parsed value
    // holds kSize − 2 letters. The "" form announces its length, while "/chunked" sends the body
    // in chunks.
    constexpr std::size_t kSize = 8 * 1024 * 1024 + 3;
    for (const char* form : {"", "/chunked"}) {
        auto response = relay({https_base(), "GET", fmt::format("/json-text/{}{}", kSize, form),
                               std::nullopt, std::nullopt});
        ASSERT_TRUE(response) << form << ": " << response.error();
        ASSERT_TRUE(response->body.is_string()) << form;
        EXPECT_EQ(response->body.as_string(), std::string(kSize - 2, 'a')) << form;
    }
}

// An answer that announces more than the relay reads fails before any of its body is read.
TEST_F(LiveRelay, AnAnswerBeyondTheLimitFailsNamingIt) {
    EXPECT_EQ(backend_answer_too_large_text(), "Backend answer too large: more than 256 MiB");
    // Both the limit plus one and 2^62 fail on the announced length alone. The second shows a huge
    // announcement is refused rather than allocated.
    for (std::uint64_t size : {kBackendAnswerLimit + 1, std::uint64_t{1} << 62}) {
        auto response = relay(
            {https_base(), "GET", fmt::format("/announce/{}", size), std::nullopt, std::nullopt});
        ASSERT_FALSE(response) << size;
        EXPECT_EQ(response.error(), backend_answer_too_large_text()) << size;
    }
    // One that announces what it may send but never sends it is an answer without a body.
    auto within = relay({https_base(), "GET", fmt::format("/announce/{}", kBackendAnswerLimit),
                         std::nullopt, std::nullopt});
    ASSERT_TRUE(within) << within.error();
    EXPECT_EQ(within->status, 200);
    // The announced length equals the limit, so it is allowed. No bytes arrive, and the empty body
    // becomes {}.
    EXPECT_EQ(within->body, json::Value(json::Object{}));
}

TEST_F(LiveRelay, TokenWithLineBreakIsRefusedBeforeAnythingIsSent) {
    // The listener only records whether anything connected, so the final check proves nothing was
    // sent.
    testing::SilentListener listener;
    std::string base = "http://127.0.0.1:" + fmt::to_string(listener.port());
    // CR LF, a bare LF, NUL and DEL each make the bearer value invalid. The client refuses it
    // before connecting.
    const std::string tokens[] = {"a\r\nX-Injected: 1", "a\nb", std::string("a\0b", 3), "a\x7f"};
    for (const auto& token : tokens) {
        auto response = relay({base, "GET", "/x", token, std::nullopt});
        ASSERT_FALSE(response);
        EXPECT_EQ(response.error(), unreachable_prefix() + "invalid HTTP header value)");
    }
    // A line break in the path fails URL parsing rather than header checking, hence the different
    // text.
    auto path = relay({base, "GET", "/a\r\nX-Injected: 1", std::nullopt, std::nullopt});
    ASSERT_FALSE(path);
    EXPECT_TRUE(path.error().starts_with(unreachable_prefix() + "URL rejected")) << path.error();
    EXPECT_FALSE(listener.was_contacted());
}

TEST_F(LiveRelay, ChecksTheServerCertificate) {
    // Without ca_file the system store is used. It does not know the test CA, so verification
    // fails.
    HttpClientOptions system_store;
    system_store.identity_file = testing::test_pki().client_p12_legacy;
    auto unknown = relay({https_base(), "GET", "/echo", std::nullopt, std::nullopt}, system_store);
    ASSERT_FALSE(unknown);
    EXPECT_TRUE(unknown.error().starts_with(unreachable_prefix())) << unknown.error();

    HttpClientOptions other_ca = trusting();
    other_ca.ca_file = testing::test_pki().other_ca_cert;
    EXPECT_FALSE(relay({https_base(), "GET", "/echo", std::nullopt, std::nullopt}, other_ca));

    // The certificate names 127.0.0.1 and localhost; another name for the same address fails.
    auto wrong_name = relay({"https://127.0.0.2:" + fmt::to_string(https_->port()), "GET", "/echo",
                             std::nullopt, std::nullopt});
    EXPECT_FALSE(wrong_name);
    auto by_name = relay({"https://localhost:" + fmt::to_string(https_->port()), "GET", "/echo",
                          std::nullopt, std::nullopt});
    EXPECT_TRUE(by_name) << by_name.error();
}

TEST_F(LiveRelay, ClientCertificateIsOptionalAndReadAtEveryCall) {
    const auto& pki = testing::test_pki();
    // Both PKCS#12 forms are accepted, and the peer sees the client's certificate name.
    for (const auto& file : {pki.client_p12_legacy, pki.client_p12_modern}) {
        auto seen =
            relay({https_base(), "GET", "/echo", std::nullopt, std::nullopt}, trusting(file));
        ASSERT_TRUE(seen) << seen.error();
        EXPECT_EQ(seen->body.find("client_cert")->as_string(), "rudi-test-client");
    }
    testing::TempFolder folder;
    auto garbage = folder.path() / "rudi-quote-client.p12";
    std::ofstream(garbage) << "not a certificate";
    // A missing file, text that is not a certificate, a wrong password, a PEM certificate and a
    // folder all let the call go ahead without a certificate instead of failing.
    for (const auto& file : {std::filesystem::path("/nonexistent/x.p12"), garbage,
                             pki.client_p12_wrong_password, pki.ca_cert, folder.path()}) {
        auto seen =
            relay({https_base(), "GET", "/echo", std::nullopt, std::nullopt}, trusting(file));
        ASSERT_TRUE(seen) << file << ": " << seen.error();
        EXPECT_TRUE(seen->body.find("client_cert")->is_null()) << file;
    }
    // A file put in place between two calls is used by the second.
    auto later = folder.path() / "later.p12";
    EXPECT_TRUE(relay({https_base(), "GET", "/echo", std::nullopt, std::nullopt}, trusting(later))
                    ->body.find("client_cert")
                    ->is_null());
    // The identity file is read again on the next call, so the copy is presented there.
    std::filesystem::copy_file(pki.client_p12_legacy, later);
    EXPECT_EQ(relay({https_base(), "GET", "/echo", std::nullopt, std::nullopt}, trusting(later))
                  ->body.find("client_cert")
                  ->as_string(),
              "rudi-test-client");
}

TEST_F(LiveRelay, ServerThatRequiresACertificate) {
    // The strict peer accepts the default identity. Without a certificate the handshake fails, and
    // that failure is reported as unreachable.
    auto with = relay({https_base(strict_), "GET", "/echo", std::nullopt, std::nullopt});
    ASSERT_TRUE(with) << with.error();
    EXPECT_EQ(with->body.find("client_cert")->as_string(), "rudi-test-client");
    auto without = relay({https_base(strict_), "GET", "/echo", std::nullopt, std::nullopt},
                         trusting(std::nullopt));
    ASSERT_FALSE(without);
    EXPECT_TRUE(without.error().starts_with(unreachable_prefix())) << without.error();
}

TEST_F(LiveRelay, ProxyComesFromEitherCaseOfTheVariables) {
    std::string proxy = "http://127.0.0.1:" + fmt::to_string(plain_->port());
    // The plain peer acts as the proxy. The absolute-form target it echoes shows the request went
    // through it; backend.invalid is never resolved.
    setenv("HTTP_PROXY", proxy.c_str(), 1);
    auto through =
        relay({"http://backend.invalid/api", "GET", "/echo", std::nullopt, std::nullopt});
    ASSERT_TRUE(through) << through.error();
    EXPECT_EQ(through->body.find("target")->as_string(), "http://backend.invalid/api/echo");

    // The lower-case no_proxy excludes the host, so the request goes direct and fails because the
    // host cannot be resolved.
    setenv("no_proxy", "backend.invalid", 1);
    EXPECT_FALSE(relay({"http://backend.invalid/api", "GET", "/echo", std::nullopt, std::nullopt}));
    unsetenv("no_proxy");
    unsetenv("HTTP_PROXY");
    // The lower-case http_proxy alone works as well.
    setenv("http_proxy", proxy.c_str(), 1);
    EXPECT_TRUE(relay({"http://backend.invalid/api", "GET", "/echo", std::nullopt, std::nullopt}));
}

}  // namespace
}  // namespace rudi::gateway

namespace rudi::gateway {
namespace {

// The relay against the development backend over HTTPS, with client certificates required.
TEST(LiveDevelopmentBackend, SignsInThroughTheRelay) {
    const auto& pki = testing::test_pki();
    testing::TempFolder state;
    const std::string backend_dir = RUDI_GATEWAY_SOURCE_DIR "/../tests/backend";
    // Port 0 lets the backend choose a free port, which the peer process reports. The seed file
    // supplies the account, and the state folder is removed afterwards.
    testing::PeerProcess backend({RUDI_TEST_PYTHON, backend_dir + "/server.py", "--state-dir",
                                  state.path().string(), "--port", "0", "--seed",
                                  backend_dir + "/seed.json", "--tls-cert",
                                  pki.server_cert.string(), "--tls-key", pki.server_key.string(),
                                  "--client-ca", pki.ca_cert.string(), "--require-client-cert"});
    HttpClientOptions options;
    options.ca_file = pki.ca_cert;
    options.identity_file = pki.client_p12_legacy;
    // The base ends in "/", and paths are given both with and without a leading slash. Both join
    // with one slash after trimming.
    std::string base = fmt::format("https://localhost:{}/api/", backend.port());

    json::Value login = json::Object{
        {"username", "admin"},
        {"password", "Admin-Temp-2026"},
        {"device", json::Object{{"device_label", "gateway test"}, {"app_version", "0.1.14"}}}};
    auto session = api_request({base, "POST", "auth/login", std::nullopt, login}, options);
    ASSERT_TRUE(session) << session.error();
    ASSERT_EQ(session->status, 200);
    const json::Value* user = session->body.find("user");
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(*user->find("must_change_password"), json::Value(true));
    std::string token = session->body.find("access_token")->as_string();

    json::Value sync = json::Object{{"quotes", json::Array{}}, {"deleted_quotes", json::Array{}}};
    // The token from the login is accepted, but the account must change its password first, so
    // sync answers 403 with its detail as data.
    auto refused = api_request({base, "POST", "/sync/quotes", token, sync}, options);
    ASSERT_TRUE(refused) << refused.error();
    EXPECT_EQ(refused->status, 403);
    EXPECT_EQ(refused->body, json::Value(json::Object{{"detail", "Password change required"}}));

    auto update = api_request(
        {base, "GET", "updates/windows/latest?current_version=0.1.14", std::nullopt, std::nullopt},
        options);
    ASSERT_TRUE(update) << update.error();
    // No update is offered, so 204 comes back with an empty object body.
    EXPECT_EQ(update->status, 204);

    // The backend requires a certificate. A missing identity file makes the handshake fail, so the
    // call fails instead of returning a status.
    options.identity_file = "/nonexistent/none.p12";
    EXPECT_FALSE(api_request({base, "POST", "auth/login", std::nullopt, login}, options));
}

}  // namespace
}  // namespace rudi::gateway
