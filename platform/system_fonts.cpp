/*
 * Builds a ranked list of installed TrueType faces that fontconfig orders for a sans-serif pattern
 * of one weight. It then answers character lookups by scanning that list in order. The constructor
 * does all the fontconfig work once and keeps a private configuration, the sorted font set and a
 * candidate list that points into that set. with_character only reads these.
 */
#include "platform/system_fonts.h"

#include <fontconfig/fontconfig.h>

#include <string_view>
#include <vector>

#include "base/unique_c_ptr.h"

namespace rudi::platform {
namespace {

// A face whose pattern has no font-format entry is rejected along with the non-TrueType ones.
bool is_truetype(FcPattern* font) {
    FcChar8* format = nullptr;
    return FcPatternGetString(font, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
           std::string_view(reinterpret_cast<const char*>(format)) == "TrueType";
}

}  // namespace

struct SystemFonts::Ranking {
    struct Candidate {
        FontFile file;
        // The face's file path and index are copied into the candidate's FontFile.
        FcCharSet* charset;  // owned by the font set
    };
    // Our own configuration rather than fontconfig's process-wide one, so that nothing of it
    // outlives the ranking. Declared first: the font set refers to it.
    UniqueCPtr<FcConfig, FcConfigDestroy> config;
    UniqueCPtr<FcFontSet, FcFontSetDestroy> fonts;
    // Each candidate's charset lives inside `fonts`, so candidates must not outlive it. Members
    // are destroyed in reverse order: candidates first, then fonts, then config.
    std::vector<Candidate> candidates;
};

SystemFonts::SystemFonts(bool bold) : ranking_(std::make_unique<Ranking>()) {
    ranking_->config.reset(FcInitLoadConfigAndFonts());
    // When loading the configuration or sorting fails, the constructor returns early with no
    // candidates. Every later lookup then finds nothing.
    if (!ranking_->config) {
        return;
    }
    const UniqueCPtr<FcPattern, FcPatternDestroy> pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // Both substitution steps fill in the pattern's defaults before the sort, and the sort matches
    // against the completed pattern.
    FcConfigSubstitute(ranking_->config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    ranking_->fonts.reset(
        FcFontSort(ranking_->config.get(), pattern.get(), FcFalse, nullptr, &result));
    if (!ranking_->fonts) {
        return;
    }
    for (int i = 0; i < ranking_->fonts->nfont; ++i) {
        FcPattern* font = ranking_->fonts->fonts[i];
        FcChar8* file = nullptr;
        FcCharSet* charset = nullptr;
        int index = 0;
        if (is_truetype(font) && FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch) {
            // The face index is optional. It stays 0 when the pattern has none.
            FcPatternGetInteger(font, FC_INDEX, 0, &index);
            ranking_->candidates.push_back({{reinterpret_cast<const char*>(file), index}, charset});
        }
    }
}

SystemFonts::~SystemFonts() = default;

// Returns the first candidate in ranked order whose charset holds `c`, which makes it the best
// ranked face for that character.
std::optional<FontFile> SystemFonts::with_character(char32_t c) const {
    for (const Ranking::Candidate& candidate : ranking_->candidates) {
        if (FcCharSetHasChar(candidate.charset, c)) {
            return candidate.file;
        }
    }
    return std::nullopt;
}

}  // namespace rudi::platform
