#pragma once

#include <string>
#include <string_view>

namespace rudi::store::test {

// True when the text has the shape, character by character: 'd' a decimal digit, 'h' a
// lower-case hexadecimal digit, 'v' one of 8, 9, a, b; any other character stands for itself.
inline bool has_shape(std::string_view text, std::string_view shape) {
    if (text.size() != shape.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool digit = c >= '0' && c <= '9';
        bool fits = false;
        switch (shape[i]) {
            case 'd':
                fits = digit;
                break;
            case 'h':
                fits = digit || (c >= 'a' && c <= 'f');
                break;
            case 'v':
                fits = c == '8' || c == '9' || c == 'a' || c == 'b';
                break;
            default:
                fits = c == shape[i];
        }
        if (!fits) return false;
    }
    return true;
}

inline bool is_uuid_v4(std::string_view text) {
    return has_shape(text, "hhhhhhhh-hhhh-4hhh-vhhh-hhhhhhhhhhhh");
}

// A timestamp as this store writes it: whole seconds, or 3, 6 or 9 fraction digits.
inline bool is_store_timestamp(std::string_view text) {
    for (std::string_view fraction : {"", ".ddd", ".dddddd", ".ddddddddd"}) {
        std::string shape = "dddd-dd-ddTdd:dd:dd";
        shape += fraction;
        shape += "+00:00";
        if (has_shape(text, shape)) return true;
    }
    return false;
}

}  // namespace rudi::store::test
