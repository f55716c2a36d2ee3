/*
 * Builds a PDF in memory. Drawing calls append PDF operators to the current page's content,
 * ensure_space closes a full page with its footer and starts a freshly painted one, and
 * finish_document adds the last footer and serialises everything. Text whose characters all map to
 * WinAnsi goes straight to the Helvetica fonts F1 and F2. Other text is laid out by fallback
 * fonts, created on first need, whose fonts become F3 onward. Object numbers follow the order of
 * appends: catalog 1, page tree 2, each page and its content stream in pairs, then the two fonts,
 * the logo image and six objects per fallback font.
 */
#include "export/pdf_builder.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>
#include <span>
#include <utility>

#include "base/utf8.h"
#include "export/fixed_number.h"
#include "export/pdf_fallback_fonts.h"
#include "export/pdf_logo.h"
#include "export/pdf_standard_fonts.h"
#include "export/pdf_text.h"

namespace rudi::pdf {
namespace {

constexpr double kOutlineWidth = 0.6;
constexpr double kFooterSize = 7.5;
constexpr Rgb kFooterColour = grey(0.45);
constexpr std::string_view kLogoName = "Logo";

// Colour components print with three decimals, while coordinates and widths print with one.
std::string colour_text(Rgb c) {
    return fmt::format("{} {} {}", fixed_number(c.r, 3), fixed_number(c.g, 3),
                       fixed_number(c.b, 3));
}

std::string coordinate(double value) { return fixed_number(value, 1); }

// One operator line, formatted straight into the page content.
template <class... Args>
void append_line(std::string& content, fmt::format_string<Args...> format, Args&&... args) {
    fmt::format_to(std::back_inserter(content), format, std::forward<Args>(args)...);
    content += '\n';
}

std::string_view font_name(Font font) { return font == Font::F1 ? "F1" : "F2"; }

void append_object(std::string& out, std::vector<std::size_t>& offsets, std::string_view body) {
    // The object number is the count after this push, so objects are numbered from 1 in append
    // order and the offsets double as the cross-reference table.
    offsets.push_back(out.size());
    fmt::format_to(std::back_inserter(out), "{} 0 obj\n{}\nendobj\n", offsets.size(), body);
}

// A stream object, its data copied once, straight into the file.
void append_stream_object(std::string& out, std::vector<std::size_t>& offsets,
                          std::string_view dictionary_head, std::span<const unsigned char> data) {
    offsets.push_back(out.size());
    fmt::format_to(std::back_inserter(out), "{} 0 obj\n<< {}/Length {} >>\nstream\n",
                   offsets.size(), dictionary_head, data.size());
    // Length is the exact byte count, written before the raw bytes.
    out.append(reinterpret_cast<const char*>(data.data()), data.size());
    out += "\nendstream\nendobj\n";
}

std::span<const unsigned char> bytes_of(std::string_view text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// True when every character of the text has a WinAnsi byte: the standard fonts draw it alone.
bool is_win_ansi_text(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Char d = decode_utf8_char(text.substr(pos));
        // Bad UTF-8 also takes the fallback path.
        if (!d.valid() || !win_ansi_code(d.code)) {
            return false;
        }
        pos += d.length;
    }
    return true;
}

std::string glyph_code(std::uint16_t code) { return fmt::format("<{:04X}>", code); }

// The operators that draw one run of embedded glyphs from `x`: glyphs without an offset in
// one TJ array (with a correction where shaping moved a glyph by other than its declared
// advance), each glyph with an offset at its own place.
void append_glyphs(std::string& line, const TextRun& run, double x, double y, double size) {
    double pen = x;
    bool open = false;
    for (const PlacedGlyph& glyph : run.glyphs) {
        // Glyph metrics are in thousandths of the font size.
        const double scale = size / 1000.0;
        if (glyph.x_offset != 0.0 || glyph.y_offset != 0.0) {
            // An offset glyph gets its own text matrix, so any open TJ array is closed first.
            if (open) {
                line += "] TJ";
                open = false;
            }
            fmt::format_to(std::back_inserter(line), " 1 0 0 1 {} {} Tm {} Tj",
                           fixed_number(pen + glyph.x_offset * scale, 2),
                           fixed_number(y + glyph.y_offset * scale, 2), glyph_code(glyph.code));
        } else {
            if (!open) {
                fmt::format_to(std::back_inserter(line), " 1 0 0 1 {} {} Tm [",
                               fixed_number(pen, 2), fixed_number(y, 2));
                open = true;
            }
            line += glyph_code(glyph.code);
            // A shaped advance shorter than the declared one gives a positive number, which in a
            // TJ array moves the next glyph left: declared 556 and shaped 550 write 6.0. Smaller
            // gaps would print as 0.0 and are left out.
            const double correction = glyph.declared_advance - glyph.advance;
            if (std::abs(correction) >= 0.05) {
                fmt::format_to(std::back_inserter(line), " {} ", fixed_number(correction, 1));
            }
        }
        // The pen follows the shaped advance in every case, so the next run or matrix starts where
        // shaping put it.
        pen += glyph.advance * scale;
    }
    if (open) {
        line += "] TJ";
    }
}

}  // namespace

PdfBuilder::~PdfBuilder() = default;

FallbackFonts& PdfBuilder::fallback_fonts() const {
    // Created on first use by draw_text or text_width; when it never was, finish_document embeds
    // no fallback font.
    if (!fallback_fonts_) {
        fallback_fonts_ = std::make_unique<FallbackFonts>();
    }
    return *fallback_fonts_;
}

PdfBuilder::PdfBuilder(double page_width, double page_height, bool landscape)
    : page_width_(page_width), page_height_(page_height), landscape_(landscape) {
    // Every page, the first included, begins with a full white rectangle.
    paint_background();
}

void PdfBuilder::paint_background() { fill_rect(0.0, 0.0, page_width_, page_height_, kWhite); }

void PdfBuilder::fill_rect(double x, double y, double width, double height, Rgb colour) {
    append_line(content_, "q {} rg {} {} {} {} re f Q", colour_text(colour), coordinate(x),
                coordinate(y), coordinate(width), coordinate(height));
}

void PdfBuilder::stroke_rect(double x, double y, double width, double height, Rgb colour) {
    append_line(content_, "q {} RG {} w {} {} {} {} re S Q", colour_text(colour),
                coordinate(kOutlineWidth), coordinate(x), coordinate(y), coordinate(width),
                coordinate(height));
}

void PdfBuilder::draw_line(double x1, double y1, double x2, double y2, double line_width,
                           Rgb colour) {
    append_line(content_, "q {} RG {} w {} {} m {} {} l S Q", colour_text(colour),
                coordinate(line_width), coordinate(x1), coordinate(y1), coordinate(x2),
                coordinate(y2));
}

void PdfBuilder::draw_text(std::string_view text, double x, double y, double size, Font font,
                           Rgb colour) {
    if (!is_win_ansi_text(text)) {
        const std::vector<TextRun> runs = fallback_fonts().layout(text, font);
        std::string line = fmt::format("BT {} rg", colour_text(colour));
        double pen = x;
        for (const TextRun& run : runs) {
            // Runs the standard font can draw keep the caller's font. The others select embedded
            // font run.font + 3, matching the F3-onward names in each page's resources.
            if (run.font == TextRun::kStandard) {
                fmt::format_to(std::back_inserter(line), " /{} {} Tf 1 0 0 1 {} {} Tm ({}) Tj",
                               font_name(font), coordinate(size), fixed_number(pen, 2),
                               fixed_number(y, 2), pdf_escape(run.bytes));
            } else {
                fmt::format_to(std::back_inserter(line), " /F{} {} Tf", run.font + 3,
                               coordinate(size));
                append_glyphs(line, run, pen, y, size);
            }
            // Every run, whatever its font, moves the pen by its width scaled from thousandths to
            // the size.
            pen += run.width * size / 1000.0;
        }
        append_line(content_, "{} ET", line);
        return;
    }
    append_line(content_, "BT {} rg /{} {} Tf 1 0 0 1 {} {} Tm ({}) Tj ET", colour_text(colour),
                font_name(font), coordinate(size), coordinate(x), coordinate(y),
                pdf_escape(win_ansi_bytes(text)));
}

void PdfBuilder::draw_lines(const std::vector<std::string>& lines, double x, double y, double step,
                            double size, Font font, Rgb colour) {
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // Line k sits k steps below the first baseline.
        draw_text(lines[k], x, y - step * static_cast<double>(k), size, font, colour);
    }
}

