/*
 * Lays out text whose characters may lie outside Windows-1252. Each such character gets an
 * installed font that has it, else U+FFFD from one, else "?"; marks, joiners and blanks are then
 * pulled into a neighbour's font, fribidi gives embedding levels, and spans of one font and level
 * are put in visual order. Each span becomes a TextRun of Windows-1252 bytes or of HarfBuzz-shaped
 * glyphs with two-byte codes. Faces keep every glyph and text they have been given a code for, so
 * objects, which writes six PDF objects per loaded face, is meant to come after all layout calls.
 */
#include "export/pdf_fallback_fonts.h"

#include <fmt/format.h>
#include <fribidi.h>
#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

#include "base/utf8.h"
#include "export/pdf_standard_fonts.h"
#include "export/pdf_text.h"
#include "platform/files.h"
#include "platform/system_fonts.h"

namespace rudi::pdf {
namespace {

// Drawn in place of a character that no installed font has, if some font has this one.
constexpr char32_t kReplacement = 0xFFFD;

// One loaded font file and the glyphs the document has drawn from it so far.
struct Face {
    // The blob is made read-only over these bytes without a copy, so the string must not change
    // while the blob lives; the destructor releases the blob before the string is destroyed.
    std::string file;  // the blob reads from these bytes
    hb_blob_t* blob = nullptr;
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr;
    // Turns font units into the thousandths PDF widths use: with 2048 units per em, per_unit =
    // 1000 / 2048 = 0.48828125.
    double per_unit = 1.0;  // thousandths of the size per font unit
    // Keyed by glyph and text, so one glyph drawn for two texts gets two codes.
    std::map<std::pair<hb_codepoint_t, std::u32string>, std::uint16_t> code_of_glyph;
    // Index is the content code. The .notdef entry at 0 makes the first real code 1, which is why
    // /W and the ToUnicode map start at 1.
    std::vector<hb_codepoint_t> glyph_of_code{0};  // code 0 is the font's .notdef
    std::vector<std::u32string> text_of_code{U""};

    // index selects the face inside a font collection file.
    Face(std::string bytes, int index) : file(std::move(bytes)) {
        blob = hb_blob_create(file.data(), static_cast<unsigned>(file.size()),
                              HB_MEMORY_MODE_READONLY, nullptr, nullptr);
        face = hb_face_create(blob, static_cast<unsigned>(index));
        font = hb_font_create(face);
        per_unit = 1000.0 / hb_face_get_upem(face);
    }
    ~Face() {
        hb_font_destroy(font);
        hb_face_destroy(face);
        hb_blob_destroy(blob);
    }
    // Copying would free the HarfBuzz handles twice, so copies are not allowed.
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    // Asks the font's character map only; glyphs reached only through shaping substitutions are
    // not considered.
    bool has(char32_t c) const {
        hb_codepoint_t glyph = 0;
        return hb_font_get_nominal_glyph(font, c, &glyph) != 0;
    }

