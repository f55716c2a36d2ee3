/*
 * Tests the key check in admit_message against near misses of a fixed run key and its order before
 * the command check. Also checks the text of answer envelopes and not-found messages.
 */
#include "platform/shell/bridge_message.h"

#include <gtest/gtest.h>

#include "base/json/parse.h"

namespace rudi::shell {
namespace {

// Twenty characters, the length of a real key.
constexpr std::string_view kRunKey = "abcdefghij0123456789";

// Builds a message with the given key, a valid command and an empty object as arguments, so that
// only the key decides.
BridgeMessage message_with_key(std::optional<std::string> key) {
    return BridgeMessage{std::move(key), "list_quotes", json::Value(json::Object{})};
}

TEST(KeyCheck, RefusesEveryKeyButThisRunsOne) {
    // Each key differs from kRunKey in one way; the two of another length are refused before any
    // byte is compared.
    const std::optional<std::string> refused[] = {
        std::nullopt,             // no key at all
        std::string(),            // empty
        "abcdefghij012345678",    // one character short
        "abcdefghij01234567890",  // one character long
        "abcdefghij0123456788",   // last character differs
        "Abcdefghij0123456789",   // case differs
        "zyxwvutsrq9876543210",   // another run's key
    };
    for (const auto& key : refused) {
        auto admitted = admit_message(kRunKey, message_with_key(key));
        ASSERT_FALSE(admitted) << key.value_or("<none>");
        EXPECT_EQ(admitted.error(), kRefusedKeyMessage);
    }
}

TEST(KeyCheck, AdmitsThisRunsKeyWithItsCommandAndArguments) {
    auto admitted = admit_message(kRunKey, message_with_key(std::string(kRunKey)));
    ASSERT_TRUE(admitted);
    EXPECT_EQ(admitted->command, "list_quotes");
    EXPECT_TRUE(std::get<json::Value>(admitted->args).is_object());
}

TEST(KeyCheck, ComesBeforeTheCommandName) {
    const std::optional<std::string> commands[] = {std::nullopt, "list_quotes", "no_such_command"};
    for (const auto& command : commands) {
        // A wrong key wins over every command state, even a missing name, which alone would give
        // "Command  not found".
        auto admitted = admit_message(kRunKey, BridgeMessage{"zyxwvutsrq9876543210", command, {}});
        ASSERT_FALSE(admitted) << command.value_or("<none>");
        EXPECT_EQ(admitted.error(), kRefusedKeyMessage);
    }
}

TEST(KeyCheck, RefusesAKeyedMessageWithoutCommandName) {
    auto admitted = admit_message(kRunKey, BridgeMessage{std::string(kRunKey), std::nullopt, {}});
    ASSERT_FALSE(admitted);
    // The missing name is taken as empty, which leaves two spaces.
    EXPECT_EQ(admitted.error(), "Command  not found");
}

TEST(AnswerEnvelope, CarriesTheResultOrThePlainMessage) {
    struct Case {
        Answer answer;
        std::string envelope;
    } cases[] = {
        {{true, "[{\"id\":\"a\"}]", ""}, R"({"ok":true,"value":[{"id":"a"}]})"},
        {{true, "null", ""}, R"({"ok":true,"value":null})"},
        {{false, "", "Query returned no rows"}, R"({"ok":false,"error":"Query returned no rows"})"},
        {{false, "", "say \"no\"\n"}, R"({"ok":false,"error":"say \"no\"\n"})"},
    };
    // The second case passes "null" as text; an empty json text would also give null.
    for (const auto& c : cases) {
        std::string envelope = answer_envelope(c.answer);
        EXPECT_EQ(envelope, c.envelope);
        // Each envelope, escapes included, must also parse as JSON.
        EXPECT_TRUE(json::parse(envelope)) << envelope;
    }
}

TEST(CommandNotFound, NamesTheCommand) {
    EXPECT_EQ(command_not_found("get_quotes"), "Command get_quotes not found");
    EXPECT_EQ(command_not_found("Get_Quote"), "Command Get_Quote not found");
}

}  // namespace
}  // namespace rudi::shell
