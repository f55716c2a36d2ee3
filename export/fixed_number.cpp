#include "export/fixed_number.h"

#include <array>
#include <charconv>

namespace rudi {

void append_fixed_number(std::string& out, double value, int decimals) {
    // Room for the 309 integer digits of the largest double, the sign, the point and the
    // decimals the documents use.
    std::array<char, 400> buffer;
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed, decimals);
    if (error == std::errc{}) out.append(buffer.data(), end);
}

std::string fixed_number(double value, int decimals) {
    std::string out;
    append_fixed_number(out, value, decimals);
    return out;
}

}  // namespace rudi
