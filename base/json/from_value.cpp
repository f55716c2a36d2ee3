/*
 * Turns a JSON value into a typed field by checking its kind first, and words any mismatch with
 * describe and the shared fault texts.
 */
#include "base/json/from_value.h"

#include "base/json/describe.h"
#include "base/json/faults.h"

namespace rudi::json {

Result<std::string> string_from_value(const Value& value) {
    if (!value.is_string()) return fail(invalid_type(describe(value), "a string"));
    return value.as_string();
}

Result<double> f64_from_value(const Value& value) {
    if (!value.is_number()) return fail(invalid_type(describe(value), "f64"));
    // Any number kind is accepted and converted, so integers such as 3 or -3 become 3.0 and -3.0.
    return value.as_number().as_double();
}

Result<std::uint64_t> u64_from_value(const Value& value) {
    if (!value.is_number()) return fail(invalid_type(describe(value), "u64"));
    const Number& n = value.as_number();
    // Only the unsigned kind passes. A negative integer is the right type with a wrong value,
    // while a float, even 1.0, is the wrong type.
    switch (n.kind) {
        case Number::Kind::unsigned_int:
            return n.u;
        case Number::Kind::signed_int:
            return fail(invalid_value(describe(n), "u64"));
        case Number::Kind::floating:
            break;
    }
    return fail(invalid_type(describe(n), "u64"));
}

Result<bool> bool_from_value(const Value& value) {
    if (!value.is_bool()) return fail(invalid_type(describe(value), "a boolean"));
    return value.as_bool();
}

Result<std::optional<std::string>> optional_string_from_value(const Value& value) {
    // Null is the only way to give none; every other non-string kind is refused.
    if (value.is_null()) return std::optional<std::string>();
    if (!value.is_string()) return fail(invalid_type(describe(value), "a string"));
    return std::optional<std::string>(value.as_string());
}

}  // namespace rudi::json
