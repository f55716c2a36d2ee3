/*
 * Writes the XML of worksheet rows and cells for the workbook's sheet part. Each cell form has an
 * append_ version that grows a caller's string, and a returning version that wraps it in a fresh
 * one. Inline-string text goes through a single pass that decodes UTF-8, drops what XML 1.0 cannot
 * carry and escapes the rest, while xml_escape only escapes. A row is opened with
 * append_row_start, filled with cells and closed with append_row_end.
 */
#include "export/sheet_cells.h"

#include <array>
#include <charconv>
#include <cmath>

#include "base/utf8.h"
#include "export/fixed_number.h"

namespace rudi::xlsx {
namespace {

// Tab, line feed and carriage return are the only controls below 0x20 that are kept, and the two
// noncharacters are refused. Everything else the decoder accepts passes, DEL (0x7F) included.
bool allowed_in_xml(char32_t c) {
    if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
    return c != 0xFFFE && c != 0xFFFF;
}

void append_int(std::string& out, int value) {
    // Sixteen bytes exceed the eleven characters of the longest 32-bit int, so to_chars has room
    // and result.ptr marks the end of the digits.
    std::array<char, 16> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

// The escaped form of one byte of text: the five characters as entities, every other byte as
// it is.
void append_escaped(std::string& out, char c) {
    switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out.push_back(c);
    }
}

// Appends the text cleaned of XML-invalid characters, then escaped, in one pass.
void append_cell_text(std::string& out, std::string_view text) {
    while (!text.empty()) {
        const Utf8Char c = decode_utf8_char(text);
        if (c.valid() && allowed_in_xml(c.code)) {
            // A one-byte character is ASCII and may need an entity. The bytes of a longer valid
            // character are all 0x80 or above, so none is one of the five, and they are copied as
            // they are.
            if (c.length == 1) {
                append_escaped(out, text.front());
            } else {
                out.append(text.substr(0, c.length));
            }
        }
        // Refused characters and invalid sequences are skipped by the same length, so their bytes
        // vanish without trace.
        text.remove_prefix(c.length);
    }
}

// The opening of a cell without a type, all but the start tag's closing: `<c r="F5" s="3"`.
// The column is named by a single letter (1 to 26).
void append_lettered_cell_head(std::string& out, int row, int column, CellStyle style) {
    out += "<c r=\"";
    out.push_back(static_cast<char>(64 + column));
    append_int(out, row);
    out += "\" s=\"";
    append_int(out, static_cast<int>(style));
    out += '"';
}

}  // namespace

std::string column_name(int column) {
    std::string reversed;
    // Each step takes the last letter from (n - 1) % 26 and moves on to (n - 1) / 26; the minus
    // one is what removes the zero digit. For 28: 27 % 26 = 1 gives 'B', then n = 1 gives 'A', and
    // reversing yields "AB". A column of zero or less gives an empty name.
    for (int n = column; n > 0; n = (n - 1) / 26) {
        reversed.push_back(static_cast<char>('A' + (n - 1) % 26));
    }
    return {reversed.rbegin(), reversed.rend()};
}

std::string xml_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) append_escaped(out, c);
    return out;
}

void append_inline_string_cell(std::string& out, int row, int column, std::string_view text,
                               CellStyle style) {
    out += "<c r=\"";
    if (column >= 1 && column <= 26) {
        out.push_back(static_cast<char>('A' + column - 1));
    } else {
        out += column_name(column);
    }
    append_int(out, row);
    out += "\" t=\"inlineStr\" s=\"";
    append_int(out, static_cast<int>(style));
    out += "\"><is><t>";
    append_cell_text(out, text);
    out += "</t></is></c>";
}

void append_number_cell(std::string& out, int row, int column, double value, CellStyle style) {
    if (!std::isfinite(value)) {
        append_inline_string_cell(out, row, column, "", style);
        return;
    }
    append_lettered_cell_head(out, row, column, style);
    out += "><v>";
    // Two decimals, as the tests show: 1234.5 is written 1234.50 and -0.004 as -0.00.
    append_fixed_number(out, value, 2);
    out += "</v></c>";
}

void append_styled_empty_cell(std::string& out, int row, int column, CellStyle style) {
    append_lettered_cell_head(out, row, column, style);
    out += "/>";
}

void append_header_cells(std::string& out, std::span<const std::string_view> headers,
                         int column_before, int row) {
    // The pre-increment puts the first header at column_before + 1. With 0 the headers start in A;
    // with 25 they start in Z and then go to AA.
    int column = column_before;
    for (const std::string_view header : headers) {
        append_inline_string_cell(out, row, ++column, header, CellStyle::Header);
    }
}

void append_row_start(std::string& out, int row) {
    out += "<row r=\"";
    append_int(out, row);
    out += "\">";
}

void append_row_end(std::string& out) { out += "</row>"; }

std::string inline_string_cell(int row, int column, std::string_view text, CellStyle style) {
    std::string out;
    append_inline_string_cell(out, row, column, text, style);
    return out;
}

std::string number_cell(int row, int column, double value, CellStyle style) {
    std::string out;
    append_number_cell(out, row, column, value, style);
    return out;
}

std::string header_cells(std::span<const std::string_view> headers, int column_before, int row) {
    std::string out;
    append_header_cells(out, headers, column_before, row);
    return out;
}

std::string sheet_row_xml(int row, std::span<const std::string> cells) {
    std::string out;
    append_row_start(out, row);
    for (const std::string& cell : cells) out += cell;
    append_row_end(out);
    return out;
}

}  // namespace rudi::xlsx
