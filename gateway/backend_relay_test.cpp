/*
 * Tests the backend relay's request checks and text helpers with tables of inputs, each paired
 * with the exact output or error text it must give. The path and method checks return a result
 * that holds either the checked value or an error string, and the tests assert both. Response
 * writing and status text are compared as whole strings.
 */
#include "gateway/backend_relay.h"

#include <gtest/gtest.h>

#include "gateway/base_url.h"
#include "gateway/http_status.h"

namespace rudi::gateway {
namespace {

TEST(CheckBackendPath, PutsASlashInFrontOfRelativePaths) {
    // A scheme in upper or mixed case is not taken as absolute here and only gets a leading slash.
    // A path that already starts with "/", "//" included, is left as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"", "/"},
        {"auth/login", "/auth/login"},
        {"/auth/login", "/auth/login"},
        {"HTTPS://example.com/x", "/HTTPS://example.com/x"},
        {"Http://x", "/Http://x"},
        {"../a//b c?d=1#f", "/../a//b c?d=1#f"},
        {"//double", "//double"},
    };
    for (const auto& [path, expected] : cases) {
        auto checked = check_backend_path(path);
        ASSERT_TRUE(checked) << path;
        EXPECT_EQ(*checked, expected);
    }
}

TEST(CheckBackendPath, RefusesAbsoluteUrls) {
    for (const char* path : {"https://evil.example/x", "http://x", "http://"}) {
        auto checked = check_backend_path(path);
        ASSERT_FALSE(checked) << path;
        EXPECT_EQ(checked.error(), "Backend request path must be relative.");
    }
}

TEST(CheckBackendMethod, AcceptsTokensAsGiven) {
    for (const char* method :
         {"GET", "POST", "PUT", "DELETE", "HEAD", "OPTIONS", "CONNECT", "PATCH", "TRACE", "patch",
          "post", "X-Custom!#$%&'*+-.^_`|~", "M1"}) {
        EXPECT_TRUE(check_backend_method(method)) << method;
    }
}

TEST(CheckBackendMethod, RefusesWhatIsNoToken) {
    // Each of these fails for being empty or for holding a space, a separator, a control byte or a
    // non-ASCII byte. The expected text ends with the same wording that check_request gives for a
    // bad method.
    for (const char* method : {"", "GE T", "a/b", "GET\r\n", "P\xC3\xA4", "(x)", "a:b", "\"q\""}) {
        auto checked = check_backend_method(method);
        ASSERT_FALSE(checked) << method;
        EXPECT_EQ(checked.error(), "Invalid backend request method: invalid HTTP method");
    }
}

TEST(TrimTrailingSlashes, RemovesEverySlashAtTheEnd) {
    EXPECT_EQ(trim_trailing_slashes("https://h/api///"), "https://h/api");
    EXPECT_EQ(trim_trailing_slashes("https://h/api"), "https://h/api");
    EXPECT_EQ(trim_trailing_slashes("///"), "");
    EXPECT_EQ(trim_trailing_slashes(""), "");
}

TEST(BackendResponse, WritesStatusThenBody) {
    std::string out;
    write_backend_response({401, json::Object{{"detail", "Bad token"}}}, out);
    EXPECT_EQ(out, R"({"status":401,"body":{"detail":"Bad token"}})");
    out.clear();
    write_backend_response({200, nullptr}, out);
    EXPECT_EQ(out, R"({"status":200,"body":null})");
}

TEST(ReasonPhrase, NamesStandardCodesOnly) {
    EXPECT_EQ(status_text(404), "404 Not Found");
    EXPECT_EQ(status_text(500), "500 Internal Server Error");
    EXPECT_EQ(status_text(413), "413 Content Too Large");
    EXPECT_EQ(status_text(308), "308 Permanent Redirect");
    // 299 and 599 fall inside known status classes but have no standard phrase, so a phrase is
    // given only for exact codes.
    EXPECT_EQ(status_text(299), "299 <unknown status code>");
    EXPECT_EQ(status_text(599), "599 <unknown status code>");
}

}  // namespace
}  // namespace rudi::gateway
