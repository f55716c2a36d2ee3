#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json/value.h"
#include "base/result.h"
#include "core/records/quote.h"
#include "platform/shell/command_call.h"

namespace rudi {

// Reads the arguments of one call by their exact keys. Every fault is worded
//   invalid args `<key>` for command `<command>`: <reason>
// so the page learns which argument of which command was wrong.
class CommandArgs {
  public:
    CommandArgs(std::string_view command, const Payload& payload)
        : command_(command), payload_(payload) {}

    // A JSON string; any other JSON type is refused.
    Result<std::string> text(std::string_view key) const;
    // A JSON string, or null or the key absent (nullopt).
    Result<std::optional<std::string>> optional_text(std::string_view key) const;
    // Any JSON value; null or the key absent is nullopt.
    Result<std::optional<json::Value>> any_value(std::string_view key) const;
    // A `Quote` in its object or array form.
    Result<Quote> quote(std::string_view key) const;

    // A record with its own value reader (Result<T>(const json::Value&)); the reader's fault
    // becomes the reason.
    template <class T, class Reader>
    Result<T> record(std::string_view key, Reader&& reader) const {
        Result<const json::Value*> value = required(key);
        if (!value) return fail(std::move(value.error()));
        Result<T> read = reader(**value);
        if (!read) return fail(fault(key, read.error()));
        return read;
    }

  private:
    // The key's value, or the fault for a bytes payload or an absent key (also when the
    // arguments are not an object).
    Result<const json::Value*> required(std::string_view key) const;
    // The key's value or nullptr when it is absent; only a bytes payload is a fault.
    Result<const json::Value*> optional(std::string_view key) const;
    std::string fault(std::string_view key, std::string_view reason) const;

    std::string_view command_;
    const Payload& payload_;
};

}  // namespace rudi
