#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace rudi::json {

// A JSON number remembers whether it was written as an integer, so that fault texts can
// tell "integer `5`" from "floating point `5.0`".
struct Number {
    enum class Kind { unsigned_int, signed_int, floating };
    Kind kind = Kind::unsigned_int;
    std::uint64_t u = 0;  // kind == unsigned_int
    std::int64_t i = 0;   // kind == signed_int (always negative)
    double f = 0.0;       // kind == floating

    static Number of_unsigned(std::uint64_t v) { return {Kind::unsigned_int, v, 0, 0.0}; }
    static Number of_signed(std::int64_t v) {
        return v >= 0 ? of_unsigned(static_cast<std::uint64_t>(v))
                      : Number{Kind::signed_int, 0, v, 0.0};
    }
    static Number of_double(double v) { return {Kind::floating, 0, 0, v}; }

    double as_double() const {
        switch (kind) {
            case Kind::unsigned_int:
                return static_cast<double>(u);
            case Kind::signed_int:
                return static_cast<double>(i);
            case Kind::floating:
                return f;
        }
        return f;
    }
    bool operator==(const Number&) const = default;
};

class Value;
using Array = std::vector<Value>;
// std::string compares bytes as unsigned char, so iteration is in ascending byte order of keys.
using Object = std::map<std::string, Value, std::less<>>;

class Value {
  public:
    using Storage = std::variant<std::nullptr_t, bool, Number, std::string, Array, Object>;

    Value() : v_(nullptr) {}
    Value(std::nullptr_t) : v_(nullptr) {}
    Value(bool b) : v_(b) {}
    Value(Number n) : v_(n) {}
    Value(double d) : v_(Number::of_double(d)) {}
    Value(int n) : v_(Number::of_signed(n)) {}
    Value(std::int64_t n) : v_(Number::of_signed(n)) {}
    Value(std::uint64_t n) : v_(Number::of_unsigned(n)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(Array a) : v_(std::move(a)) {}
    Value(Object o) : v_(std::move(o)) {}

    bool is_null() const { return std::holds_alternative<std::nullptr_t>(v_); }
    bool is_bool() const { return std::holds_alternative<bool>(v_); }
    bool is_number() const { return std::holds_alternative<Number>(v_); }
    bool is_string() const { return std::holds_alternative<std::string>(v_); }
    bool is_array() const { return std::holds_alternative<Array>(v_); }
    bool is_object() const { return std::holds_alternative<Object>(v_); }

    bool as_bool() const { return std::get<bool>(v_); }
    const Number& as_number() const { return std::get<Number>(v_); }
    const std::string& as_string() const { return std::get<std::string>(v_); }
    const Array& as_array() const { return std::get<Array>(v_); }
    const Object& as_object() const { return std::get<Object>(v_); }
    Array& as_array() { return std::get<Array>(v_); }
    Object& as_object() { return std::get<Object>(v_); }

    // The member of an object with this key, or nullptr (also when this is not an object).
    const Value* find(std::string_view key) const {
        if (!is_object()) return nullptr;
        auto it = as_object().find(key);
        return it == as_object().end() ? nullptr : &it->second;
    }

    const Storage& storage() const { return v_; }
    bool operator==(const Value&) const = default;

  private:
    Storage v_;
};

}  // namespace rudi::json
