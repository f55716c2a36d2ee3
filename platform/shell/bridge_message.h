#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/shell/command_call.h"

namespace rudi::shell {

// The answer a refused message gets; no command runs for it.
inline constexpr std::string_view kRefusedKeyMessage = "invalid or missing invoke key";

// One message from the page as the web view delivered it: the key and the command name when
// they were texts, and the arguments.
struct BridgeMessage {
    std::optional<std::string> key;
    std::optional<std::string> command;
    Payload args;
};

// A message that passed the key check: the command to run with its arguments.
struct AdmittedCall {
    std::string command;
    Payload args;
};

// Checks the key before anything else; a message without a command name is refused too.
Result<AdmittedCall> admit_message(std::string_view kRunKey, BridgeMessage message);

// "Command <name> not found": the answer to a name that no command has.
std::string command_not_found(std::string_view name);

// The JSON envelope that carries an answer back to the page's invoke:
// {"ok":true,"value":<result>} or {"ok":false,"error":"<message>"}; the page resolves with the
// value or rejects with the plain message.
std::string answer_envelope(const Answer& answer);

}  // namespace rudi::shell
