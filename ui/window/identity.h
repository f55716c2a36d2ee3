#pragma once

#include <string_view>

namespace rudi::ui {

// Who the program is. The page keeps its own copy of the version (APP_VERSION); the two must
// be the same.
inline constexpr std::string_view product_name = "RUDI Quote";
inline constexpr std::string_view version_text = "0.1.14";
// Names the data folders; it must never change between releases.
inline constexpr std::string_view application_identifier = "com.rudi.quote";
inline constexpr std::string_view package_name = "rudi-quote";
inline constexpr std::string_view package_description = "RUDI Quote desktop app";
inline constexpr std::string_view package_author = "RUDI";

}  // namespace rudi::ui
