#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/version.h"
#include "platform/shell/asset_set.h"

namespace rudi::shell {

// The one window the shell creates at start.
struct WindowDefinition {
    std::string label;
    std::string page;  // the start page's key in the asset set, without the leading "/"
    std::string title;
    int width = 800, height = 600;      // inner size in logical pixels
    int min_width = 0, min_height = 0;  // no maximum
    bool developer_tools = false;
};

// `name` is the product name ("RUDI Quote"), `package_name` the package's own ("rudi-quote").
struct PackageFacts {
    std::string name, version, author, description, package_name;
};

// The application context: everything the shell is built from, fixed when the program is built
// and immutable once made.
struct AppDefinition {
    std::string product_name;
    Version version;
    std::string identifier;  // reverse-domain name; names the data folders
    PackageFacts package;
    WindowDefinition window;
    AssetSet assets;
    std::span<const unsigned char> window_icon_rgba;  // 32 x 32, rows top to bottom
    std::vector<std::string> packaging_icons;         // used by packaging only
    // A development build shows the front end's development server at this address instead of
    // the embedded assets, and places the bridge in pages of that origin only.
    std::optional<std::string> dev_server_url;
};

}  // namespace rudi::shell