double PdfBuilder::text_width(std::string_view text, double size, Font font) const {
    std::uint32_t advance = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Char d = decode_utf8_char(text.substr(pos));
        const std::optional<unsigned char> byte = d.valid() ? win_ansi_code(d.code) : std::nullopt;
        // One character outside WinAnsi makes the fallback layout measure the whole text,
        // including what was already summed.
        if (!byte) {
            double width = 0.0;
            for (const TextRun& run : fallback_fonts().layout(text, font)) {
                width += run.width;
            }
            return width * size / 1000.0;
        }
        advance += standard_advance(font, *byte);
        pos += d.length;
    }
    // For example, a total advance of 2500 at size 10 is 25 points.
    return advance * size / 1000.0;
}

void PdfBuilder::draw_logo(double y, double width, double height) {
    append_line(content_, "q {} 0 0 {} {} {} cm /{} Do Q", coordinate(width), coordinate(height),
                coordinate(kLeftMargin), coordinate(y), kLogoName);
}

void PdfBuilder::draw_footer() {
    draw_text(fmt::format("RUDI Quote | Page {}", page_number_), kLeftMargin, kFooterBaseline,
              kFooterSize, Font::F1, kFooterColour);
}

void PdfBuilder::ensure_space(double room) {
    // Written as "below" so that a cursor that is not a number never breaks the page.
    if (!(y_ - room < kBreakLimit)) {
        return;
    }
    // The footer goes onto the page being closed, with that page's number, before the count moves
    // on.
    draw_footer();
    pages_.push_back(std::exchange(content_, std::string()));
    ++page_number_;
    paint_background();
    // The cursor restarts at the top that fits the orientation.
    y_ = landscape_ ? kTopLandscape : kTopPortrait;
}

