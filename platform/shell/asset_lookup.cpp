/*
 * Maps request paths onto the compiled-in asset table and serves the bodies. A path is decoded and
 * trimmed, then tried as a key, with ".html" and with "/index.html". Any other path gets the start
 * page. The matched asset's Brotli body is decompressed, and its key's ending picks the content
 * type.
 */
#include "platform/shell/asset_lookup.h"

#include <brotli/decode.h>

#include <cstdint>

#include "base/utf8.h"

namespace rudi::shell {

namespace {

// Value of one hex digit in either case, or -1 so that the caller keeps a malformed escape as
// text.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs two more characters: a closing "%4" and "%zz" are copied unchanged.
        if (text[i] == '%' && i + 2 < text.size()) {
            int high = hex_digit(text[i + 1]);
            int low = hex_digit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Lookup paths carry no leading "/" and the keys do.
const EmbeddedAsset* find_lookup_path(const AssetSet& set, std::string_view path) {
    return find_asset(set, "/" + std::string(path));
}

}  // namespace

const EmbeddedAsset* find_asset(const AssetSet& set, std::string_view key) {
    for (const auto& asset : set.assets)
        if (asset.key == key) return &asset;
    return nullptr;
}

std::string request_lookup_path(std::string_view request_path) {
    // The trailing "/" goes before decoding, so "/a%2F" keeps its encoded slash and becomes "a/".
    if (request_path.ends_with('/')) request_path.remove_suffix(1);
    std::string path = lossy_utf8(percent_decode(request_path));
    if (path.starts_with('/')) path.erase(0, 1);
    if (path.empty()) path = "index.html";
    return path;
}

const EmbeddedAsset* resolve_request(const AssetSet& set, std::string_view request_path) {
    std::string path = request_lookup_path(request_path);
    for (std::string candidate : {path, path + ".html", path + "/index.html"})
        if (const auto* asset = find_lookup_path(set, candidate)) return asset;
    return find_asset(set, "/index.html");
}

Result<std::string> decompress_asset(const EmbeddedAsset& asset) {
    // The buffer holds exactly served_size bytes; a body that decodes to fewer is caught by the
    // size comparison below.
    std::string body(asset.served_size, '\0');
    std::size_t size = body.size();
    auto status = BrotliDecoderDecompress(asset.stored.size(), asset.stored.data(), &size,
                                          reinterpret_cast<std::uint8_t*>(body.data()));
    if (status != BROTLI_DECODER_RESULT_SUCCESS || size != asset.served_size)
        return fail("the embedded asset " + std::string(asset.key) + " cannot be decompressed");
    return body;
}

std::string_view content_type_for(std::string_view key) {
    struct Type {
        std::string_view extension, content_type;
    };
    // Matched by ending, and the first hit wins: "/a.min.js" is JavaScript, while "/a.json" falls
    // through to octet-stream.
    static constexpr Type kTypes[] = {
        {".html", "text/html"},
        {".js", "text/javascript"},
        {".css", "text/css"},
        {".png", "image/png"},
    };
    for (const auto& type : kTypes)
        if (key.ends_with(type.extension)) return type.content_type;
    return "application/octet-stream";
}

}  // namespace rudi::shell
