#include "platform/shell/asset_lookup.h"

#include <brotli/decode.h>

#include <cstdint>

namespace rudi::shell {

namespace {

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

// How the bytes at the start of `s` read as UTF-8: `valid` is the length of a whole well-formed
// sequence (0 when there is none), `skip` the length of the ill-formed part that one U+FFFD
// replaces (the longest prefix of a well-formed sequence, at least one byte).
struct Utf8Step {
    std::size_t valid = 0;
    std::size_t skip = 1;
};

Utf8Step utf8_step(std::string_view s) {
    auto lead = static_cast<unsigned char>(s[0]);
    if (lead < 0x80) return {1, 0};
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {0, 1};
    }
    std::size_t read = 1;
    while (read < length && read < s.size()) {
        auto byte = static_cast<unsigned char>(s[read]);
        bool fits = read == 1 ? (byte >= low && byte <= high) : (byte & 0xC0) == 0x80;
        if (!fits) break;
        ++read;
    }
    if (read == length) return {length, 0};
    return {0, read};
}

// Well-formed UTF-8 stays; each ill-formed part becomes one U+FFFD.
std::string utf8_lossy(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    while (!s.empty()) {
        Utf8Step step = utf8_step(s);
        if (step.valid > 0) {
            out.append(s.substr(0, step.valid));
            s.remove_prefix(step.valid);
        } else {
            out += "\xEF\xBF\xBD";
            s.remove_prefix(step.skip);
        }
    }
    return out;
}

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
    if (request_path.ends_with('/')) request_path.remove_suffix(1);
    std::string path = utf8_lossy(percent_decode(request_path));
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
    static constexpr Type types[] = {
        {".html", "text/html"},
        {".js", "text/javascript"},
        {".css", "text/css"},
        {".png", "image/png"},
    };
    for (const auto& type : types)
        if (key.ends_with(type.extension)) return type.content_type;
    return "application/octet-stream";
}

}  // namespace rudi::shell
