#include <fmt/format.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <future>

#include "gateway/backend_relay.h"
#include "gateway/testing/fixtures.h"
#include "gateway/update_check.h"
#include "gateway/update_install.h"

namespace rudi::gateway {
namespace {

// The 12-second total time-out, once for every way it can strike, all at the same time: a
// server that accepts and says nothing, and one that sends its status and then stalls in the
// body.
TEST(LiveTimeout, EveryExchangeEndsAfterTheTotalTimeOut) {
    testing::TempFolder tmp;
    setenv("TMPDIR", tmp.path().c_str(), 1);
    testing::SilentListener silent;
    testing::PeerProcess peer(testing::test_peer_command(testing::PeerTls::none));
    std::string silent_base = fmt::format("http://127.0.0.1:{}", silent.port());
    std::string stalling_base = fmt::format("http://127.0.0.1:{}/slowbody", peer.port());

    auto relay_silent = std::async(std::launch::async, [&] {
        return api_request({silent_base, "GET", "/x", std::nullopt, std::nullopt});
    });
    auto relay_stalling = std::async(std::launch::async, [&] {
        return api_request({stalling_base, "GET", "/x", std::nullopt, std::nullopt});
    });
    auto check_stalling = std::async(
        std::launch::async, [&] { return check_update_manifest(stalling_base, "0.1.14"); });
    auto download_stalling = std::async(std::launch::async, [&] {
        UpdateManifest m{"a",           "b",  "c", "d",          "setup.sh",
                         stalling_base, "00", 100, std::nullopt, false};
        return apply_update(m);
    });

    // libcurl's own words for a time-out, from a short one of its own.
    const std::string timed_out =
        std::string(testing::before_timing(testing::curl_failure_text(silent_base, 10, 100))) +
        " after ";

    auto silent_result = relay_silent.get();
    ASSERT_FALSE(silent_result);
    EXPECT_TRUE(silent_result.error().starts_with("Could not reach RUDI Quote backend at "));
    EXPECT_NE(silent_result.error().find("(" + timed_out), std::string::npos)
        << silent_result.error();

    auto stalling_result = relay_stalling.get();
    ASSERT_TRUE(stalling_result) << stalling_result.error();
    EXPECT_EQ(stalling_result->status, 200);
    const json::Value empty_object = json::Object{};
    EXPECT_EQ(stalling_result->body, empty_object);

    auto check_result = check_stalling.get();
    ASSERT_FALSE(check_result);
    EXPECT_TRUE(check_result.error().starts_with(timed_out)) << check_result.error();

    auto download_result = download_stalling.get();
    ASSERT_FALSE(download_result);
    EXPECT_TRUE(download_result.error().starts_with(timed_out)) << download_result.error();
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "rudi-quote-updates"));
    unsetenv("TMPDIR");
}

}  // namespace
}  // namespace rudi::gateway
