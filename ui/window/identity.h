#pragma once

#include <string_view>

#include "base/project_identity.h"

namespace rudi::ui {

// Who the program is; its version and identifier come from project() (base/project_identity.h).
inline constexpr std::string_view product_name = "RUDI Quote";
inline constexpr std::string_view package_name = "rudi-quote";
inline constexpr std::string_view package_description = "RUDI Quote desktop app";
inline constexpr std::string_view package_author = "RUDI";

}  // namespace rudi::ui
