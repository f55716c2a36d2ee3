/*
 * Checks text against HTTP token and header-value syntax one byte at a time, without using the
 * locale.
 */
#include "gateway/http_syntax.h"

#include <algorithm>

namespace rudi::gateway {
namespace {

bool is_token_char(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // Bytes 0x80 and above, and separators such as space, "/", ":" or "(", reach this line and are
    // refused.
    return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

bool is_http_token(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return is_token_char(c); });
}

bool is_http_header_value(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char ch) {
        auto c = static_cast<unsigned char>(ch);
        return c == '\t' || (c >= 0x20 && c != 0x7F);
    });
}

}  // namespace rudi::gateway
