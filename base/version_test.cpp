/*
 * Tests both version readers and the field-by-field comparison of the versions they return.
 */
#include "base/version.h"

#include <gtest/gtest.h>

namespace rudi {
namespace {

struct VersionCase {
    const char* text;
    Version expected;
};

TEST(ParseVersion, ReadsEachPartOnItsOwn) {
    // Each part is read on its own: "v1.2.3" loses only its major and "1.2.3-beta" only its patch.
    // An overflowing part becomes 0 without affecting its neighbours, and leading zeros are
    // accepted.
    const VersionCase cases[] = {
        {"0.1.14", {0, 1, 14}},
        {"1.2.3.4", {1, 2, 3}},
        {"0.2", {0, 2, 0}},
        {"", {0, 0, 0}},
        {"1.", {1, 0, 0}},
        {"+1.0.0", {1, 0, 0}},
        {"-1.0.0", {0, 0, 0}},
        {"v1.2.3", {0, 2, 3}},
        {"1.2.3-beta", {1, 2, 0}},
        {"1.2.3 ", {1, 2, 0}},
        {" 1.2.3", {0, 2, 3}},
        {"+.1.1", {0, 1, 1}},
        {"++1.1.1", {0, 1, 1}},
        {"4294967295.0.1", {4294967295u, 0, 1}},
        {"4294967296.0.1", {0, 0, 1}},
        {"00012.1.1", {12, 1, 1}},
        {"1..3", {1, 0, 3}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_version(c.text), c.expected) << c.text;
    }
}

TEST(ParseVersion, ComparesMajorThenMinorThenPatch) {
    // The comparison is numeric per field, so 0.1.9 sorts before 0.1.10, the reverse of text
    // order. A fourth part is ignored, and an overflowing major reads as 0, so 4294967296.9.9
    // sorts below 1.0.0.
    EXPECT_LT(parse_version("0.1.14"), parse_version("0.1.15"));
    EXPECT_EQ(parse_version("0.1.14"), parse_version("0.1.14.9"));
    EXPECT_LT(parse_version("0.1.14"), parse_version("0.2"));
    EXPECT_GT(parse_version("0.1.14"), parse_version("0.1"));
    EXPECT_LT(parse_version("0.1.14"), parse_version("v1.2.3"));
    EXPECT_GT(parse_version("1.0.0"), parse_version("v1.2.3"));
    EXPECT_LT(parse_version("4294967296.9.9"), parse_version("1.0.0"));
    EXPECT_LT(parse_version("0.1.9"), parse_version("0.1.10"));
}

TEST(ParseReleaseVersion, ReadsExactlyThreeDecimalParts) {
    // Leading zeros and the largest uint32 value are accepted in any position.
    const VersionCase cases[] = {
        {"0.1.14", {0, 1, 14}},
        {"1.2.3", {1, 2, 3}},
        {"00012.0.4294967295", {12, 0, 4294967295u}},
    };
    for (const auto& c : cases) {
        Result<Version> version = parse_release_version(c.text);
        ASSERT_TRUE(version) << c.text << ": " << version.error();
        EXPECT_EQ(*version, c.expected) << c.text;
    }
}

TEST(ParseReleaseVersion, RefusesAnythingElse) {
    // Every form the lenient reader tolerates is refused here, and the error repeats the whole
    // input, even when that input is empty.
    for (const char* text : {"", "0.1", "0.1.", "0.1.14.0", "0..14", "v0.1.14", "+0.1.14",
                             "-0.1.14", "0.1.14 ", " 0.1.14", "0.1.14-beta", "4294967296.0.0"}) {
        Result<Version> version = parse_release_version(text);
        ASSERT_FALSE(version) << text;
        EXPECT_EQ(version.error(), "invalid version " + std::string(text));
    }
}

}  // namespace
}  // namespace rudi