    // The content code of the glyph standing for the text: one code for each pair, so that a
    // glyph drawn for different texts (a letter alone and with its marks) extracts as each.
    // When the two-byte codes run out, a glyph takes the code it was first given (a glyph not
    // seen before then, the .notdef glyph's).
    std::uint16_t code_for(hb_codepoint_t glyph, const std::u32string& text) {
        const auto known = code_of_glyph.find({glyph, text});
        if (known != code_of_glyph.end()) {
            return known->second;
        }
        // A size above 0xFFFF means every code 0 to 0xFFFF is taken.
        if (glyph_of_code.size() > 0xFFFF) {
            // The empty text sorts first, so lower_bound finds the glyph's earliest entry, if any.
            const auto first = code_of_glyph.lower_bound({glyph, std::u32string()});
            return first != code_of_glyph.end() && first->first.first == glyph ? first->second : 0;
        }
        // Codes are handed out densely in order, and both vectors grow together, so
        // glyph_of_code[k] and text_of_code[k] always describe code k.
        const auto code = static_cast<std::uint16_t>(glyph_of_code.size());
        code_of_glyph.emplace(std::pair{glyph, text}, code);
        glyph_of_code.push_back(glyph);
        text_of_code.push_back(text);
        return code;
    }
};

// A stretch of the text in one font and one embedding level, in logical order.
struct Span {
    // start and end are a half-open range of character indices; font is a face index or
    // TextRun::kStandard.
    std::size_t start;
    std::size_t end;
    std::size_t font;
    FriBidiLevel level;
};

// Rule L2 of the bidirectional algorithm on whole spans: from the highest level down to the
// lowest odd one, every sequence of spans at that level or above is reversed.
void reorder_visually(std::vector<Span>& spans) {
    int highest = 0;
    std::optional<int> lowest_odd;
    for (const Span& span : spans) {
        highest = std::max<int>(highest, span.level);
        if (span.level % 2 == 1) {
            lowest_odd = std::min<int>(lowest_odd.value_or(span.level), span.level);
        }
    }
    // With no odd level the text is all left-to-right and the logical order is already visual.
    if (!lowest_odd) {
        return;
    }
    for (int level = highest; level >= *lowest_odd; --level) {
        for (auto it = spans.begin(); it != spans.end();) {
            if (it->level < level) {
                ++it;
                continue;
            }
            // end is the first span below the level, so each maximal run at or above it is
            // reversed once.
            const auto end =
                std::find_if(it, spans.end(), [level](const Span& s) { return s.level < level; });
            std::reverse(it, end);
            it = end;
        }
    }
}

// The characters as UTF-16BE in hexadecimal digits, as a ToUnicode map holds them.
std::string utf16_hex(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        // A character above U+FFFF becomes a surrogate pair: for 0x1F600, v = 0xF600, giving D83D
        // (0xD800 + 0x3D) and DE00 (0xDC00 + 0x200).
        if (c > 0xFFFF) {
            const char32_t v = c - 0x10000;
            fmt::format_to(std::back_inserter(out), "{:04X}{:04X}",
                           static_cast<unsigned>(0xD800 + (v >> 10)),
                           static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
        } else {
            fmt::format_to(std::back_inserter(out), "{:04X}", static_cast<unsigned>(c));
        }
    }
    return out;
}

// /Length is the size of the data alone; the newline put before "endstream" is not counted.
std::string stream_body(std::string_view dictionary_extra, std::string_view data) {
    return fmt::format("<< {}/Length {} >>\nstream\n{}\nendstream", dictionary_extra, data.size(),
                       data);
}

std::string to_unicode_map(const Face& face) {
    std::vector<std::string> entries;
    // Code 0 (.notdef) is skipped. A code whose text is empty, such as a mark glyph whose cluster
    // was named on its base glyph, gets no entry, so readers extract nothing for it.
    for (std::size_t code = 1; code < face.text_of_code.size(); ++code) {
        if (!face.text_of_code[code].empty()) {
            entries.push_back(
                fmt::format("<{:04X}> <{}>", code, utf16_hex(face.text_of_code[code])));
        }
    }
    std::string map =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // A bfchar block holds at most 100 entries.
    for (std::size_t first = 0; first < entries.size(); first += 100) {
        // 250 entries, for example, give blocks of 100, 100 and 50.
        const std::size_t last = std::min(entries.size(), first + 100);
        map += fmt::format("{} beginbfchar\n", last - first);
        for (std::size_t i = first; i < last; ++i) {
            map += entries[i] + "\n";
        }
        map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend";
    return map;
}

// The font's PostScript name, reduced to the letters a PDF name keeps plain.
std::string postscript_name(hb_face_t* face) {
    // A name longer than the zeroed 64-byte buffer is cut to fit. With no name at all the buffer
    // stays empty, and the result becomes "Font".
    char buffer[64] = {};
    unsigned size = sizeof buffer;
    hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, buffer);
    std::string name;
    for (const char c : std::string_view(buffer)) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-') {
            name += c;
        }
    }
    return name.empty() ? "Font" : name;
}

// Reads a signed big-endian 16-bit value: the head table's bounding box is signed font units.
std::int16_t big_endian_16(std::string_view table, std::size_t at) {
    return static_cast<std::int16_t>((static_cast<unsigned char>(table[at]) << 8) |
                                     static_cast<unsigned char>(table[at + 1]));
}

