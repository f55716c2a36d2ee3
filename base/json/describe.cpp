/*
 * Produces the short descriptions of JSON values used in type and value faults: null, booleans,
 * integers by sign and magnitude, floats through the writer's float notation, strings quoted with
 * debug-style escaping, arrays as "sequence" and objects as "map".
 */
#include "base/json/describe.h"

#include <fmt/format.h>

#include "base/json/writer.h"

namespace rudi::json {

namespace {

// Control characters are shown as \u{hex}; the common ones by their short escapes.
void append_escaped_debug(std::string_view text, std::string& out) {
    // Walks bytes rather than characters; the text is looked at as UTF-8 only to spot the two-byte
    // controls that start with 0xC2.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"':
                out += "\\\"";
                continue;
            case '\\':
                out += "\\\\";
                continue;
            case '\0':
                out += "\\0";
                continue;
            case '\t':
                out += "\\t";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\r':
                out += "\\r";
                continue;
            default:
                break;
        }
        if (c < 0x20 || c == 0x7F) {
            fmt::format_to(std::back_inserter(out), "\\u{{{:x}}}", c);
        } else if (c == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            // U+0080 to U+009F, the second block of control characters.
            fmt::format_to(std::back_inserter(out), "\\u{{{:x}}}",
                           static_cast<unsigned char>(text[i + 1]));
            ++i;
        } else {
            // Any other byte, including the rest of a multi-byte UTF-8 character, is copied
            // unchanged.
            out += static_cast<char>(c);
        }
    }
}

}  // namespace

std::string describe_integer(std::uint64_t magnitude, bool negative) {
    return fmt::format("integer `{}{}`", negative ? "-" : "", magnitude);
}

std::string describe_float(double value) {
    std::string out = "floating point `";
    write_float_notation(value, out);
    out += '`';
    return out;
}

std::string describe_string(std::string_view text) {
    std::string out = "string \"";
    append_escaped_debug(text, out);
    out += '"';
    return out;
}

std::string describe(const Number& number) {
    switch (number.kind) {
        case Number::Kind::unsigned_int:
            return describe_integer(number.u, false);
        case Number::Kind::signed_int:
            // Negating in unsigned arithmetic gives the magnitude without overflow even for the
            // smallest int64: -9223372036854775808 becomes 9223372036854775808.
            return describe_integer(0 - static_cast<std::uint64_t>(number.i), true);
        case Number::Kind::floating:
            return describe_float(number.f);
    }
    // Reached only if kind holds none of the listed enumerators.
    return describe_float(number.as_double());
}

std::string describe(const Value& value) {
    // Checked in order; a value that is none of null, bool, number, string or array is described
    // as a map.
    if (value.is_null()) return "null";
    if (value.is_bool()) return value.as_bool() ? "boolean `true`" : "boolean `false`";
    if (value.is_number()) return describe(value.as_number());
    if (value.is_string()) return describe_string(value.as_string());
    if (value.is_array()) return "sequence";
    return "map";
}

}  // namespace rudi::json
