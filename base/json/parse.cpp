/*
 * Reads one value with a Reader and then requires that only blanks remain; either fault is passed
 * through unchanged.
 */
#include "base/json/parse.h"

#include "base/json/reader.h"

namespace rudi::json {

Result<Value> parse(std::string_view text) {
    Reader reader(text);
    auto value = reader.read_value();
    if (!value) return value;
    if (auto s = reader.finish(); !s) return fail(s.error());
    return value;
}

}  // namespace rudi::json
