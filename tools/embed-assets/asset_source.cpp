/*
 * Generates the C++ source of the compiled-in assets. Each build file is read, Brotli-compressed
 * and written as a byte array. A table row records each file's key, array and uncompressed size.
 * SHA-256 digests are taken of the uncompressed page API module and bundle, not of the stored
 * bytes. Any read or compression failure ends the whole run with that fault, and no partial source
 * is returned.
 */
#include "tools/embed-assets/asset_source.h"

#include <brotli/encode.h>
#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <array>
#include <fstream>
#include <iterator>
#include <vector>

namespace rudi::embed {

namespace {

Result<std::string> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened leaves the stream failed without end-of-file, so it is
    // reported. Reading up to the end of the file is not counted as a fault.
    if (!in && !in.eof()) return fail("cannot read " + path.string());
    return body;
}

Result<std::vector<unsigned char>> compress(const std::string& body) {
    // The buffer is sized to Brotli's worst case plus a margin. `size` goes in as the capacity and
    // comes back as the compressed length, which the resize below keeps.
    std::vector<unsigned char> out(BrotliEncoderMaxCompressedSize(body.size()) + 64);
    std::size_t size = out.size();
    if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                               body.size(), reinterpret_cast<const std::uint8_t*>(body.data()),
                               &size, out.data()))
        return fail("Brotli compression failed");
    out.resize(size);
    return out;
}

std::string script_digest(const std::string& body) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(body.data()), body.size(), digest.data());
    // A 32-byte digest needs 4 * 11 = 44 Base64 characters, plus one for the terminating NUL that
    // EVP_EncodeBlock writes. The returned length, 44, excludes that NUL.
    std::array<unsigned char, 4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1> base64{};
    int length = EVP_EncodeBlock(base64.data(), digest.data(), static_cast<int>(digest.size()));
    return "sha256-" + std::string(reinterpret_cast<const char*>(base64.data()),
                                   static_cast<std::size_t>(length));
}

void append_bytes(const std::vector<unsigned char>& bytes, std::string& out) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Sixteen bytes go on each indented line. For example, 17 bytes give one full line and a
        // second line holding one byte.
        out += (i % 16 == 0) ? "\n    " : " ";
        out += fmt::format("0x{:02x},", bytes[i]);
    }
    out += '\n';
}

}  // namespace

Result<std::string> asset_source(const DistFiles& files) {
    // This order fixes both the table's row order and the array names. For example, the page API
    // module becomes asset_3.
    const DistFile* table[] = {&files.start_page, &files.bundle, &files.style_sheet,
                               &files.page_api_module, &files.logo};
    std::string arrays, rows, page_api_digest, bundle_digest;
    for (std::size_t i = 0; i < std::size(table); ++i) {
        auto body = read_file(table[i]->path);
        if (!body) return fail(body.error());
        auto stored = compress(*body);
        if (!stored) return fail(stored.error());
        // Both digests are computed over the served, uncompressed bytes.
        if (table[i] == &files.page_api_module) page_api_digest = script_digest(*body);
        if (table[i] == &files.bundle) bundle_digest = script_digest(*body);
        // In fmt, doubled braces print as literal braces, so "{{" opens the array's initializer in
        // the generated source.
        arrays += fmt::format(
            "// {}: {} bytes stored, {} served\nconstexpr unsigned char asset_{}[] = {{",
            table[i]->key, stored->size(), body->size(), i);
        append_bytes(*stored, arrays);
        arrays += "};\n\n";
        rows += fmt::format("    {{\"{}\", asset_{}, {}}},\n", table[i]->key, i, body->size());
    }
    // The page API digest is placed first and the bundle digest second in the AssetSet
    // initializer.
    return fmt::format(
        "// Made by tools/embed-assets from the front end's build; not edited by hand.\n"
        "#include \"ui/window/embedded_assets.h\"\n\n"
        "namespace rudi::ui {{\n\nnamespace {{\n\n{}"
        "constexpr shell::EmbeddedAsset table[] = {{\n{}}};\n\n}}  // namespace\n\n"
        "shell::AssetSet embedded_assets() {{\n"
        "    return shell::AssetSet{{table, {{\"{}\", \"{}\"}}}};\n}}\n\n}}  // namespace "
        "rudi::ui\n",
        arrays, rows, page_api_digest, bundle_digest);
}

}  // namespace rudi::embed
