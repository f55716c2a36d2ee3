#pragma once

#include <string>

namespace rudi::pdf {

// The value in fixed notation with exactly `decimals` digits after the point (none and no
// point for 0): the exact binary value rounded to the nearest, an exact tie to the even
// digit, no grouping, a minus sign for every negative value, negative zero included.
// Independent of the process locale.
std::string fixed_number(double value, int decimals);

}  // namespace rudi::pdf
