#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/json/value.h"

namespace rudi {

// The arguments of one call: a JSON value (normally an object) or, when the page passed an
// ArrayBuffer or typed array, raw bytes.
struct BytesPayload {
    std::vector<unsigned char> bytes;
};
using Payload = std::variant<json::Value, BytesPayload>;

// One answer: success with the result as compact JSON text, or failure with the message.
struct Answer {
    bool ok = true;
    std::string json;     // ok: the result's JSON text ("null" for no result)
    std::string message;  // !ok: the message text (the page receives it as a plain string)
};

// The failure of a call that memory ran out for before its command could answer otherwise.
inline constexpr std::string_view kOutOfMemoryMessage = "Out of memory";

// Called exactly once, from any thread; the shell posts the answer back to the main loop.
using ReplyHandle = std::function<void(Answer)>;

struct CommandCall {
    std::string name;
    Payload args;
    ReplyHandle reply;
    // Calls that the page sends as one series (the applies of one sync) stand or fall together
    // in order: once one has failed, the later ones answer without running, so the page may
    // send the next before the last has answered. Empty: the call is of no series.
    std::string series = {};
};

// The answer of a call that did not run because an earlier call of its series had failed.
inline constexpr std::string_view kSeriesStoppedMessage =
    "Not run: an earlier call of its series failed";

}  // namespace rudi
