/*
 * Exercises the gateway commands' argument checks and the relay's own refusals without any
 * network. Each case either stops while decoding arguments or is refused before a request is sent,
 * and its exact message is compared.
 */
#include "app/commands/gateway_commands.h"

#include <gtest/gtest.h>

#include "base/json/parse.h"

namespace rudi {
namespace {

using CommandBody = Result<std::string> (*)(const AppHandle&, const CommandArgs&);

// One call: the command name quoted in messages, the body to call, its JSON arguments and the
// expected failure text.
struct FaultCase {
    const char* command;
    CommandBody body;
    const char* args;
    const char* fault;
};

// Arguments are decoded in their listed order and the first fault ends the call, before any
// client is built or request sent.
TEST(GatewayCommands, ReportTheFirstArgumentThatFails) {
    // When several keys are bad, only the first in reading order is named. For example, with
    // apiBaseUrl 5 and method null, the message is about apiBaseUrl alone.
    const FaultCase cases[] = {
        {"api_request", api_request_command, R"({})",
         "invalid args `apiBaseUrl` for command `api_request`: command api_request missing "
         "required key apiBaseUrl"},
        {"api_request", api_request_command, R"({"apiBaseUrl":5,"method":null})",
         "invalid args `apiBaseUrl` for command `api_request`: invalid type: integer `5`, "
         "expected a string"},
        {"api_request", api_request_command, R"({"apiBaseUrl":"http://h/api","path":"/x"})",
         "invalid args `method` for command `api_request`: command api_request missing "
         "required key method"},
        {"api_request", api_request_command,
         R"({"apiBaseUrl":"http://h/api","method":"GET","path":null})",
         "invalid args `path` for command `api_request`: invalid type: null, expected a string"},
        {"api_request", api_request_command,
         R"({"apiBaseUrl":"http://h/api","method":"GET","path":"/x","token":true})",
         "invalid args `token` for command `api_request`: invalid type: boolean `true`, "
         "expected a string"},
        {"check_update_manifest", check_update_manifest_command, R"({"currentVersion":"0.1.14"})",
         "invalid args `apiBaseUrl` for command `check_update_manifest`: command "
         "check_update_manifest missing required key apiBaseUrl"},
        {"check_update_manifest", check_update_manifest_command,
         R"({"apiBaseUrl":"http://h/api","currentVersion":14})",
         "invalid args `currentVersion` for command `check_update_manifest`: invalid type: "
         "integer `14`, expected a string"},
        {"apply_update", apply_update_command, R"({})",
         "invalid args `manifest` for command `apply_update`: command apply_update missing "
         "required key manifest"},
        {"apply_update", apply_update_command,
         R"({"manifest":["a","b","c","d","e","f","g",0,null]})",
         "invalid args `manifest` for command `apply_update`: invalid length 9, expected struct "
         "UpdateManifest with 10 elements"},
        {"apply_update", apply_update_command, R"({"manifest":"0.1.15"})",
         "invalid args `manifest` for command `apply_update`: invalid type: string \"0.1.15\", "
         "expected struct UpdateManifest"},
    };
    // The handle carries only an identifier. The bodies are called directly, not through the
    // runtime, and every case fails before any request.
    const AppHandle app{.identifier = "com.rudi.quote"};
    for (const FaultCase& c : cases) {
        auto value = json::parse(c.args);
        ASSERT_TRUE(value) << c.args;
        const Payload payload = std::move(*value);
        // CommandArgs is given the command name, which the argument messages quote.
        auto answer = c.body(app, CommandArgs(c.command, payload));
        ASSERT_FALSE(answer) << c.args;
        EXPECT_EQ(answer.error(), c.fault) << c.args;
    }
}

// A refused path or method fails before anything is sent, so no server is needed.
TEST(GatewayCommands, RelayRefusesPathAndMethodWithItsOwnTexts) {
    // An absolute URL as the path and a method containing a space are refused with the relay's own
    // texts, not the argument-decoding ones.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"apiBaseUrl":"http://h/api","method":"GET","path":"https://x/y"})",
         "Backend request path must be relative."},
        {R"({"apiBaseUrl":"http://h/api","method":"G T","path":"/x"})",
         "Invalid backend request method: invalid HTTP method"},
    };
    const AppHandle app{.identifier = "com.rudi.quote"};
    for (const auto& [args, fault] : cases) {
        // Both argument texts are valid JSON, so the parse result is dereferenced without a check.
        const Payload payload = *json::parse(args);
        auto answer = api_request_command(app, CommandArgs("api_request", payload));
        ASSERT_FALSE(answer) << args;
        EXPECT_EQ(answer.error(), fault);
    }
}

}  // namespace
}  // namespace rudi
