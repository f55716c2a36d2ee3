#pragma once

// The readers of a record with a field list (fields.h), by the rules of record.h:
//
//   read_fields<Pair>(reader)        a text: either form, faults with their position
//   fields_from_value<Pair>(value)   a parsed value (the argument form): faults without one
//   read_written_fields(reader, ...) a text exactly as write_fields writes it (no blanks, every
//                                    key in declaration order), matched as it stands: the fast
//                                    road for stored texts, false for any other text
//
// A list field's elements are read each into a new record; when many records are read in a row
// (the elements of a list), their own list fields gather in one scratch list (Scratch).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "base/json/fields.h"
#include "base/json/from_value.h"
#include "base/json/reader.h"
#include "base/json/record.h"
#include "base/json/value.h"
#include "base/result.h"

namespace rudi::json {

template <class Record>
Status read_fields_into(Reader& r, Record& record, Scratch<Record>* scratch = nullptr);

// One field's value from a text; `gather` is the scratch list of a list field, or null.
template <class T, class Slot>
Status read_field_value(Reader& r, T& out, Slot* gather) {
    if constexpr (std::is_same_v<T, std::string>) {
        return r.read_string_into(out);
    } else if constexpr (std::is_same_v<T, std::filesystem::path>) {
        auto text = r.read_string();
        if (!text) return fail(std::move(text.error()));
        out = std::filesystem::path(std::move(*text));
        return {};
    } else if constexpr (std::is_same_v<T, double>) {
        return read_into(r.read_f64(), out);
    } else if constexpr (std::is_same_v<T, std::uint64_t>) {
        return read_into(r.read_u64(), out);
    } else if constexpr (std::is_same_v<T, bool>) {
        return read_into(r.read_bool(), out);
    } else if constexpr (is_optional<T>) {
        auto null = r.read_null();
        if (!null) return fail(std::move(null.error()));
        if (*null) {
            out.reset();
            return {};
        }
        typename T::value_type value{};
        if (auto s = read_field_value(r, value, static_cast<std::monostate*>(nullptr)); !s)
            return s;
        out = std::move(value);
        return {};
    } else if constexpr (is_list<T>) {
        using Element = typename T::value_type;
        Scratch<Element> inner{};
        const auto read_element = [&inner](Reader& reader, Element& element) {
            return read_fields_into(reader, element, &inner);
        };
        if constexpr (std::is_same_v<Slot, T>) {
            if (gather) return read_list(r, out, read_element, *gather);
        }
        return read_list(r, out, read_element);
    } else {
        static_assert(has_fields<T>, "a field of this type cannot be read");
        return read_fields_into(r, out);
    }
}

template <class Record>
Status read_fields_into(Reader& r, Record& record, Scratch<Record>* scratch) {
    const auto read_field = [scratch](Reader& reader, Record& into, std::size_t field) {
        const auto read_value = [&](auto index) -> Status {
            constexpr std::size_t kField = decltype(index)::value;
            return read_field_value(reader, member<kField>(into),
                                    scratch ? &std::get<kField>(*scratch) : nullptr);
        };
        return with_field_index<Record>(field, read_value);
    };
    return read_record_into(r, shape_of<Record>, record, read_field);
}

template <class Record>
Result<Record> read_fields(Reader& r) {
    Result<Record> record(std::in_place);
    if (auto s = read_fields_into(r, *record); !s) return fail(std::move(s.error()));
    return record;
}

// ---- from a value ----

template <class Record>
Result<Record> fields_from_value(const Value& value);

template <class T>
Status field_value_from(const Value& v, T& out) {
    if constexpr (std::is_same_v<T, std::string>) {
        return read_into(string_from_value(v), out);
    } else if constexpr (std::is_same_v<T, std::filesystem::path>) {
        auto text = string_from_value(v);
        if (!text) return fail(std::move(text.error()));
        out = std::filesystem::path(std::move(*text));
        return {};
    } else if constexpr (std::is_same_v<T, double>) {
        return read_into(f64_from_value(v), out);
    } else if constexpr (std::is_same_v<T, std::uint64_t>) {
        return read_into(u64_from_value(v), out);
    } else if constexpr (std::is_same_v<T, bool>) {
        return read_into(bool_from_value(v), out);
    } else if constexpr (is_optional<T>) {
        if (v.is_null()) {
            out.reset();
            return {};
        }
        typename T::value_type value{};
        if (auto s = field_value_from(v, value); !s) return s;
        out = std::move(value);
        return {};
    } else if constexpr (is_list<T>) {
        using Element = typename T::value_type;
        return list_from_value(v, out, fields_from_value<Element>);
    } else {
        static_assert(has_fields<T>, "a field of this type cannot be read");
        return read_into(fields_from_value<T>(v), out);
    }
}

template <class Record>
Status field_from(const Value& v, Record& record, std::size_t field) {
    const auto read_value = [&](auto index) -> Status {
        return field_value_from(v, member<decltype(index)::value>(record));
    };
    return with_field_index<Record>(field, read_value);
}

template <class Record>
Result<Record> fields_from_value(const Value& value) {
    return record_from_value<Record>(value, shape_of<Record>, field_from<Record>);
}

template <class Record>
Result<Record> fields_from_object(const Object& object) {
    return record_from_object<Record>(object, shape_of<Record>, field_from<Record>);
}

template <class Record>
Result<Record> fields_from_array(const Array& array) {
    return record_from_array<Record>(array, shape_of<Record>, field_from<Record>);
}

// ---- the written form ----
// What the written-form reader does with each text field and with each list element once it
// is read, so that one walk serves both to build records and to add figures up without them:
//
//   struct Sink {
//       static constexpr bool kKeeps = ...;   // false: list elements are read and dropped
//       bool text(Reader&, std::string&);    // read the text into the field, or skip it
//       void element(const T&);              // for every element of every list, once read
//   };

// Builds the records whole.
struct KeepEverything {
    static constexpr bool kKeeps = true;
    static bool text(Reader& r, std::string& out) { return r.read_string_into(out).has_value(); }
    template <class T>
    static void element(const T&) {}
};

// `[`, the elements separated by `,`, `]`.
template <class ReadElement>
bool read_written_elements(Reader& r, ReadElement&& read_element) {
    if (!r.consume("[")) return false;
    if (r.consume("]")) return true;
    do {
        if (!read_element()) return false;
    } while (r.consume(","));
    return r.consume("]");
}

template <class Record, class Sink>
bool read_written_fields(Reader& r, Record& record, Sink& sink, Scratch<Record>* scratch = nullptr);

template <class T, class Sink, class Slot>
bool read_written_value(Reader& r, T& out, Sink& sink, Slot* gather) {
    if constexpr (std::is_same_v<T, std::string>) {
        return sink.text(r, out);
    } else if constexpr (std::is_same_v<T, double>) {
        return read_into(r.read_f64(), out).has_value();
    } else if constexpr (std::is_same_v<T, std::uint64_t>) {
        return read_into(r.read_u64(), out).has_value();
    } else if constexpr (std::is_same_v<T, bool>) {
        return read_into(r.read_bool(), out).has_value();
    } else if constexpr (is_optional<T>) {
        if (r.consume("null")) {
            out.reset();
            return true;
        }
        typename T::value_type value{};
        if (!read_written_value(r, value, sink, static_cast<std::monostate*>(nullptr)))
            return false;
        out = std::move(value);
        return true;
    } else if constexpr (is_list<T>) {
        using Element = typename T::value_type;
        Scratch<Element> inner{};
        if constexpr (!Sink::kKeeps) {
            // One element read over and over: its texts are skipped and its lists dropped.
            Element element{};
            return read_written_elements(r, [&] {
                if (!read_written_fields(r, element, sink, &inner)) return false;
                sink.element(element);
                return true;
            });
        } else {
            T* into = &out;
            if constexpr (std::is_same_v<Slot, T>) {
                if (gather) {
                    gather->clear();
                    into = gather;
                }
            }
            if (!read_written_elements(r, [&] {
                    Element& element = into->emplace_back();
                    if (!read_written_fields(r, element, sink, &inner)) return false;
                    sink.element(element);
                    return true;
                }))
                return false;
            if (into != &out) move_gathered(*into, out);
            return true;
        }
    } else {
        static_assert(has_fields<T>, "a field of this type cannot be read");
        return read_written_fields(r, out, sink);
    }
}

template <class Record, class Sink>
bool read_written_fields(Reader& r, Record& record, Sink& sink, Scratch<Record>* scratch) {
    const auto read_field = [&](auto index) {
        constexpr std::size_t kField = decltype(index)::value;
        return r.consume(written_key<Record, kField>) &&
               read_written_value(r, member<kField>(record), sink,
                                  scratch ? &std::get<kField>(*scratch) : nullptr);
    };
    return every_field<Record>(read_field) && r.consume("}");
}

}  // namespace rudi::json
