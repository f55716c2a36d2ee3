#include "platform/shell/bridge_script.h"

#include <gtest/gtest.h>

namespace rudi::shell {
namespace {

TEST(OriginPattern, NamesSchemeAndHostWithoutPort) {
    EXPECT_EQ(origin_pattern("rudi://localhost"), "rudi://localhost/*");
    EXPECT_EQ(origin_pattern("http://localhost:1420"), "http://localhost/*");
}

TEST(BridgeScript, CarriesTheKeyAndTheOriginOnce) {
    std::string script = bridge_script("abcdefghij0123456789", "rudi://localhost");
    auto count = [&](std::string_view text) {
        std::size_t n = 0;
        for (auto at = script.find(text); at != std::string::npos; at = script.find(text, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("\"abcdefghij0123456789\""), 1u);
    EXPECT_EQ(count("\"rudi://localhost\""), 1u);
    EXPECT_EQ(count("@"), 0u);
}

}  // namespace
}  // namespace rudi::shell
