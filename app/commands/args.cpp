/*
 * Reads typed arguments of one command call out of its payload by exact key. `optional` and
 * `required` find the raw value, and the typed readers turn it into a string, optional string,
 * JSON value or `Quote`. Every fault goes through `fault`, so the message always carries the key
 * and the command.
 */
#include "app/commands/args.h"

#include <fmt/format.h>

#include "base/json/from_value.h"
#include "core/records/quote_json.h"

namespace rudi {

// The reason follows the colon unchanged, so a reader's own message is kept word for word.
std::string CommandArgs::fault(std::string_view key, std::string_view reason) const {
    return fmt::format("invalid args `{}` for command `{}`: {}", key, command_, reason);
}

// A bytes payload is refused even for optional keys. `find` gives nullptr for an absent key and
// also when the arguments are not an object.
Result<const json::Value*> CommandArgs::optional(std::string_view key) const {
    const auto* value = std::get_if<json::Value>(&payload_);
    if (value == nullptr) {
        return fail(fault(key, fmt::format("command {} expected a value for key {} but the IPC "
                                           "call used a bytes payload",
                                           command_, key)));
    }
    return value->find(key);
}

Result<const json::Value*> CommandArgs::required(std::string_view key) const {
    Result<const json::Value*> value = optional(key);
    // A fault from `optional` passes through as it is, so it is not prefixed a second time.
    if (value && *value == nullptr) {
        return fail(fault(key, fmt::format("command {} missing required key {}", command_, key)));
    }
    return value;
}

Result<std::string> CommandArgs::text(std::string_view key) const {
    return record<std::string>(key, json::string_from_value);
}

Result<std::optional<std::string>> CommandArgs::optional_text(std::string_view key) const {
    Result<const json::Value*> value = optional(key);
    if (!value) return fail(std::move(value.error()));
    // An absent key is nullopt without calling the reader. A present null is left to
    // `optional_string_from_value`, which also gives nullopt.
    if (*value == nullptr) return std::nullopt;
    Result<std::optional<std::string>> read = json::optional_string_from_value(**value);
    if (!read) return fail(fault(key, read.error()));
    return read;
}

Result<std::optional<json::Value>> CommandArgs::any_value(std::string_view key) const {
    Result<const json::Value*> value = optional(key);
    if (!value) return fail(std::move(value.error()));
    // Only JSON null counts as none, so `0`, `false` or `""` are returned as values.
    if (*value == nullptr || (*value)->is_null()) return std::nullopt;
    return **value;
}

Result<Quote> CommandArgs::quote(std::string_view key) const {
    return record<Quote>(key, quote_from_any_value);
}

}  // namespace rudi
