/*
 * Writes compact JSON, with no whitespace, by appending to a caller's string. shortest_decimal
 * takes a double's shortest round-trip scientific form from std::to_chars, and
 * write_float_notation lays those digits out in fixed or exponent form. write_f64 turns non-finite
 * values into null. write_value walks a Value recursively and picks the writer for each kind, and
 * to_json starts that walk on an empty string.
 */
#include "base/json/writer.h"

#include <charconv>
#include <cmath>

#include "base/json/plain_runs.h"

namespace rudi::json {

namespace {

// The sign, the significant digits and the decimal exponent of the first digit, as the
// shortest round-trip scientific form gives them.
struct Decimal {
    bool negative;
    // A double's shortest round-trip form has at most 17 significant digits, so 20 leaves room.
    char digits[20];
    int count;
    int exponent;
};

// For example, 1234.5 is written as "1.2345e+03", which gives the digits "12345", a count of 5 and
// an exponent of 3.
Decimal shortest_decimal(double value) {
    char buf[40];
    // 40 bytes hold the sign, the digits, the point, the 'e' and a signed exponent of at most
    // three digits.
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific).ptr;
    Decimal d{};
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    while (*p != 'e') {
        if (*p != '.') d.digits[d.count++] = *p;
        ++p;
    }
    ++p;  // 'e'
    const bool negative_exponent = *p == '-';
    // The exponent comes with at least two digits, as in e+03, and from_chars reads them as 3.
    ++p;  // the exponent's sign is always written
    int magnitude = 0;
    std::from_chars(p, end, magnitude);
    d.exponent = negative_exponent ? -magnitude : magnitude;
    return d;
}

}  // namespace

void write_string(std::string_view text, std::string& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t run = 0;
    // Each run of bytes that needs no escape is appended whole, and then the byte at i is escaped.
    // The loop ends when no escaped byte is left before the end of the text.
    for (std::size_t i = unescaped_end(text, 0); i < text.size(); i = unescaped_end(text, run)) {
        const auto c = static_cast<unsigned char>(text[i]);
        const char e = kShortEscapes[c];
        out.append(text.data() + run, i - run);
        run = i + 1;
        if (e == 'u') {
            const char u[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
            out.append(u, 6);
        } else {
            const char s[2] = {'\\', e};
            out.append(s, 2);
        }
    }
    out.append(text.data() + run, text.size() - run);
    out += '"';
}

void write_float_notation(double value, std::string& out) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-inf" : "inf";
        return;
    }
    // Zero keeps its sign, so negative zero is written as "-0.0".
    if (value == 0) {
        out += std::signbit(value) ? "-0.0" : "0.0";
        return;
    }
    const Decimal d = shortest_decimal(value);
    const std::string_view digits(d.digits, static_cast<std::size_t>(d.count));
    const int e = d.exponent;
    if (d.negative) out += '-';
    // Fixed form is used for values from 1 to below 1e16. With digits "12345" and exponent 3, the
    // whole part is "1234", giving 1234.5. With digits "1" and exponent 15, the digit is padded
    // with 15 zeros and then ".0".
    if (e >= 0 && e <= 15) {
        const auto whole = static_cast<std::size_t>(e + 1);
        if (digits.size() <= whole) {
            out += digits;
            out.append(whole - digits.size(), '0');
            out += ".0";
        } else {
            out += digits.substr(0, whole);
            out += '.';
            out += digits.substr(whole);
        }
    } else if (e >= -5 && e < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-e - 1), '0');
        out += digits;
    } else {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += e < 0 ? "e-" : "e+";
        write_u64(static_cast<std::uint64_t>(e < 0 ? -e : e), out);
    }
}

void write_f64(double value, std::string& out) {
    // JSON has no NaN or infinity, so NaN and the infinities are written as null here. Their text
    // forms come only from calling write_float_notation directly.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    write_float_notation(value, out);
}

void write_u64(std::uint64_t value, std::string& out) {
    // The largest u64 has 20 digits, and the most negative i64 below is a sign plus 19 digits, so
    // both fit in 24 bytes.
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    out.append(buf, end);
}

void write_i64(std::int64_t value, std::string& out) {
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    out.append(buf, end);
}

void write_bool(bool value, std::string& out) { out += value ? "true" : "false"; }

void write_null(std::string& out) { out += "null"; }

void write_number(const Number& number, std::string& out) {
    switch (number.kind) {
        case Number::Kind::unsigned_int:
            write_u64(number.u, out);
            return;
        case Number::Kind::signed_int:
            write_i64(number.i, out);
            return;
        case Number::Kind::floating:
            write_f64(number.f, out);
            return;
    }
}

void write_value(const Value& value, std::string& out) {
    if (value.is_null()) {
        write_null(out);
    } else if (value.is_bool()) {
        write_bool(value.as_bool(), out);
    } else if (value.is_number()) {
        write_number(value.as_number(), out);
    } else if (value.is_string()) {
        write_string(value.as_string(), out);
    } else if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const Value& element : value.as_array()) {
            if (!first) out += ',';
            first = false;
            write_value(element, out);
        }
        out += ']';
    } else {
        out += '{';
        bool first = true;
        // Members come out in the map's ascending byte order of keys, whatever order they were
        // read in.
        for (const auto& [key, member] : value.as_object()) {
            if (!first) out += ',';
            first = false;
            write_string(key, out);
            out += ':';
            write_value(member, out);
        }
        out += '}';
    }
}

std::string to_json(const Value& value) {
    std::string out;
    write_value(value, out);
    return out;
}

}  // namespace rudi::json
