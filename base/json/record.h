#pragma once

// The reading rules every JSON record of the system shares, in one place: a record is a JSON
// object (keys exact, in any order, unknown keys skipped, a field given twice refused, the
// first missing field in declaration order reported) or a JSON array of its field values in
// declaration order. The rules know a record by its shape, the keys of its fields by index,
// and ask the caller to read the field of each index; read_fields.h calls them with the
// readers that a record's field list (fields.h) gives.
//
// A nested record or a list of them is read in place: read_record_into, read_list.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json/describe.h"
#include "base/json/faults.h"
#include "base/json/reader.h"
#include "base/json/value.h"
#include "base/result.h"

namespace rudi::json {

struct FieldShape {
    std::string_view key;
    // An absent key leaves the field as the record's default (an optional field, or one with a
    // default); otherwise absence is "missing field".
    bool may_be_absent = false;
    // A shorter array form leaves the field as its default; otherwise it is "invalid length".
    bool may_be_short = false;
};

// Another key accepted on reading for a field; a fault names the field by its own key.
struct KeyAlias {
    std::string_view key;
    std::string_view of;  // the field's own key
};

// Keys are short: comparing their bytes in place is cheaper than a call to memcmp.
constexpr bool same_key(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

template <std::size_t N>
struct RecordShape {
    std::string_view name;  // the wanted text for the record: "struct Quote"
    std::array<FieldShape, N> fields;
    std::span<const KeyAlias> aliases = {};

    // The array form's wanted length: "struct Quote with 7 elements".
    std::string with_elements() const {
        return std::string(name) + " with " + std::to_string(N) +
               (N == 1 ? " element" : " elements");
    }

    // The field whose own key this is, or N for none.
    constexpr std::size_t own_field_of(std::string_view key) const {
        for (std::size_t i = 0; i < N; ++i) {
            if (same_key(fields[i].key, key)) return i;
        }
        return N;
    }

    // The field that a key or an alias names, or N for none.
    constexpr std::size_t field_of(std::string_view key) const {
        if (const std::size_t own = own_field_of(key); own < N) return own;
        for (const KeyAlias& alias : aliases) {
            if (same_key(alias.key, key)) return own_field_of(alias.of);
        }
        return N;
    }
};

// Stores a typed read in a field: `return read_into(r.read_string(), record.id);`
template <class T, class Field>
Status read_into(Result<T>&& read, Field& field) {
    if (!read) return fail(std::move(read.error()));
    field = std::move(*read);
    return {};
}

// ---- from text ----
// read_field(Reader&, Record&, std::size_t field) -> Status

template <class Record, std::size_t N, class ReadField>
Status read_record_object(Reader& r, const RecordShape<N>& shape, Record& record,
                          ReadField&& read_field) {
    if (auto s = r.begin_object(); !s) return s;
    std::array<bool, N> seen{};
    std::size_t expected = 0;  // stored texts hold the keys in declaration order: try that first
    for (;;) {
        auto key = r.next_key();
        if (!key) return fail(std::move(key.error()));
        if (!*key) break;
        const std::size_t field = expected < N && same_key(shape.fields[expected].key, **key)
                                      ? expected
                                      : shape.field_of(**key);
        if (field == N) {
            if (auto s = r.skip_value(); !s) return s;
            continue;
        }
        if (seen[field]) return fail(r.fault(duplicate_field(shape.fields[field].key)));
        seen[field] = true;
        expected = field + 1;
        if (auto s = read_field(r, record, field); !s) return s;
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (!seen[i] && !shape.fields[i].may_be_absent) {
            return fail(r.fault(missing_field(shape.fields[i].key)));
        }
    }
    return {};
}

template <class Record, std::size_t N, class ReadField>
Status read_record_array(Reader& r, const RecordShape<N>& shape, Record& record,
                         ReadField&& read_field) {
    if (auto s = r.begin_array(); !s) return s;
    bool ended = false;
    for (std::size_t i = 0; i < N; ++i) {
        if (!ended) {
            auto more = r.next_element();
            if (!more) return fail(std::move(more.error()));
            ended = !*more;
        }
        if (ended) {
            if (shape.fields[i].may_be_short) continue;
            return fail(r.fault(invalid_length(i, shape.with_elements())));
        }
        if (auto s = read_field(r, record, i); !s) return s;
    }
    if (ended) return {};
    return r.end_array();
}

// Either form into a default-constructed record, chosen by the next value's kind; any other
// kind is "invalid type: <found>, expected <name>".
template <class Record, std::size_t N, class ReadField>
Status read_record_into(Reader& r, const RecordShape<N>& shape, Record& record,
                        ReadField&& read_field) {
    auto kind = r.peek();
    if (!kind) return fail(std::move(kind.error()));
    if (*kind == Kind::object) return read_record_object(r, shape, record, read_field);
    if (*kind == Kind::array) return read_record_array(r, shape, record, read_field);
    return fail(r.invalid_type(shape.name));
}

template <class Record, std::size_t N, class ReadField>
Result<Record> read_record(Reader& r, const RecordShape<N>& shape, ReadField&& read_field) {
    Result<Record> record(std::in_place);
    if (auto s = read_record_into(r, shape, *record, read_field); !s)
        return fail(std::move(s.error()));
    return record;
}

// A list field: a JSON array whose elements read_element(Reader&, T&) -> Status reads in
// order, each into a new default-constructed element.
template <class T, class ReadElement>
Status read_list(Reader& r, std::vector<T>& list, ReadElement&& read_element) {
    auto kind = r.peek();
    if (!kind) return fail(std::move(kind.error()));
    if (*kind != Kind::array) return fail(r.invalid_type("a sequence"));
    if (auto s = r.begin_array(); !s) return s;
    for (;;) {
        auto more = r.next_element();
        if (!more) return fail(std::move(more.error()));
        if (!*more) return {};
        if (auto s = read_element(r, list.emplace_back()); !s) return s;
    }
}

// Moves the elements gathered in a scratch list to the end of `list`, which is allocated once
// for them.
template <class T>
void move_gathered(std::vector<T>& gathered, std::vector<T>& list) {
    list.reserve(list.size() + gathered.size());
    for (T& element : gathered) list.push_back(std::move(element));
}

// The same, gathering the elements in scratch first: its capacity is kept from one list to
// the next, so each list is allocated once, at its final size.
template <class T, class ReadElement>
Status read_list(Reader& r, std::vector<T>& list, ReadElement&& read_element,
                 std::vector<T>& scratch) {
    scratch.clear();
    if (auto s = read_list(r, scratch, read_element); !s) return s;
    move_gathered(scratch, list);
    return {};
}

// ---- from a value ----
// read_field(const Value&, Record&, std::size_t field) -> Status

template <class Record, std::size_t N, class ReadField>
Result<Record> record_from_object(const Object& object, const RecordShape<N>& shape,
                                  ReadField&& read_field) {
    Record record{};
    std::array<bool, N> seen{};
    // A map holds each key once, in ascending byte order; an alias can still repeat a field.
    for (const auto& [key, value] : object) {
        const std::size_t field = shape.field_of(key);
        if (field == N) continue;
        if (seen[field]) return fail(duplicate_field(shape.fields[field].key));
        seen[field] = true;
        if (auto s = read_field(value, record, field); !s) return fail(std::move(s.error()));
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (!seen[i] && !shape.fields[i].may_be_absent)
            return fail(missing_field(shape.fields[i].key));
    }
    return record;
}

template <class Record, std::size_t N, class ReadField>
Result<Record> record_from_array(const Array& array, const RecordShape<N>& shape,
                                 ReadField&& read_field) {
    Record record{};
    for (std::size_t i = 0; i < N; ++i) {
        if (i >= array.size()) {
            if (shape.fields[i].may_be_short) continue;
            return fail(invalid_length(i, shape.with_elements()));
        }
        if (auto s = read_field(array[i], record, i); !s) return fail(std::move(s.error()));
    }
    if (array.size() > N) return fail(too_many_elements(array.size()));
    return record;
}

template <class Record, std::size_t N, class ReadField>
Result<Record> record_from_value(const Value& value, const RecordShape<N>& shape,
                                 ReadField&& read_field) {
    if (value.is_object()) return record_from_object<Record>(value.as_object(), shape, read_field);
    if (value.is_array()) return record_from_array<Record>(value.as_array(), shape, read_field);
    return fail(invalid_type(describe(value), shape.name));
}

// A list field of a value: a JSON array whose elements element_from(const Value&) -> Result<T>
// reads in order.
template <class T, class ElementFrom>
Status list_from_value(const Value& value, std::vector<T>& list, ElementFrom&& element_from) {
    if (!value.is_array()) return fail(invalid_type(describe(value), "a sequence"));
    list.reserve(value.as_array().size());
    for (const Value& element : value.as_array()) {
        auto read = element_from(element);
        if (!read) return fail(std::move(read.error()));
        list.push_back(std::move(*read));
    }
    return {};
}

}  // namespace rudi::json
