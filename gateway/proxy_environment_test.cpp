/*
 * Tests the proxy lookup against the real process environment, setting and unsetting variables
 * with setenv and unsetenv inside each test.
 */
#include "gateway/proxy_environment.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace rudi::gateway {
namespace {

class ProxyEnvironment : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every variable the lookup reads is cleared, so proxies set on the machine running the
        // tests cannot change the results.
        for (const char* name : kNames) unsetenv(name);
    }
    // The environment is shared by the whole process, so clearing it again after each test keeps
    // one test's variables from reaching the next.
    void TearDown() override { SetUp(); }

    static constexpr const char* kNames[] = {"HTTP_PROXY",  "http_proxy", "HTTPS_PROXY",
                                             "https_proxy", "ALL_PROXY",  "all_proxy",
                                             "NO_PROXY",    "no_proxy"};
};

TEST_F(ProxyEnvironment, NoVariablesMeansDirect) {
    auto setting = proxy_from_environment("https");
    EXPECT_EQ(setting.proxy, "");
    EXPECT_EQ(setting.no_proxy, "");
}

TEST_F(ProxyEnvironment, AcceptsBothCasesUpperFirst) {
    setenv("HTTP_PROXY", "http://upper:1", 1);
    EXPECT_EQ(proxy_from_environment("http").proxy, "http://upper:1");
    setenv("http_proxy", "http://lower:1", 1);
    // With both names set, the upper-case value still wins; removing it lets the lower-case value
    // through.
    EXPECT_EQ(proxy_from_environment("http").proxy, "http://upper:1");
    unsetenv("HTTP_PROXY");
    EXPECT_EQ(proxy_from_environment("http").proxy, "http://lower:1");
    setenv("https_proxy", "http://secure:1", 1);
    EXPECT_EQ(proxy_from_environment("https").proxy, "http://secure:1");
}

TEST_F(ProxyEnvironment, SchemeVariableWinsOverAllProxy) {
    setenv("all_proxy", "socks5://all:1", 1);
    EXPECT_EQ(proxy_from_environment("https").proxy, "socks5://all:1");
    setenv("HTTPS_PROXY", "http://secure:1", 1);
    EXPECT_EQ(proxy_from_environment("https").proxy, "http://secure:1");
    // HTTPS_PROXY applies only to https, so an http lookup still falls back to all_proxy.
    EXPECT_EQ(proxy_from_environment("http").proxy, "socks5://all:1");
}

TEST_F(ProxyEnvironment, EmptyValueCountsAsUnsetAndNoProxyIsPassedOn) {
    // An empty HTTPS_PROXY counts as unset, so the lower-case https_proxy is used instead.
    setenv("HTTPS_PROXY", "", 1);
    setenv("https_proxy", "http://lower:1", 1);
    setenv("no_proxy", "localhost,.internal", 1);
    auto setting = proxy_from_environment("https");
    EXPECT_EQ(setting.proxy, "http://lower:1");
    EXPECT_EQ(setting.no_proxy, "localhost,.internal");
}

}  // namespace
}  // namespace rudi::gateway
