#include "platform/system_fonts.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace rudi::platform {
namespace {

// The set-up installs DejaVu (Arabic, Hebrew, Greek, Cyrillic) and WenQuanYi Micro Hei (CJK).
TEST(SystemFonts, FindsAnInstalledFontForEachScriptAndNoneForAnUnassignedCharacter) {
    for (const bool bold : {false, true}) {
        const SystemFonts fonts(bold);
        for (const char32_t c : {U'\u0416', U'\u0627', U'\u05D0', U'\u03A6', U'\u5409'}) {
            const std::optional<FontFile> file = fonts.with_character(c);
            ASSERT_TRUE(file) << static_cast<unsigned>(c);
            EXPECT_TRUE(std::filesystem::is_regular_file(file->path)) << file->path;
            EXPECT_GE(file->index, 0);
        }
        EXPECT_FALSE(fonts.with_character(U'\U0010FFFD'));
    }
}

}  // namespace
}  // namespace rudi::platform