// The subset of the face that holds the drawn glyphs, and the subset's glyph of each code;
// the whole font, glyphs unchanged, when the subsetter fails.
std::pair<std::string, std::vector<hb_codepoint_t>> subset_of(const Face& face) {
    // Starts as the whole font and the unchanged glyph ids, which is what each failure path
    // returns.
    std::pair<std::string, std::vector<hb_codepoint_t>> result{std::string(face.file),
                                                               face.glyph_of_code};
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (input == nullptr) {
        return result;
    }
    // The set includes glyph 0, since glyph_of_code begins with .notdef.
    hb_set_t* glyphs = hb_subset_input_glyph_set(input);
    for (const hb_codepoint_t glyph : face.glyph_of_code) {
        hb_set_add(glyphs, glyph);
    }
    // Shaping is already done and the content names glyphs directly, so hinting and the layout
    // tables GSUB, GPOS and GDEF are left out.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_NO_HINTING);
    hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const hb_tag_t tag :
         {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F')}) {
        hb_set_add(dropped, tag);
    }
    hb_subset_plan_t* plan = hb_subset_plan_create_or_fail(face.face, input);
    hb_subset_input_destroy(input);
    if (plan == nullptr) {
        return result;
    }
    hb_face_t* subset = hb_subset_plan_execute_or_fail(plan);
    if (subset != nullptr) {
        // The subset renumbers glyphs, so each code's glyph is mapped to its new id before it is
        // written into the CIDToGIDMap.
        const hb_map_t* new_glyph = hb_subset_plan_old_to_new_glyph_mapping(plan);
        hb_blob_t* blob = hb_face_reference_blob(subset);
        unsigned length = 0;
        const char* data = hb_blob_get_data(blob, &length);
        result.first.assign(data, length);
        for (hb_codepoint_t& glyph : result.second) {
            glyph = hb_map_get(new_glyph, glyph);
        }
        hb_blob_destroy(blob);
        hb_face_destroy(subset);
    }
    hb_subset_plan_destroy(plan);
    return result;
}

std::vector<std::string> font_objects(const Face& face, std::size_t index, std::size_t first) {
    // The tag is six capital letters, RUDIA plus one letter from the face index modulo 26,
    // followed by "+" as PDF subset names take it. Face 0 gets A, and face 26 repeats it.
    const std::string name =
        fmt::format("RUDIA{}+{}", static_cast<char>('A' + index % 26), postscript_name(face.face));
    const auto [file, new_glyphs] = subset_of(face);

    std::string widths;
    // Widths come from the unsubsetted font in code order, so /W [1 [...]] gives code k the k-th
    // width; /DW 0 covers code 0.
    for (std::size_t code = 1; code < face.glyph_of_code.size(); ++code) {
        fmt::format_to(
            std::back_inserter(widths), "{}{}", code == 1 ? "" : " ",
            std::lround(hb_font_get_glyph_h_advance(face.font, face.glyph_of_code[code]) *
                        face.per_unit));
    }
    std::string glyph_map;
    // Two big-endian bytes per code, code k at byte 2k: new glyph 300 is written as 0x01 0x2C.
    for (const hb_codepoint_t glyph : new_glyphs) {
        glyph_map += static_cast<char>((glyph >> 8) & 0xFF);
        glyph_map += static_cast<char>(glyph & 0xFF);
    }
    hb_blob_t* head = hb_face_reference_table(face.face, HB_TAG('h', 'e', 'a', 'd'));
    unsigned head_length = 0;
    const std::string_view head_table(hb_blob_get_data(head, &head_length), head_length);
    std::array<long, 4> box{0, 0, 1000, 1000};
    // The head table is 54 bytes, with xMin, yMin, xMax and yMax at offsets 36 to 42. A shorter
    // table leaves the 0 0 1000 1000 box.
    if (head_table.size() >= 54) {
        for (std::size_t i = 0; i < box.size(); ++i) {
            box[i] = std::lround(big_endian_16(head_table, 36 + 2 * i) * face.per_unit);
        }
    }
    hb_blob_destroy(head);
    const auto metric = [&face](hb_ot_metrics_tag_t tag, long fallback) {
        hb_position_t position = 0;
        return hb_ot_metrics_get_position(face.font, tag, &position)
                   ? std::lround(position * face.per_unit)
                   : fallback;
    };
    // A missing ascender falls back to the box's top, a missing descender to its bottom, and a
    // missing cap height to the ascent.
    const long ascent = metric(HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, box[3]);
    const long descent = metric(HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, box[1]);
    const long cap_height = metric(HB_OT_METRICS_TAG_CAP_HEIGHT, ascent);

    // The six objects take numbers first to first+5 and refer to each other by them, so their
    // order here must match: descendant first+1, descriptor first+2, font file first+3, ToUnicode
    // first+4, CIDToGIDMap first+5.
    return {
        fmt::format("<< /Type /Font /Subtype /Type0 /BaseFont /{} /Encoding /Identity-H "
                    "/DescendantFonts [{} 0 R] /ToUnicode {} 0 R >>",
                    name, first + 1, first + 4),
        fmt::format("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /{} /CIDSystemInfo << "
                    "/Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor {} "
                    "0 R /DW 0 /W [1 [{}]] /CIDToGIDMap {} 0 R >>",
                    name, first + 2, widths, first + 5),
        fmt::format("<< /Type /FontDescriptor /FontName /{} /Flags 4 /FontBBox [{} {} {} {}] "
                    "/ItalicAngle 0 /Ascent {} /Descent {} /CapHeight {} /StemV 80 /FontFile2 {} "
                    "0 R >>",
                    name, box[0], box[1], box[2], box[3], ascent, descent, cap_height, first + 3),
        stream_body(fmt::format("/Length1 {} ", file.size()), file),
        stream_body("", to_unicode_map(face)),
        stream_body("", glyph_map),
    };
}

}  // namespace

