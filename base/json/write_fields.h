#pragma once

// The compact writer of a record with a field list (fields.h): every key in declaration order,
// an absent optional value as null, a list of records as an array of their objects.

#include <string>
#include <type_traits>

#include "base/json/fields.h"
#include "base/json/value.h"
#include "base/json/writer.h"

namespace rudi::json {

template <class Record>
void write_fields(const Record& record, std::string& out);

template <class T>
void write_field_value(const T& value, std::string& out) {
    if constexpr (std::is_same_v<T, std::string>) {
        write_string(value, out);
    } else if constexpr (std::is_same_v<T, double>) {
        write_f64(value, out);
    } else if constexpr (std::is_same_v<T, bool>) {
        write_bool(value, out);
    } else if constexpr (std::is_unsigned_v<T>) {
        write_u64(value, out);
    } else if constexpr (std::is_same_v<T, Value>) {
        write_value(value, out);
    } else if constexpr (is_optional<T>) {
        if (value)
            write_field_value(*value, out);
        else
            write_null(out);
    } else if constexpr (is_list<T>) {
        out += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i > 0) out += ',';
            write_field_value(value[i], out);
        }
        out += ']';
    } else {
        static_assert(has_fields<T>, "a field of this type cannot be written");
        write_fields(value, out);
    }
}

template <class Record>
void write_fields(const Record& record, std::string& out) {
    const auto write_field = [&](auto index) {
        constexpr std::size_t kField = decltype(index)::value;
        constexpr const auto& kKey = written_key<Record, kField>;
        out.append(kKey.data(), kKey.size());
        write_field_value(member<kField>(record), out);
    };
    for_each_field<Record>(write_field);
    out += '}';
}

}  // namespace rudi::json
