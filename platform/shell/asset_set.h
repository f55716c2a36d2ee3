#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace rudi::shell {

// One embedded front-end file: its key (an absolute path such as "/index.html"), its body
// compressed with Brotli, and the size of the body once decompressed.
struct EmbeddedAsset {
    std::string_view key;
    std::span<const unsigned char> stored;
    std::size_t served_size = 0;
};

// The compiled-in asset table with the two script digests in content-security-policy source
// form ("sha256-" + Base64): the page API module first, the application bundle second.
// No policy is configured, so the digests are carried but never sent.
struct AssetSet {
    std::span<const EmbeddedAsset> assets;
    std::array<std::string_view, 2> script_digests;
};

}  // namespace rudi::shell
