#pragma once

#include <filesystem>
#include <memory>
#include <optional>

namespace rudi::platform {

// One face of a font file installed on the system (a collection holds several).
struct FontFile {
    std::filesystem::path path;
    int index = 0;
};

// The installed fonts with TrueType outlines as fontconfig ranks them for a sans-serif face
// of one weight, asked once and then searched for each character.
class SystemFonts {
  public:
    explicit SystemFonts(bool bold);
    ~SystemFonts();
    SystemFonts(const SystemFonts&) = delete;
    SystemFonts& operator=(const SystemFonts&) = delete;

    // The best ranked font that has the character; nothing when no installed font has it.
    std::optional<FontFile> with_character(char32_t c) const;

  private:
    struct Ranking;
    std::unique_ptr<Ranking> ranking_;
};

}  // namespace rudi::platform
