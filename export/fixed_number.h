#pragma once

#include <string>

namespace rudi {

// The number form of both exported documents: fixed notation with `decimals` digits after the
// point (none and no point for 0), the exact binary value rounded to the nearest with an exact
// tie to the even digit, no grouping, never an exponent, a minus sign for every negative value
// (negative zero included). Independent of the process locale.
std::string fixed_number(double value, int decimals);

// The same form appended to a growing text.
void append_fixed_number(std::string& out, double value, int decimals);

}  // namespace rudi
