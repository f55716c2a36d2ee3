#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/shell/asset_set.h"

namespace rudi::shell {

// The asset with exactly this key, or nullptr.
const EmbeddedAsset* find_asset(const AssetSet& set, std::string_view key);

// The lookup path of a request path: one trailing "/" removed, percent-decoded (bytes that are
// not UTF-8 become U+FFFD), one leading "/" removed; an empty path is "index.html".
std::string request_lookup_path(std::string_view request_path);

// The asset that answers a request path: the path itself, then with ".html", then with
// "/index.html", and the start page for every other path. nullptr only when the set has no
// start page.
const EmbeddedAsset* resolve_request(const AssetSet& set, std::string_view request_path);

// The body as served: decompressed anew on every call.
Result<std::string> decompress_asset(const EmbeddedAsset& asset);

// A content type fitting the key's file extension.
std::string_view content_type_for(std::string_view key);

}  // namespace rudi::shell
