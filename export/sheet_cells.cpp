#include "export/sheet_cells.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "export/utf8_text.h"

namespace rudi::xlsx {
namespace {

bool allowed_in_xml(char32_t c) {
    if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
    return c != 0xFFFE && c != 0xFFFF;
}

}  // namespace

std::string column_name(int column) {
    std::string reversed;
    for (int n = column; n > 0; n = (n - 1) / 26) {
        reversed.push_back(static_cast<char>('A' + (n - 1) % 26));
    }
    return {reversed.rbegin(), reversed.rend()};
}

std::string xml_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

std::string without_xml_invalid(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t code_point = 0;
        const std::size_t length = utf8_sequence_length(text, code_point);
        if (length == 0) {
            text.remove_prefix(1);
            continue;
        }
        if (allowed_in_xml(code_point)) out.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return out;
}

std::string number_text(double value, int decimals) {
    // Room for the 309 integer digits of the largest double, the sign, the point and decimals.
    std::array<char, 400> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    if (result.ec != std::errc{}) return {};
    return std::string(buffer.data(), result.ptr);
}

std::string inline_string_cell(int row, int column, std::string_view text, int style) {
    std::string out = "<c r=\"";
    out += column_name(column);
    out += std::to_string(row);
    out += "\" t=\"inlineStr\" s=\"";
    out += std::to_string(style);
    out += "\"><is><t>";
    out += xml_escape(without_xml_invalid(text));
    out += "</t></is></c>";
    return out;
}

std::string number_cell(int row, int column, double value, int style) {
    if (!std::isfinite(value)) return inline_string_cell(row, column, "", style);
    std::string out = "<c r=\"";
    out.push_back(static_cast<char>(64 + column));
    out += std::to_string(row);
    out += "\" s=\"";
    out += std::to_string(style);
    out += "\"><v>";
    out += number_text(value, 2);
    out += "</v></c>";
    return out;
}

std::string header_cells(std::span<const std::string_view> headers, int column_before, int row) {
    std::string out;
    int column = column_before;
    for (const std::string_view header : headers) {
        out += inline_string_cell(row, ++column, header, 4);
    }
    return out;
}

std::string sheet_row_xml(int row, std::span<const std::string> cells) {
    std::string out = "<row r=\"";
    out += std::to_string(row);
    out += "\">";
    for (const std::string& cell : cells) out += cell;
    out += "</row>";
    return out;
}

}  // namespace rudi::xlsx
