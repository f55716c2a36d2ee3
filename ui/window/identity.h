#pragma once

#include <string_view>

#include "base/project_identity.h"

namespace rudi::ui {

// Who the program is; its version and identifier come from project() (base/project_identity.h).
inline constexpr std::string_view kProductName = "RUDI Quote";
inline constexpr std::string_view kPackageName = "rudi-quote";
inline constexpr std::string_view kPackageDescription = "RUDI Quote desktop app";
inline constexpr std::string_view kPackageAuthor = "RUDI";

}  // namespace rudi::ui
