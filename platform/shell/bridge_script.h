#pragma once

#include <string>
#include <string_view>

namespace rudi::shell {

// The page's names for the bridge: the global bridge object (its `invoke(name, args, options)`
// returns a promise), the read-only global flag that marks the desktop shell, and the web
// view's message channel the bridge posts to.
inline constexpr std::string_view kBridgeObjectName = "__RUDI_BRIDGE__";
inline constexpr std::string_view kDesktopFlagName = "__RUDI_DESKTOP__";
inline constexpr std::string_view kMessageChannelName = "rudi";

// The script placed in the main window's own pages before any page script runs. The key lives
// only in the script's closure, never on a property the page can read. `page_origin` is the
// origin that gets the bridge, without a trailing "/" ("rudi://localhost"); in a page of any
// other origin the script does nothing.
std::string bridge_script(std::string_view kRunKey, std::string_view page_origin);

// The web view's pattern for the pages a script goes into: "<scheme>://<host>/*". Its patterns
// cannot name a port, so the script checks the whole origin itself.
std::string origin_pattern(std::string_view page_origin);

}  // namespace rudi::shell
