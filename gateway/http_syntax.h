#pragma once

#include <string_view>

namespace rudi::gateway {

// An HTTP token (a method or a header name): one or more of the letters, digits and
// ! # $ % & ' * + - . ^ _ ` | ~
bool is_http_token(std::string_view text);

// A header value that HTTP allows on the wire: no control byte but tab, no DEL. A line
// break in a value would otherwise start a header of its own.
bool is_http_header_value(std::string_view text);

}  // namespace rudi::gateway
