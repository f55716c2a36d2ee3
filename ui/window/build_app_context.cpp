/*
 * Assembles the shell's application definition from compiled-in constants: a private helper sets
 * up the fixed main window, and build_app_context parses the version, then fills identity, package
 * facts, the caller's assets, the raw window icon and the packaging icons.
 */
#include "ui/window/build_app_context.h"

#include "base/version.h"
#include "ui/window/identity.h"
#include "ui/window/window_icon.h"

namespace rudi::ui {

namespace {

shell::WindowDefinition main_window() {
    shell::WindowDefinition window;
    window.label = "main";
    window.page = "index.html";
    window.title = std::string(kProductName);
    window.width = 1440;
    window.height = 900;
    window.min_width = 1180;
    window.min_height = 720;
    window.developer_tools = true;
    return window;
}

}  // namespace

Result<shell::AppDefinition> build_app_context(shell::AssetSet assets) {
    auto version = parse_release_version(kVersionText);
    // A version that does not parse ends the build here with its error, before any field is
    // filled.
    if (!version) return fail(version.error());
    shell::AppDefinition context;
    context.product_name = std::string(kProductName);
    context.version = *version;
    context.identifier = std::string(kApplicationIdentifier);
    context.package = {std::string(kProductName), std::string(kVersionText),
                       std::string(kPackageAuthor), std::string(kPackageDescription),
                       std::string(kPackageName)};
    context.window = main_window();
    context.assets = assets;
    context.window_icon_rgba = window_icon_rgba();
    context.packaging_icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                               "icons/icon.icns", "icons/icon.ico"};
#ifdef RUDI_DEV_SERVER_URL
    // Set only when the macro is defined at compile time; otherwise dev_server_url keeps its
    // default.
    context.dev_server_url = RUDI_DEV_SERVER_URL;
#endif
    return context;
}

}  // namespace rudi::ui