struct FallbackFonts::State {
    // The installed fonts ranked for each weight, asked for at the first character that needs
    // them.
    std::array<std::unique_ptr<platform::SystemFonts>, 2> system_fonts;
    // Face index is the position here and is stored in spans and runs, so faces are only ever
    // appended.
    std::vector<std::unique_ptr<Face>> faces;
    // Keyed by path and collection index, so a file is read and loaded once however many
    // characters it serves.
    std::map<std::pair<std::string, int>, std::size_t> face_of_file;
    // Remembers misses too (nullopt), so a character no font has is looked up only once per
    // weight.
    std::map<std::pair<char32_t, bool>, std::optional<std::size_t>> face_of_character;

    std::optional<std::size_t> face_for(char32_t c, bool bold) {
        const auto known = face_of_character.find({c, bold});
        if (known != face_of_character.end()) {
            return known->second;
        }
        std::optional<std::size_t> found;
        // Slot 1 holds the bold ranking and slot 0 the regular one, each made at the first
        // character that needs that weight.
        std::unique_ptr<platform::SystemFonts>& ranked = system_fonts[bold ? 1 : 0];
        if (!ranked) {
            ranked = std::make_unique<platform::SystemFonts>(bold);
        }
        if (const std::optional<platform::FontFile> file = ranked->with_character(c)) {
            const std::pair<std::string, int> key{file->path.string(), file->index};
            const auto loaded = face_of_file.find(key);
            if (loaded != face_of_file.end()) {
                found = loaded->second;
            } else if (Result<std::string> bytes = platform::read_whole_file(file->path)) {
                faces.push_back(std::make_unique<Face>(std::move(*bytes), file->index));
                found = faces.size() - 1;
                face_of_file.emplace(key, *found);
            }
        }
        // The system's choice is checked against the face's own character map; a face that lacks
        // the character stays loaded but is not used for it.
        if (found && !faces[*found]->has(c)) {
            found.reset();
        }
        face_of_character.emplace(std::pair{c, bold}, found);
        return found;
    }

