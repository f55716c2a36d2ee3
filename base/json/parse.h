#pragma once

#include <string_view>

#include "base/json/value.h"
#include "base/result.h"

namespace rudi::json {

// Parses one whole JSON text (blanks allowed around it) into a value. Numbers keep their
// integer-ness: a non-negative integer that fits 64 bits is unsigned, a negative one that fits
// is signed, every other number (fraction, exponent, -0, too many digits) is a float. A key
// given twice keeps its last value. Faults end with " at line L column C".
Result<Value> parse(std::string_view text);

}  // namespace rudi::json