std::string PdfBuilder::finish_document() {
    draw_footer();
    pages_.push_back(std::exchange(content_, std::string()));

    const std::size_t page_count = pages_.size();
    // With two pages, the pages are objects 3 and 5, the contents 4 and 6, F1 is 7, F2 is 8, the
    // logo is 9 and a first fallback font starts at 10.
    const std::size_t f1 = 2 * page_count + 3;
    const std::size_t f2 = f1 + 1;
    const std::size_t image = f1 + 2;
    const std::span<const unsigned char> logo = logo_pixels();

    std::size_t content_bytes = 0;
    for (const std::string& page : pages_) {
        content_bytes += page.size();
    }
    std::string out;
    // A size estimate: all content, the logo pixels, about 400 bytes per page and 1024 more.
    out.reserve(content_bytes + logo.size() + 400 * page_count + 1024);
    std::vector<std::size_t> offsets;
    offsets.reserve(image);

    out += "%PDF-1.4\n";
    append_object(out, offsets, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (std::size_t i = 0; i < page_count; ++i) {
        kids += fmt::format("{}{} 0 R", i == 0 ? "" : " ", 2 * i + 3);
    }
    append_object(out, offsets,
                  fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, page_count));
    const std::size_t embedded = fallback_fonts_ ? fallback_fonts_->font_count() : 0;
    std::string embedded_resources;
    for (std::size_t i = 0; i < embedded; ++i) {
        // Fallback font i is referenced at image + 1 + 6i, so each font must occupy six objects in
        // the order objects() yields them.
        fmt::format_to(std::back_inserter(embedded_resources), " /F{} {} 0 R", i + 3,
                       image + 1 + 6 * i);
    }
    // The media box uses whole points.
    const std::string width = fixed_number(page_width_, 0);
    const std::string height = fixed_number(page_height_, 0);
    for (std::size_t i = 0; i < page_count; ++i) {
        append_object(
            out, offsets,
            fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {} {}] "
                        "/Resources << /Font << /F1 {} 0 R /F2 {} 0 R{} >>"
                        " /XObject << /{} {} 0 R >> >> /Contents {} 0 R >>",
                        width, height, f1, f2, embedded_resources, kLogoName, image, 2 * i + 4));
        // Appended straight after its page object, the stream gets number 2i + 4, the one the page
        // names as Contents.
        append_stream_object(out, offsets, "", bytes_of(pages_[i]));
    }
    append_object(
        out, offsets,
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    append_object(out, offsets,
                  "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding "
                  "/WinAnsiEncoding >>");
    append_stream_object(out, offsets,
                         fmt::format("/Type /XObject /Subtype /Image /Width {} /Height {} "
                                     "/ColorSpace /DeviceRGB /BitsPerComponent 8 ",
                                     kLogoWidth, kLogoHeight),
                         logo);
    if (embedded > 0) {
        // The first number these objects will get is passed in, and appending them right here
        // makes that number true.
        for (const std::string& object : fallback_fonts_->objects(image + 1)) {
            append_object(out, offsets, object);
        }
    }

    const std::size_t xref_offset = out.size();
    // Entry 0 is the free-list head; each object then gets its byte offset padded to ten digits.
    out += fmt::format("xref\n0 {}\n0000000000 65535 f \n", offsets.size() + 1);
    for (const std::size_t offset : offsets) {
        out += fmt::format("{:010} 00000 n \n", offset);
    }
    out += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n",
                       offsets.size() + 1, xref_offset);
    pages_.clear();
    return out;
}

}  // namespace rudi::pdf