    // An odd-level span is drawn left to right from its last character, mirroring paired
    // characters such as brackets. A mirror without a Windows-1252 byte becomes "?".
    TextRun standard_run(const std::u32string& chars, const Span& span, Font font) const {
        TextRun run;
        const bool reversed = span.level % 2 == 1;
        for (std::size_t k = 0; k < span.end - span.start; ++k) {
            char32_t c = chars[reversed ? span.end - 1 - k : span.start + k];
            FriBidiChar mirrored = 0;
            if (reversed && fribidi_get_mirror_char(c, &mirrored)) {
                c = mirrored;
            }
            const unsigned char byte = win_ansi_code(c).value_or('?');
            run.bytes += static_cast<char>(byte);
            run.width += standard_advance(font, byte);
        }
        return run;
    }

    // The whole text goes in as context while only the span is shaped, so shaping sees the
    // characters on either side.
    TextRun shaped_run(const std::u32string& chars, const Span& span) {
        Face& face = *faces[span.font];
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(chars.data()),
                            static_cast<int>(chars.size()), static_cast<unsigned>(span.start),
                            static_cast<int>(span.end - span.start));
        hb_buffer_set_direction(buffer, span.level % 2 == 1 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        // Direction comes from the level's parity; guessing then fills in script and language from
        // the characters.
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(face.font, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);

        // The characters of a cluster (a letter with its marks) go with its first glyph in
        // reading order that advances, so that readers find them on the line's baseline; the
        // glyphs of a right-to-left run come out in visual order, so reading order is theirs
        // backwards.
        std::vector<std::size_t> clusters;
        // The distinct cluster values, sorted, are the character indices where clusters start; a
        // cluster's text runs to the next start or to the span's end.
        for (unsigned i = 0; i < count; ++i) {
            clusters.push_back(infos[i].cluster);
        }
        std::sort(clusters.begin(), clusters.end());
        clusters.erase(std::unique(clusters.begin(), clusters.end()), clusters.end());
        std::vector<std::u32string> texts(count);
        std::vector<bool> cluster_named(clusters.size(), false);
        const bool reversed = span.level % 2 == 1;
        for (unsigned k = 0; k < count; ++k) {
            // k counts in reading order and i is the glyph index, backwards for a right-to-left
            // run.
            const unsigned i = reversed ? count - 1 - k : k;
            const std::size_t slot = static_cast<std::size_t>(
                std::lower_bound(clusters.begin(), clusters.end(), infos[i].cluster) -
                clusters.begin());
            // The cluster's text goes on its first advancing glyph, or on its last glyph when none
            // advances. For "e" with a combining accent shaped as a base glyph and a zero-advance
            // mark, the base glyph gets both characters and the mark gets none. k + 1 < count
            // keeps i − 1 and i + 1 in range.
            if (!cluster_named[slot] &&
                (positions[i].x_advance != 0 || k + 1 == count ||
                 infos[reversed ? i - 1 : i + 1].cluster != infos[i].cluster)) {
                const std::size_t end = slot + 1 < clusters.size() ? clusters[slot + 1] : span.end;
                texts[i] = chars.substr(infos[i].cluster, end - infos[i].cluster);
                // Readers share a glyph's width among its characters from left to right and
                // read a right-to-left line from the right: such a glyph's characters are
                // mapped in reverse so that they come back in their order.
                if (reversed) {
                    std::reverse(texts[i].begin(), texts[i].end());
                }
                cluster_named[slot] = true;
            }
        }

        TextRun run;
        run.font = span.font;
        for (unsigned i = 0; i < count; ++i) {
            // A glyph with empty text gets its own code, apart from the same glyph carrying text.
            const std::uint16_t code = face.code_for(infos[i].codepoint, texts[i]);
            // The shaped advance, which may include kerning, sets the run's width; the glyph's
            // plain advance is recorded next to it.
            const double advance = positions[i].x_advance * face.per_unit;
            run.glyphs.push_back(
                {code, advance,
                 hb_font_get_glyph_h_advance(face.font, infos[i].codepoint) * face.per_unit,
                 positions[i].x_offset * face.per_unit, positions[i].y_offset * face.per_unit});
            run.width += advance;
        }
        hb_buffer_destroy(buffer);
        return run;
    }
};

FallbackFonts::FallbackFonts() : state_(std::make_unique<State>()) {}
FallbackFonts::~FallbackFonts() = default;

