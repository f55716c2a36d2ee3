#pragma once

#include <filesystem>
#include <optional>

namespace rudi::platform {

// One face of a font file installed on the system (a collection holds several).
struct FontFile {
    std::filesystem::path path;
    int index = 0;
};

// An installed font with TrueType outlines that has the character, found through fontconfig:
// the best match for a sans-serif face of the asked weight among those that have it. Nothing
// when no font on the machine has the character.
std::optional<FontFile> font_with_character(char32_t c, bool bold);

}  // namespace rudi::platform
