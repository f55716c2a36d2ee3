#pragma once

// A record's field list, written once beside the record: the record's name and, in
// declaration order (which is also the array form's and the written order), each field's key
// and member. Its readers (read_fields.h) and its writer (write_fields.h) are driven by it, so
// adding a field means adding it to the record and to this list.
//
//   template <>
//   struct json::RecordFields<Pair> {
//       static constexpr auto kFields = json::fields<Pair>(
//           "struct Pair", json::field("name", &Pair::name),
//           json::field("note", &Pair::note, {.may_be_absent = true}));
//   };
//
// A field's type says how it is read and written: text, a 64-bit float or unsigned integer,
// a boolean, a JSON value, an optional of one of these (null when absent), another record
// with a field list, or a list of such records.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/json/record.h"

namespace rudi::json {

struct FieldRules {
    bool may_be_absent = false;  // see FieldShape
    bool may_be_short = false;
};

template <class Record, class T>
using MemberOf = T Record::*;

template <class Record, class T>
struct Field {
    std::string_view key;
    MemberOf<Record, T> member;
    FieldRules rules;
};

template <class Record, class T>
constexpr Field<Record, T> field(std::string_view key, MemberOf<Record, T> member,
                                 FieldRules rules = {}) {
    return {key, member, rules};
}

template <class Record, class... T>
struct Fields {
    static constexpr std::size_t kCount = sizeof...(T);
    std::string_view name;  // "struct Quote"
    std::tuple<Field<Record, T>...> list;
    std::span<const KeyAlias> aliases = {};

    // The same list with other keys accepted on reading.
    constexpr Fields with_aliases(std::span<const KeyAlias> accepted) const {
        Fields copy = *this;
        copy.aliases = accepted;
        return copy;
    }

    constexpr RecordShape<kCount> shape() const {
        return std::apply(
            [this](const auto&... f) {
                return RecordShape<kCount>{
                    name,
                    {{FieldShape{f.key, f.rules.may_be_absent, f.rules.may_be_short}...}},
                    aliases};
            },
            list);
    }
};

template <class Record, class... T>
constexpr Fields<Record, T...> fields(std::string_view name, Field<Record, T>... list) {
    return {name, {list...}};
}

// Specialised beside each record with a static constexpr member `kFields`, as above.
template <class Record>
struct RecordFields;

template <class T, class = void>
inline constexpr bool has_fields = false;
template <class T>
inline constexpr bool has_fields<T, std::void_t<decltype(RecordFields<T>::kFields)>> = true;

template <class Record>
inline constexpr const auto& fields_of = RecordFields<Record>::kFields;

template <class Record>
inline constexpr auto shape_of = fields_of<Record>.shape();

template <class Record>
inline constexpr std::size_t field_count = std::remove_cvref_t<decltype(fields_of<Record>)>::kCount;

// Field I of a record (const or not).
template <std::size_t I, class Record>
constexpr auto& member(Record& record) {
    return record.*std::get<I>(fields_of<std::remove_const_t<Record>>.list).member;
}

// The fields one by one: f(std::integral_constant<std::size_t, I>) for every field I in order
// (for_each_field), the same while f says true (every_field), or for the field whose index is
// `field` alone (with_field_index, which gives f's answer).
template <class Record, class F, std::size_t... I>
constexpr void for_each_field(F& f, std::index_sequence<I...>) {
    (f(std::integral_constant<std::size_t, I>{}), ...);
}
template <class Record, class F>
constexpr void for_each_field(F&& f) {
    for_each_field<Record>(f, std::make_index_sequence<field_count<Record>>{});
}

template <class Record, class F, std::size_t... I>
constexpr bool every_field(F& f, std::index_sequence<I...>) {
    return (f(std::integral_constant<std::size_t, I>{}) && ...);
}
template <class Record, class F>
constexpr bool every_field(F&& f) {
    return every_field<Record>(f, std::make_index_sequence<field_count<Record>>{});
}

template <class Record, class F, std::size_t... I>
constexpr auto with_field_index(std::size_t field, F& f, std::index_sequence<I...>) {
    decltype(f(std::integral_constant<std::size_t, 0>{})) answer{};
    ((field == I && (answer = f(std::integral_constant<std::size_t, I>{}), true)) || ...);
    return answer;
}
template <class Record, class F>
constexpr auto with_field_index(std::size_t field, F&& f) {
    return with_field_index<Record>(field, f, std::make_index_sequence<field_count<Record>>{});
}

// Field I's key as the written form spells it, with what comes before and after it: `{"id":`
// for the first field, `,"title":` for the others.
template <class Record, std::size_t I>
inline constexpr auto written_key = [] {
    constexpr std::string_view kKey = std::get<I>(fields_of<Record>.list).key;
    static_assert(kKey.find_first_of("\"\\") == std::string_view::npos, "keys are plain text");
    std::array<char, kKey.size() + 4> text{};
    text[0] = I == 0 ? '{' : ',';
    text[1] = '"';
    for (std::size_t i = 0; i < kKey.size(); ++i) text[i + 2] = kKey[i];
    text[kKey.size() + 2] = '"';
    text[kKey.size() + 3] = ':';
    return text;
}();

template <class T>
inline constexpr bool is_list = false;
template <class T>
inline constexpr bool is_list<std::vector<T>> = true;
template <class T>
inline constexpr bool is_optional = false;
template <class T>
inline constexpr bool is_optional<std::optional<T>> = true;

// What reading many records of one kind in a row keeps from one to the next: for each list
// field, one list in which its elements gather before they move to the record, so that every
// record's list is allocated once, at its final size.
template <class List>
struct ScratchOf;
template <class Record, class... T>
struct ScratchOf<Fields<Record, T...>> {
    using type = std::tuple<std::conditional_t<is_list<T>, T, std::monostate>...>;
};
template <class Record>
using Scratch = typename ScratchOf<std::remove_cvref_t<decltype(fields_of<Record>)>>::type;

}  // namespace rudi::json
