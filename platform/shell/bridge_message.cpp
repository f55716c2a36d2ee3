/*
 * Admits a page message by its key and command name, and wraps a command's answer in the JSON
 * envelope that the page's invoke reads.
 */
#include "platform/shell/bridge_message.h"

#include "base/json/writer.h"
#include "platform/shell/bridge_key.h"

namespace rudi::shell {

Result<AdmittedCall> admit_message(std::string_view kRunKey, BridgeMessage message) {
    if (!key_matches(kRunKey, message.key)) return fail(std::string(kRefusedKeyMessage));
    // Checked only after the key, so a keyless message gets the key refusal; the empty name yields
    // "Command  not found".
    if (!message.command) return fail(command_not_found(""));
    return AdmittedCall{std::move(*message.command), std::move(message.args)};
}

std::string command_not_found(std::string_view name) {
    return "Command " + std::string(name) + " not found";
}

std::string answer_envelope(const Answer& answer) {
    std::string out;
    if (answer.ok) {
        out = "{\"ok\":true,\"value\":";
        out += answer.json.empty() ? "null" : answer.json;
    } else {
        out = "{\"ok\":false,\"error\":";
        json::write_string(answer.message, out);
    }
    out += '}';
    return out;
}

}  // namespace rudi::shell
