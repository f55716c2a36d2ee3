/*
 * Tests request-path resolution, lookup-path decoding, content types and decompression. The
 * fixture is built from the front end's five file keys. Each body is Brotli-compressed from a text
 * that names its key, so a served body shows which asset answered.
 */
#include "platform/shell/asset_lookup.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <vector>

namespace rudi::shell {
namespace {

// Compresses with Brotli defaults into a buffer of the library's worst-case size plus slack, then
// shrinks it to the bytes written; a failed compression is a test failure, not a crash.
std::vector<unsigned char> brotli(std::string_view body) {
    std::vector<unsigned char> out(BrotliEncoderMaxCompressedSize(body.size()) + 16);
    std::size_t size = out.size();
    EXPECT_TRUE(BrotliEncoderCompress(
        BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, body.size(),
        reinterpret_cast<const std::uint8_t*>(body.data()), &size, out.data()));
    out.resize(size);
    return out;
}

// The five files of the front end's build, with small bodies that name themselves.
class AssetLookup : public ::testing::Test {
  protected:
    static constexpr std::string_view kKeys[] = {
        "/index.html", "/assets/index-BpB3G7Ya.js", "/assets/index-ntkVCQVb.css",
        "/assets/core-DhEqZVGG.js", "/assets/rudi-logo-white-6dTJJ3Pv.png"};

    // Bodies are filled before the table is built because each asset's span points into its body
    // vector; served_size is the length of the uncompressed text.
    AssetLookup() {
        for (auto key : kKeys) bodies.push_back(brotli("body of " + std::string(key)));
        for (std::size_t i = 0; i < std::size(kKeys); ++i)
            assets.push_back({kKeys[i], bodies[i], ("body of " + std::string(kKeys[i])).size()});
        set = AssetSet{assets, {"sha256-core", "sha256-bundle"}};
    }

    std::string served(std::string_view request_path) {
        const EmbeddedAsset* asset = resolve_request(set, request_path);
        if (!asset) return "<none>";
        auto body = decompress_asset(*asset);
        return body ? *body : "<" + body.error() + ">";
    }

    std::vector<std::vector<unsigned char>> bodies;
    std::vector<EmbeddedAsset> assets;
    AssetSet set;
};

// Trace of the double-slash case: "/assets/index-ntkVCQVb.css//" loses one trailing slash, then
// the leading one, giving "assets/index-ntkVCQVb.css/". That path is no key as it stands, with
// ".html" or with "/index.html", so the start page answers.
TEST_F(AssetLookup, ServesEachRequestPathItsFile) {
    struct Case {
        std::string_view request, served_key;
    } cases[] = {
        {"/", "/index.html"},
        {"", "/index.html"},
        {"/index.html", "/index.html"},
        {"/index.html/", "/index.html"},  // one trailing "/" is dropped
        {"/index", "/index.html"},        // the ".html" try
        {"/assets/index-ntkVCQVb.css", "/assets/index-ntkVCQVb.css"},
        {"/assets/index-BpB3G7Ya.js", "/assets/index-BpB3G7Ya.js"},
        {"/assets/core-DhEqZVGG.js", "/assets/core-DhEqZVGG.js"},
        {"/assets/rudi-logo-white-6dTJJ3Pv.png", "/assets/rudi-logo-white-6dTJJ3Pv.png"},
        {"/assets/core%2DDhEqZVGG.js", "/assets/core-DhEqZVGG.js"},  // percent-decoded
        {"/%61ssets/index-ntkVCQVb.css", "/assets/index-ntkVCQVb.css"},
        {"/assets/index-ntkVCQVb.css//", "/index.html"},  // only one trailing "/" goes
        {"//index.html", "/index.html"},                  // unknown, answered with the start page
        {"/missing.js", "/index.html"},
        {"/quotes/123", "/index.html"},
        {"/assets/", "/index.html"},
        {"/%FF", "/index.html"},
        {"/ASSETS/index-ntkVCQVb.css", "/index.html"},  // keys match case-sensitively
    };
    for (const auto& c : cases)
        EXPECT_EQ(served(c.request), "body of " + std::string(c.served_key)) << c.request;
}

TEST_F(AssetLookup, TriesTheFolderIndexPage) {
    std::vector<unsigned char> body = brotli("docs start");
    // 10 is the length of "docs start".
    assets.push_back({"/docs/index.html", body, 10});
    // push_back may move the table's storage, so the set's span is pointed at it again.
    set.assets = assets;
    // "/docs" misses as itself and with ".html", and hits on the third try, "/docs/index.html".
    EXPECT_EQ(served("/docs"), "docs start");
    EXPECT_EQ(served("/docs/"), "docs start");
}

TEST(RequestLookupPath, DecodesAndTrims) {
    struct Case {
        std::string_view request, path;
    } cases[] = {
        {"/", "index.html"},
        {"/a/b/", "a/b"},
        {"/a%20b", "a b"},
        {"/%E2%82%AC", "\xE2\x82\xAC"},  // well-formed UTF-8 stays
        {"/%FF", "\xEF\xBF\xBD"},        // an invalid byte becomes U+FFFD
        {"/%E2%82", "\xEF\xBF\xBD"},     // a cut sequence is one U+FFFD
        {"/x%C3%28", "x\xEF\xBF\xBD("},
        {"/%zz%4", "%zz%4"},  // malformed escapes stay as they are
        {"/%2F", "/"},        // decoding comes before the leading "/" goes
    };
    for (const auto& c : cases) EXPECT_EQ(request_lookup_path(c.request), c.path) << c.request;
}

TEST(ContentType, FitsEachKindOfFile) {
    EXPECT_EQ(content_type_for("/index.html"), "text/html");
    EXPECT_EQ(content_type_for("/assets/index-BpB3G7Ya.js"), "text/javascript");
    EXPECT_EQ(content_type_for("/assets/index-ntkVCQVb.css"), "text/css");
    EXPECT_EQ(content_type_for("/assets/rudi-logo-white-6dTJJ3Pv.png"), "image/png");
}

TEST(Decompress, RefusesABodyThatIsNotWhatTheTableSays) {
    std::vector<unsigned char> body = brotli("twelve bytes");
    // Twelve bytes decoded against a table entry of eleven must be refused, and so must three
    // bytes that are no Brotli stream at all.
    EmbeddedAsset wrong_size{"/index.html", body, 11};
    EXPECT_FALSE(decompress_asset(wrong_size));
    std::vector<unsigned char> garbage{1, 2, 3};
    EXPECT_FALSE(decompress_asset(EmbeddedAsset{"/index.html", garbage, 3}));
}

}  // namespace
}  // namespace rudi::shell
