#pragma once

// A pull reader over one JSON text. It reads values one token at a time, straight into the
// caller's records, and knows the line and byte column where it stands, so every fault it
// returns already ends with " at line L column C".
//
// The reading rules that records share are written once in record.h on top of this reader;
// by hand, a record reader uses it like this (object form and array form of a record):
//
//   Result<Pair> read_pair(json::Reader& r) {
//       auto kind = r.peek();
//       if (!kind) return fail(kind.error());
//       Pair p;
//       if (*kind == json::Kind::object) {
//           if (auto s = r.begin_object(); !s) return fail(s.error());
//           bool have_name = false, have_size = false;
//           for (;;) {
//               auto key = r.next_key();              // consumes `,` before and `:` after
//               if (!key) return fail(key.error());
//               if (!*key) break;                     // `}` consumed
//               if (**key == "name") {
//                   if (have_name) return fail(r.fault(json::duplicate_field("name")));
//                   auto v = r.read_string();          // "invalid type: ..., expected a string"
//                   if (!v) return fail(v.error());
//                   p.name = std::move(*v);
//                   have_name = true;
//               } else if (**key == "size") {
//                   ...r.read_u64()...
//               } else if (auto s = r.skip_value(); !s) {
//                   return fail(s.error());
//               }
//           }
//           if (!have_name) return fail(r.fault(json::missing_field("name")));
//           ...
//       } else if (*kind == json::Kind::array) {
//           if (auto s = r.begin_array(); !s) return fail(s.error());
//           auto more = r.next_element();             // false: `]` consumed
//           if (!more) return fail(more.error());
//           if (!*more) {
//               return fail(r.fault(json::invalid_length(0, "struct Pair with 2 elements")));
//           }
//           ...read the element, then the next one...
//           if (auto s = r.end_array(); !s) return fail(s.error());   // "trailing characters"
//       } else {
//           return fail(r.invalid_type("struct Pair"));
//       }
//       return p;
//   }
//
// and at the top level: `json::Reader r(text); auto p = read_pair(r); ... r.finish()`.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/faults.h"
#include "base/json/value.h"
#include "base/result.h"

namespace rudi::json {

// What kind of value comes next.
enum class Kind { null, boolean, number, string, array, object };

class Reader {
  public:
    // Objects and arrays nest at most this deep; deeper input is "recursion limit exceeded".
    static constexpr int kMaxDepth = 128;

    explicit Reader(std::string_view text) : text_(text) {}

    // The kind of the next value, after blanks; nothing is consumed but the blanks.
    // Faults: "EOF while parsing a value", "expected value".
    Result<Kind> peek();

    // Consumes the `{` that opens an object (after blanks).
    Status begin_object();
    // The next key of the open object, with the `,` before it and the `:` after it consumed;
    // nullopt when the object ends (its `}` consumed). The view is valid until the next call on
    // the reader.
    Result<std::optional<std::string_view>> next_key();

    // Consumes the `[` that opens an array (after blanks).
    Status begin_array();
    // True when another element follows (the `,` before it consumed); false when the array
    // ends (its `]` consumed).
    Result<bool> next_element();
    // The open array must end here: consumes its `]`. Another element is "trailing characters".
    Status end_array();

    // Typed reads of the next value. A value of another kind is "invalid type: <found>,
    // expected <wanted>" with the position after that value.
    Result<std::string> read_string(std::string_view wanted = "a string");
    Status read_string_into(std::string& out);  // the same, replacing the text in out
    Status skip_string();                       // the same, checked but not copied
    Result<double> read_f64();                  // any number; wanted "f64"
    Result<std::uint64_t> read_u64();  // wanted "u64"; a negative integer is "invalid value"
    Result<bool> read_bool();          // wanted "a boolean"
    // Null reads as nullopt; anything else must be a string.
    Result<std::optional<std::string>> read_optional_string();
    // Consumes a null when one comes next and says so; anything else is left unread.
    Result<bool> read_null();

    // Reads past the next value, checking that it is well-formed.
    Status skip_value();
    // Reads the next value into a tree.
    Result<Value> read_value();

    // Only blanks (space, tab, line feed, carriage return) may remain: "trailing characters".
    Status finish();

    // For readers of a known layout: consumes the literal's bytes when the text goes on with
    // exactly them (no blanks skipped) and says so; otherwise nothing is consumed. Brackets
    // consumed this way are not tracked as open containers: their contents are read with
    // consume and the typed reads, not with the structure calls above.
    template <std::size_t N>
    bool consume(const char (&literal)[N]) {
        return consume_bytes<N - 1>(literal);  // without the terminating zero
    }
    template <std::size_t N>
    bool consume(const std::array<char, N>& bytes) {
        return consume_bytes<N>(bytes.data());
    }

    // The message with " at line L column C" of where the reader stands.
    std::string fault(std::string_view message) const;
    // "invalid type: <found>, expected <wanted>" with the position, <found> describing the next
    // value (a scalar or string is consumed to describe it, an array or object is not). A
    // syntax fault met on the way is returned instead.
    std::string invalid_type(std::string_view wanted);

    // Where the reader stands: 1-based line, and the byte column (bytes consumed on the line).
    std::size_t line() const;
    std::size_t column() const;

  private:
    template <std::size_t size>
    bool consume_bytes(const char* bytes) {
        if (text_.size() - pos_ < size || !same_bytes<size>(text_.data() + pos_, bytes))
            return false;
        pos_ += size;
        return true;
    }

    // In pieces of 8, 4, 2 and 1 bytes, each one load and compare, so that a short literal is
    // never compared through a call.
    template <std::size_t size>
    static bool same_bytes(const char* a, const char* b) {
        if constexpr (size == 0) {
            return true;
        } else {
            constexpr std::size_t kPiece = size >= 8 ? 8 : size >= 4 ? 4 : size >= 2 ? 2 : 1;
            return std::memcmp(a, b, kPiece) == 0 &&
                   same_bytes<size - kPiece>(a + kPiece, b + kPiece);
        }
    }

    struct Position {
        std::size_t line;
        std::size_t column;
    };

    Position position_of(std::size_t index) const;
    std::string fault_at(std::size_t index, std::string_view message) const;
    // A fault about the byte the reader is looking at (the column of that byte).
    std::string fault_at_next(std::string_view message) const;

    void skip_blanks() {
        // Compact text has no blanks: the common case is one comparison.
        while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) <= ' ') {
            const char c = text_[pos_];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
            ++pos_;
        }
    }
    bool at_end() const { return pos_ >= text_.size(); }
    Status enter();
    void leave();
    Result<std::string_view> scan_string();
    Status scan_escape();
    Status scan_utf8();
    Result<std::uint16_t> scan_hex4();
    Status scan_literal(std::string_view word);
    Result<Number> scan_number();
    std::optional<double> scan_short_decimal();
    Result<Value> read_object();
    Result<Value> read_array();

    std::string_view text_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    bool first_ = false;   // the open container has had no element yet
    std::string scratch_;  // unescaped text of the last string that held escapes
};

}  // namespace rudi::json