std::vector<TextRun> FallbackFonts::layout(std::string_view text, Font font) {
    const bool bold = font == Font::F2;
    std::u32string chars = characters_of(text);
    const std::size_t n = chars.size();
    std::vector<std::size_t> fonts(n, TextRun::kStandard);
    for (std::size_t i = 0; i < n; ++i) {
        // A character with a Windows-1252 byte stays in the standard font, even when a neighbour
        // uses an embedded one.
        if (win_ansi_code(chars[i])) {
            continue;
        }
        if (const std::optional<std::size_t> face = state_->face_for(chars[i], bold)) {
            fonts[i] = *face;
        } else if (const std::optional<std::size_t> replacement =
                       state_->face_for(kReplacement, bold)) {
            chars[i] = kReplacement;
            fonts[i] = *replacement;
        } else {
            // With no font for U+FFFD either, the character becomes "?" in the standard font.
            chars[i] = U'?';
        }
    }
    // A mark is drawn with the character it sits on, and a blank between two characters of one
    // embedded font with that font, so that shaping sees them together.
    for (std::size_t i = 1; i < n; ++i) {
        // Going left to right lets a chain of marks follow its base into one font. The mark moves
        // into its base's face if that face has it; otherwise the base moves into the mark's face
        // if that face has the base.
        if ((is_mark(chars[i]) || chars[i] == U'\u200D') && fonts[i] != fonts[i - 1]) {
            if (fonts[i - 1] != TextRun::kStandard && state_->faces[fonts[i - 1]]->has(chars[i])) {
                fonts[i] = fonts[i - 1];
            } else if (fonts[i] != TextRun::kStandard &&
                       state_->faces[fonts[i]]->has(chars[i - 1])) {
                fonts[i - 1] = fonts[i];
            }
        }
    }
    // Keeps a word gap inside one embedded span, so shaping is not split at the blank, but only
    // when the face has a space glyph.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (chars[i] == U' ' && fonts[i - 1] != TextRun::kStandard &&
            fonts[i - 1] == fonts[i + 1] && state_->faces[fonts[i - 1]]->has(U' ')) {
            fonts[i] = fonts[i - 1];
        }
    }

    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiLevel> levels(n);
    const auto* codes = reinterpret_cast<const FriBidiChar*>(chars.data());
    fribidi_get_bidi_types(codes, static_cast<FriBidiStrIndex>(n), types.data());
    fribidi_get_bracket_types(codes, static_cast<FriBidiStrIndex>(n), types.data(),
                              brackets.data());
    // FRIBIDI_PAR_ON lets fribidi take the paragraph direction from the text's first strong
    // character.
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(),
                                            static_cast<FriBidiStrIndex>(n), &direction,
                                            levels.data()) == 0) {
        // If fribidi fails, every character is treated as left-to-right at level 0.
        std::fill(levels.begin(), levels.end(), 0);
    }

    std::vector<Span> spans;
    for (std::size_t i = 0; i < n; ++i) {
        // A new span starts wherever the font or the level changes, so each span can be drawn by
        // one run.
        if (spans.empty() || spans.back().font != fonts[i] || spans.back().level != levels[i]) {
            spans.push_back({i, i + 1, fonts[i], levels[i]});
        } else {
            spans.back().end = i + 1;
        }
    }
    // After reordering, the runs come out left to right as they are drawn.
    reorder_visually(spans);

    std::vector<TextRun> runs;
    for (const Span& span : spans) {
        runs.push_back(span.font == TextRun::kStandard ? state_->standard_run(chars, span, font)
                                                       : state_->shaped_run(chars, span));
    }
    return runs;
}

// Counts every loaded face, including one loaded for a character it turned out to lack; objects
// writes six objects for each.
std::size_t FallbackFonts::font_count() const { return state_->faces.size(); }

std::vector<std::string> FallbackFonts::objects(std::size_t first) const {
    std::vector<std::string> objects;
    for (std::size_t i = 0; i < state_->faces.size(); ++i) {
        // Face i's objects start at first + 6i, so the six-object blocks follow one another
        // without gaps.
        for (std::string& object : font_objects(*state_->faces[i], i, first + 6 * i)) {
            objects.push_back(std::move(object));
        }
    }
    return objects;
}

}  // namespace rudi::pdf
