/*
 * Reads JSON text through one cursor (pos_) over a borrowed text, with no tokenizer in between.
 * Callers walk containers themselves: begin_object then next_key until it yields nothing, or
 * begin_array then next_element until false, reading exactly one value between calls; enter and
 * leave keep depth_ and first_, the flag that decides whether a comma is owed. Scalar reads skip
 * blanks, check the first byte, then scan; on the wrong type, invalid_type consumes and describes
 * what was found. Strings skip plain runs with plain_ascii_end and build escaped text in the
 * shared scratch_, so a returned view can be overwritten by the next escaped string. Each fault
 * message carries a line and column from position_of.
 */
#include "base/json/reader.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "base/json/describe.h"
#include "base/json/plain_runs.h"
#include "base/utf8.h"

namespace rudi::json {

namespace {

// Reported with the position just past the control byte, because scan_string steps over it first.
constexpr std::string_view kControlInString =
    "control character (\\u0000-\\u001F) found while parsing a string";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The powers of ten that a double holds exactly, and the largest run of digits that it holds
// exactly as an integer.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Tested with <=, so 2^53 itself, which a double also holds exactly, is accepted.
constexpr std::uint64_t kMaxExactDigits = std::uint64_t{1} << 53;

// Picks the length by range; for example U+00E9 gives 0xC0|(0xE9>>6) = 0xC3, then 0x80|(0xE9&0x3F)
// = 0xA9. It checks nothing itself: scan_escape refuses lone surrogates first, and a surrogate
// pair yields at most 0x10FFFF.
void append_utf8(std::uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// -1 marks a byte that is not a hex digit; scan_hex4 turns it into "invalid escape".
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// ---- positions and faults ----

Reader::Position Reader::position_of(std::size_t index) const {
    const std::string_view head = text_.substr(0, index);
    const std::size_t newline = head.rfind('\n');
    const std::size_t line_start = newline == std::string_view::npos ? 0 : newline + 1;
    const auto lines =
        std::count(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(line_start), '\n');
    return {static_cast<std::size_t>(lines) + 1, index - line_start};
}

std::size_t Reader::line() const { return position_of(pos_).line; }
std::size_t Reader::column() const { return position_of(pos_).column; }

std::string Reader::fault_at(std::size_t index, std::string_view message) const {
    const Position at = position_of(index);
    return fmt::format("{} at line {} column {}", message, at.line, at.column);
}

std::string Reader::fault(std::string_view message) const { return fault_at(pos_, message); }

// Puts the fault one byte past the cursor, clamped to the text's length, so it lands just after
// the offending byte, or at the end when the text has run out.
std::string Reader::fault_at_next(std::string_view message) const {
    return fault_at(std::min(pos_ + 1, text_.size()), message);
}

// ---- structure ----

Result<Kind> Reader::peek() {
    // Classifies by the first byte alone and consumes nothing, so "nul" counts as null here and
    // only faults later in scan_literal.
    skip_blanks();
    if (at_end()) return fail(fault_at_next("EOF while parsing a value"));
    switch (text_[pos_]) {
        case 'n':
            return Kind::null;
        case 't':
        case 'f':
            return Kind::boolean;
        case '"':
            return Kind::string;
        case '[':
            return Kind::array;
        case '{':
            return Kind::object;
        case '-':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
            return Kind::number;
        default:
            return fail(fault_at_next("expected value"));
    }
}

Status Reader::enter() {
    // The limit is checked before anything is consumed. On success pos_ is past the bracket and
    // first_ is set, so the first member or element needs no comma.
    if (depth_ >= kMaxDepth) return fail(fault_at_next("recursion limit exceeded"));
    ++depth_;
    ++pos_;
    first_ = true;
    return {};
}

void Reader::leave() {
    --depth_;
    ++pos_;
    first_ = false;  // the enclosing container now holds this value
}

Status Reader::begin_object() {
    skip_blanks();
    // On any other byte, invalid_type consumes the value that was found, to name it in the fault.
    if (at_end() || text_[pos_] != '{') return fail(invalid_type("a map"));
    return enter();
}

// Yields an empty optional once `}` has been consumed through leave. Otherwise it yields the key
// with pos_ just after `:`, and the caller must read the member's value next. The key may view
// scratch_.
Result<std::optional<std::string_view>> Reader::next_key() {
    skip_blanks();
    if (at_end()) return fail(fault_at_next("EOF while parsing an object"));
    char c = text_[pos_];
    if (c == '}') {
        leave();
        return std::optional<std::string_view>();
    }
    if (!first_) {
        if (c != ',') return fail(fault_at_next("expected `,` or `}`"));
        ++pos_;
        skip_blanks();
        if (at_end()) return fail(fault_at_next("EOF while parsing a value"));
        c = text_[pos_];
        // `,}` gets its own message rather than "key must be a string".
        if (c == '}') return fail(fault_at_next("trailing comma"));
    }
    first_ = false;
    if (c != '"') return fail(fault_at_next("key must be a string"));
    auto key = scan_string();
    if (!key) return fail(key.error());
    skip_blanks();
    if (at_end()) return fail(fault_at_next("EOF while parsing an object"));
    if (text_[pos_] != ':') return fail(fault_at_next("expected `:`"));
    ++pos_;
    return std::optional<std::string_view>(*key);
}

Status Reader::begin_array() {
    skip_blanks();
    if (at_end() || text_[pos_] != '[') return fail(invalid_type("a sequence"));
    return enter();
}

// After true the caller must read exactly one element before it calls again; false means `]` has
// been consumed.
Result<bool> Reader::next_element() {
    skip_blanks();
    if (at_end()) return fail(fault_at_next("EOF while parsing a list"));
    if (text_[pos_] == ']') {
        leave();
        return false;
    }
    if (!first_) {
        if (text_[pos_] != ',') return fail(fault_at_next("expected `,` or `]`"));
        ++pos_;
        skip_blanks();
        if (at_end()) return fail(fault_at_next("EOF while parsing a value"));
        if (text_[pos_] == ']') return fail(fault_at_next("trailing comma"));
    }
    first_ = false;
    return true;
}

// For a caller that expects the list to close now. An extra element after a comma reports
// "trailing characters"; only `,]` reports a trailing comma.
Status Reader::end_array() {
    skip_blanks();
    if (at_end()) return fail(fault_at_next("EOF while parsing a list"));
    if (text_[pos_] == ']') {
        leave();
        return {};
    }
    if (text_[pos_] == ',') {
        ++pos_;
        skip_blanks();
        if (!at_end() && text_[pos_] == ']') return fail(fault_at_next("trailing comma"));
    }
    return fail(fault_at_next("trailing characters"));
}

Status Reader::finish() {
    skip_blanks();
    if (!at_end()) return fail(fault_at_next("trailing characters"));
    return {};
}

// ---- scalars ----

Status Reader::scan_literal(std::string_view word) {
    // The caller has matched word[0] already. pos_ moves past each byte it compares, so a mismatch
    // is reported after the wrong byte.
    ++pos_;  // its first letter was peeked
    for (std::size_t i = 1; i < word.size(); ++i) {
        if (at_end()) return fail(fault("EOF while parsing a value"));
        if (text_[pos_++] != word[i]) return fail(fault("expected ident"));
    }
    return {};
}

// Big-endian: "00e9" gives ((0*16+0)*16+14)*16+9 = 0xE9. Four hex digits always fit in 16 bits.
Result<std::uint16_t> Reader::scan_hex4() {
    std::uint16_t n = 0;
    for (int i = 0; i < 4; ++i) {
        if (at_end()) return fail(fault("EOF while parsing a string"));
        const int h = hex_value(text_[pos_++]);
        if (h < 0) return fail(fault("invalid escape"));
        n = static_cast<std::uint16_t>(n * 16 + h);
    }
    return n;
}

// After a backslash: appends the escaped character to the scratch text.
Status Reader::scan_escape() {
    if (at_end()) return fail(fault("EOF while parsing a string"));
    const char c = text_[pos_++];
    switch (c) {
        case '"':
            scratch_ += '"';
            return {};
        case '\\':
            scratch_ += '\\';
            return {};
        case '/':
            scratch_ += '/';
            return {};
        case 'b':
            scratch_ += '\b';
            return {};
        case 'f':
            scratch_ += '\f';
            return {};
        case 'n':
            scratch_ += '\n';
            return {};
        case 'r':
            scratch_ += '\r';
            return {};
        case 't':
            scratch_ += '\t';
            return {};
        case 'u':
            break;
        default:
            return fail(fault("invalid escape"));
    }
    auto first = scan_hex4();
    if (!first) return fail(first.error());
    const std::uint16_t n1 = *first;
    // A trailing surrogate with no leading one before it is refused.
    if (n1 >= 0xDC00 && n1 <= 0xDFFF) return fail(fault("lone leading surrogate in hex escape"));
    // Not a surrogate, so this one escape is the whole code point.
    if (n1 < 0xD800 || n1 > 0xDBFF) {
        append_utf8(n1, scratch_);
        return {};
    }
    // A character beyond the first plane comes as a pair of escaped UTF-16 surrogates.
    if (at_end()) return fail(fault("EOF while parsing a string"));
    if (text_[pos_] != '\\') {
        ++pos_;
        return fail(fault("unexpected end of hex escape"));
    }
    ++pos_;
    if (at_end()) return fail(fault("EOF while parsing a string"));
    if (text_[pos_] != 'u') {
        ++pos_;
        return fail(fault("unexpected end of hex escape"));
    }
    ++pos_;
    auto second = scan_hex4();
    if (!second) return fail(second.error());
    const std::uint16_t n2 = *second;
    if (n2 < 0xDC00 || n2 > 0xDFFF) return fail(fault("lone leading surrogate in hex escape"));
    append_utf8(0x10000 + ((static_cast<std::uint32_t>(n1 - 0xD800) << 10) | (n2 - 0xDC00)),
                scratch_);
    return {};
}

// One UTF-8 sequence starting at a byte of 0x80 or above; overlong forms, surrogates and
// code points beyond U+10FFFF are refused. A fault is placed after the byte that breaks the
// sequence.
Status Reader::scan_utf8() {
    // pos_ advances by the length that decode_utf8_char reports, so a good sequence is passed over
    // in one step.
    const Utf8Char c = decode_utf8_char(text_.substr(pos_));
    pos_ += c.length;
    switch (c.form) {
        case Utf8Form::character:
            return {};
        case Utf8Form::cut_off:
            return fail(fault("EOF while parsing a string"));
        case Utf8Form::bad_continuation:
            ++pos_;
            break;
        case Utf8Form::not_a_lead:
            break;
    }
    return fail(fault("invalid unicode code point"));
}

// At the opening quote. The result views the text itself when the string holds no escape,
// else the scratch text.
Result<std::string_view> Reader::scan_string() {
    ++pos_;
    const std::size_t start = pos_;
    bool escaped = false;
    std::size_t run = start;  // first byte not yet copied to the scratch text
    for (;;) {
        // Jumps over bytes that need no look, so the loop only handles quotes, escapes, controls
        // and non-ASCII bytes.
        pos_ = plain_ascii_end(text_, pos_);
        if (at_end()) return fail(fault("EOF while parsing a string"));
        const auto c = static_cast<unsigned char>(text_[pos_]);
        if (c == '"') {
            std::string_view result;
            if (escaped) {
                scratch_.append(text_.data() + run, pos_ - run);
                result = scratch_;
            } else {
                // Valid non-ASCII bytes never move run, so they stay inside this view, or they are
                // copied with the next run when an escape comes.
                result = text_.substr(start, pos_ - start);
            }
            ++pos_;
            return result;
        }
        if (c == '\\') {
            if (!escaped) {
                // scratch_ is cleared only at this string's first escape, so a view that an
                // earlier string returned from scratch_ is spoiled from here on.
                scratch_.clear();
                escaped = true;
            }
            scratch_.append(text_.data() + run, pos_ - run);
            ++pos_;
            if (auto s = scan_escape(); !s) return fail(s.error());
            run = pos_;
        } else if (c < 0x20) {
            ++pos_;
            return fail(fault(kControlInString));
        } else if (auto s = scan_utf8(); !s) {
            return fail(s.error());
        }
    }
}

// Accepts `-? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?` and picks the narrowest kind:
// unsigned, signed, then double.
Result<Number> Reader::scan_number() {
    const std::size_t start = pos_;
    const bool negative = text_[pos_] == '-';
    if (negative) ++pos_;
    if (at_end()) return fail(fault("EOF while parsing a value"));
    // The significant digits (leading zeros dropped) as far as 19 of them fit, and how many
    // there were.
    std::uint64_t digits = 0;
    std::int64_t count = 0;
    const auto take = [&](char c) {
        // Zeros before the first significant digit are not counted. Past 19 digits only count
        // grows, so count > 19 means digits holds a truncated prefix.
        if (count == 0 && c == '0') return;
        if (count < 19) digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        ++count;
    };
    if (text_[pos_] == '0') {
        ++pos_;
        // A leading zero followed by another digit, as in "01", is refused.
        if (!at_end() && is_digit(text_[pos_])) return fail(fault_at_next("invalid number"));
    } else if (is_digit(text_[pos_])) {
        while (!at_end() && is_digit(text_[pos_])) take(text_[pos_++]);
    } else {
        ++pos_;
        return fail(fault("invalid number"));
    }
    const std::int64_t whole_digits = count;
    std::int64_t after_point = 0;  // digits after the point
    std::int64_t zeros_after_point =
        0;  // before the first significant digit, when none came before
    bool integral = true;
    if (!at_end() && text_[pos_] == '.') {
        integral = false;
        ++pos_;
        const std::size_t digits_from = pos_;
        while (!at_end() && is_digit(text_[pos_])) {
            // Only the zeros that lead the whole number are counted, as in "0.005" with its two
            // zeros; overflow checks use this count.
            if (count == 0 && text_[pos_] == '0') ++zeros_after_point;
            take(text_[pos_++]);
            ++after_point;
        }
        if (pos_ == digits_from) {
            return fail(at_end() ? fault_at_next("EOF while parsing a value")
                                 : fault_at_next("invalid number"));
        }
    }
    std::int64_t exponent = 0;
    if (!at_end() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
        integral = false;
        ++pos_;
        bool negative_exponent = false;
        if (!at_end() && (text_[pos_] == '+' || text_[pos_] == '-')) {
            negative_exponent = text_[pos_] == '-';
            ++pos_;
        }
        if (at_end()) return fail(fault("EOF while parsing a value"));
        if (!is_digit(text_[pos_])) {
            ++pos_;
            return fail(fault("invalid number"));
        }
        while (!at_end() && is_digit(text_[pos_])) {
            // The cap keeps a long exponent from overflowing yet stays far beyond any range a
            // double can reach.
            exponent = std::min<std::int64_t>(exponent * 10 + (text_[pos_] - '0'), 1'000'000'000);
            ++pos_;
        }
        if (negative_exponent) exponent = -exponent;
    }
    const bool exact_digits = count <= 19;
    if (integral && exact_digits) {
        if (!negative) return Number::of_unsigned(digits);
        // Magnitudes up to 2^63 fit an int64 once negated; the negation is done in unsigned
        // arithmetic so that -2^63 is reached too. "-0" has digits 0 and falls through, ending as
        // the double -0.0.
        if (digits != 0 && digits <= (std::uint64_t{1} << 63)) {
            return Number{Number::Kind::signed_int, 0, static_cast<std::int64_t>(0 - digits), 0.0};
        }
    }
    // 20-digit integers may still fit a uint64, whose largest value has 20 digits; if from_chars
    // reports overflow, the number becomes a double below. The token starts with no `-` and no
    // leading zero here.
    if (integral && count == 20 && !negative) {
        std::uint64_t value = 0;
        const auto parsed = std::from_chars(text_.data() + start, text_.data() + pos_, value);
        if (parsed.ec == std::errc()) return Number::of_unsigned(value);
    }
    // Few digits and a small power of ten: the one rounding of a division or product of two
    // exact doubles is the correctly rounded value.
    const std::int64_t scale = exponent - after_point;
    if (exact_digits && digits <= kMaxExactDigits && scale >= -22 && scale <= 22) {
        double value = static_cast<double>(digits);
        value = scale < 0 ? value / kExactPowersOfTen[-scale] : value * kExactPowersOfTen[scale];
        return Number::of_double(negative ? -value : value);
    }
    double value = 0.0;
    // The general case parses the whole token, sign included.
    const auto parsed = std::from_chars(text_.data() + start, text_.data() + pos_, value);
    if (parsed.ec == std::errc::result_out_of_range) {
        // Too large is a fault; too small to represent reads as zero. The decimal exponent of
        // the first significant digit tells which.
        const std::int64_t first =
            (whole_digits > 0 ? whole_digits - 1 : -(zeros_after_point + 1)) + exponent;
        if (count > 0 && first > 0) return fail(fault("number out of range"));
        value = negative ? -0.0 : 0.0;
    }
    return Number::of_double(value);
}

// Copies the text, so the result outlives scratch_ and the next scan.
Result<std::string> Reader::read_string(std::string_view wanted) {
    skip_blanks();
    if (at_end()) return fail(fault_at_next("EOF while parsing a value"));
    if (text_[pos_] != '"') return fail(invalid_type(wanted));
    auto s = scan_string();
    if (!s) return fail(s.error());
    return std::string(*s);
}

Status Reader::read_string_into(std::string& out) {
    skip_blanks();
    if (at_end()) return fail(fault_at_next("EOF while parsing a value"));
    if (text_[pos_] != '"') return fail(invalid_type("a string"));
    // Most texts hold no escape: they are checked in place and copied once, straight from the
    // input. At an escape or a control character the general scan takes the string over.
    const std::size_t open = pos_;
    std::size_t end = open + 1;
    for (;;) {
        end = plain_ascii_end(text_, end);
        // The text ran out: the general scan reports the missing quote.
        if (end >= text_.size()) break;
        const auto c = static_cast<unsigned char>(text_[end]);
        if (c == '"') {
            const std::string_view text = text_.substr(open + 1, end - open - 1);
            if (out.empty()) {
                out = std::string(text);
            } else {
                out.assign(text);
            }
            pos_ = end + 1;
            return {};
        }
        // A backslash or control byte: the general scan handles it, from the opening quote.
        if (c < 0x80) break;
        pos_ = end;
        // Non-ASCII bytes are checked in place, and a bad one faults straight away with
        // scan_utf8's position.
        if (auto s = scan_utf8(); !s) return s;
        end = pos_;
    }
    // Restarts at the quote, so bytes already checked are scanned once more.
    pos_ = open;
    auto s = scan_string();
    if (!s) return fail(s.error());
    // Building a new text is cheaper than the general replacement when the field is empty.
    if (out.empty()) {
        out = std::string(*s);
    } else {
        out.assign(*s);
    }
    return {};
}

Status Reader::skip_string() {
    skip_blanks();
    if (at_end()) return fail(fault_at_next("EOF while parsing a value"));
    if (text_[pos_] != '"') return fail(invalid_type("a string"));
    // A text of plain ASCII bytes, the common case, ends at the first quote or backslash or
    // other byte that needs a look; anything else the general scan checks from the start.
    const std::size_t end = plain_ascii_end(text_, pos_ + 1);
    if (end < text_.size() && text_[end] == '"') {
        pos_ = end + 1;
        return {};
    }
    if (auto s = scan_string(); !s) return fail(s.error());
    return {};
}

Result<double> Reader::read_f64() {
    skip_blanks();
    if (at_end()) return fail(fault_at_next("EOF while parsing a value"));
    const char c = text_[pos_];
    if (c != '-' && !is_digit(c)) return fail(invalid_type("f64"));
    // scan_short_decimal consumes nothing when it declines, so scan_number starts from the same
    // byte.
    if (const auto decimal = scan_short_decimal()) return *decimal;
    auto n = scan_number();
    if (!n) return fail(n.error());
    return n->as_double();
}

// The common number `[-]digits[.digits]` with at most 19 digits in all, no exponent and a
// value of its digits that a double holds exactly: one division by an exact power of ten gives
// the correctly rounded value, the very value that scan_number's rules give. Anything else is
// nullopt with nothing consumed, scan_number's own faults included.
std::optional<double> Reader::scan_short_decimal() {
    // The caller has checked that pos_ is not at the end and holds `-` or a digit.
    const char* p = text_.data() + pos_;
    const char* const end = text_.data() + text_.size();
    const bool negative = *p == '-';
    if (negative) ++p;
    std::uint64_t digits = 0;  // 19 digits cannot overflow
    const auto take_digits = [&] {
        const char* const from = p;
        while (p != end && is_digit(*p)) digits = digits * 10 + static_cast<unsigned>(*p++ - '0');
        return static_cast<std::size_t>(p - from);
    };
    const char* const whole_from = p;
    const std::size_t whole = take_digits();
    // A lone `-` or a leading zero like "01" is left to scan_number, which reports the fault.
    if (whole == 0 || (whole > 1 && *whole_from == '0')) return std::nullopt;
    std::size_t fraction = 0;
    if (p != end && *p == '.') {
        ++p;
        fraction = take_digits();
        if (fraction == 0) return std::nullopt;
    }
    if (p != end && (*p == 'e' || *p == 'E')) return std::nullopt;
    // With more than 19 digits, digits may have wrapped; the length test comes first in the `||`,
    // so a wrapped value is never used. Example "-3.25": 325 / 1e2 = 3.25, then negated.
    if (whole + fraction > 19 || digits > kMaxExactDigits) return std::nullopt;
    const double value = static_cast<double>(digits) / kExactPowersOfTen[fraction];
    pos_ = static_cast<std::size_t>(p - text_.data());
    return negative ? -value : value;
}

// Negative integers give invalid_value and any fraction or exponent, even "1.0", gives
// invalid_type; both faults are placed after the whole number.
Result<std::uint64_t> Reader::read_u64() {
    skip_blanks();
    if (at_end()) return fail(fault_at_next("EOF while parsing a value"));
    const char c = text_[pos_];
    if (c != '-' && !is_digit(c)) return fail(invalid_type("u64"));
    auto n = scan_number();
    if (!n) return fail(n.error());
    switch (n->kind) {
        case Number::Kind::unsigned_int:
            return n->u;
        case Number::Kind::signed_int:
            return fail(fault(invalid_value(describe(*n), "u64")));
        case Number::Kind::floating:
            break;
    }
    // Qualified so that it calls the free function, not the member of the same name.
    return fail(fault(json::invalid_type(describe(*n), "u64")));
}

Result<bool> Reader::read_bool() {
    skip_blanks();
    if (at_end()) return fail(fault_at_next("EOF while parsing a value"));
    const char c = text_[pos_];
    if (c != 't' && c != 'f') return fail(invalid_type("a boolean"));
    if (auto s = scan_literal(c == 't' ? "true" : "false"); !s) return fail(s.error());
    return c == 't';
}

Result<bool> Reader::read_null() {
    skip_blanks();
    // At the end or at any other byte this is false and consumes nothing; the caller's next read
    // reports the real fault.
    if (at_end() || text_[pos_] != 'n') return false;
    if (auto s = scan_literal("null"); !s) return fail(s.error());
    return true;
}

Result<std::optional<std::string>> Reader::read_optional_string() {
    auto null = read_null();
    if (!null) return fail(null.error());
    if (*null) return std::optional<std::string>();
    auto s = read_string();
    if (!s) return fail(s.error());
    return std::optional<std::string>(std::move(*s));
}

// Consumes a found scalar to name it in the message (brackets are not passed over), so the fault
// sits after it; a fault inside that value is reported instead. Returns text, not a Status.
std::string Reader::invalid_type(std::string_view wanted) {
    skip_blanks();
    if (at_end()) return fault_at_next("EOF while parsing a value");
    std::string found;
    switch (text_[pos_]) {
        case 'n':
            if (auto s = scan_literal("null"); !s) return s.error();
            found = "null";
            break;
        case 't':
            if (auto s = scan_literal("true"); !s) return s.error();
            found = "boolean `true`";
            break;
        case 'f':
            if (auto s = scan_literal("false"); !s) return s.error();
            found = "boolean `false`";
            break;
        case '"': {
            auto s = scan_string();
            if (!s) return s.error();
            found = describe_string(*s);
            break;
        }
        case '[':
            found = "sequence";
            break;
        case '{':
            found = "map";
            break;
        default: {
            const char c = text_[pos_];
            if (c != '-' && !is_digit(c)) return fault_at_next("expected value");
            auto n = scan_number();
            if (!n) return n.error();
            found = describe(*n);
        }
    }
    return fault(json::invalid_type(found, wanted));
}

// ---- whole values ----

Status Reader::skip_value() {
    // Recursion goes only through enter, so kMaxDepth bounds how deep it goes.
    auto kind = peek();
    if (!kind) return fail(kind.error());
    switch (*kind) {
        case Kind::null:
            return scan_literal("null");
        case Kind::boolean:
            // peek left pos_ on the first letter, which tells true from false.
            return scan_literal(text_[pos_] == 't' ? "true" : "false");
        case Kind::number: {
            auto n = scan_number();
            if (!n) return fail(n.error());
            return {};
        }
        case Kind::string: {
            auto s = scan_string();
            if (!s) return fail(s.error());
            return {};
        }
        case Kind::array: {
            if (auto s = enter(); !s) return s;
            for (;;) {
                auto more = next_element();
                if (!more) return fail(more.error());
                if (!*more) return {};
                if (auto s = skip_value(); !s) return s;
            }
        }
        case Kind::object: {
            if (auto s = enter(); !s) return s;
            for (;;) {
                auto key = next_key();
                if (!key) return fail(key.error());
                if (!*key) return {};
                if (auto s = skip_value(); !s) return s;
            }
        }
    }
    return {};
}

Result<Value> Reader::read_array() {
    if (auto s = enter(); !s) return fail(s.error());
    Array array;
    for (;;) {
        auto more = next_element();
        if (!more) return fail(more.error());
        if (!*more) return Result<Value>(std::in_place, std::move(array));
        auto element = read_value();
        if (!element) return fail(element.error());
        array.push_back(std::move(*element));
    }
}

Result<Value> Reader::read_object() {
    if (auto s = enter(); !s) return fail(s.error());
    Object object;
    for (;;) {
        auto key = next_key();
        if (!key) return fail(key.error());
        if (!*key) return Result<Value>(std::in_place, std::move(object));
        // Copied before the value is read, because the key may view scratch_, which an escaped
        // string in the value would overwrite.
        std::string name(**key);
        auto member = read_value();
        if (!member) return fail(member.error());
        // With insert_or_assign a repeated key keeps the last value read.
        object.insert_or_assign(std::move(name), std::move(*member));
    }
}

Result<Value> Reader::read_value() {
    auto kind = peek();
    if (!kind) return fail(kind.error());
    switch (*kind) {
        case Kind::null:
            if (auto s = scan_literal("null"); !s) return fail(s.error());
            return Value();
        case Kind::boolean: {
            const bool truth = text_[pos_] == 't';
            if (auto s = scan_literal(truth ? "true" : "false"); !s) return fail(s.error());
            return Value(truth);
        }
        case Kind::number: {
            auto n = scan_number();
            if (!n) return fail(n.error());
            return Value(*n);
        }
        case Kind::string: {
            auto s = scan_string();
            if (!s) return fail(s.error());
            return Value(std::string(*s));
        }
        case Kind::array:
            return read_array();
        case Kind::object:
            return read_object();
    }
    return Value();
}

}  // namespace rudi::json
