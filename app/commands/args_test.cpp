/*
 * Tests `CommandArgs` over payloads parsed from JSON text, mostly with case tables. Each case
 * compares either the value read or the exact fault text. The fault is always the `invalid args`
 * prefix followed by the reason from `required`, the bytes check or the value reader.
 */
#include "app/commands/args.h"

#include <gtest/gtest.h>

#include <string>

#include "base/json/from_value.h"
#include "base/json/parse.h"

namespace rudi {
namespace {

// When the text does not parse, the test is marked failed and a default-constructed value is used,
// so the rest of the cases still run.
Payload json_payload(std::string_view text) {
    Result<json::Value> value = json::parse(text);
    EXPECT_TRUE(value) << text << ": " << value.error();
    return value ? Payload(std::move(*value)) : Payload(json::Value());
}

// Its bytes are never read; only the payload's kind matters.
const Payload kBytesPayload = BytesPayload{{1, 2, 3}};

// `ok` chooses whether `expected` is compared with the value read or with the fault.
struct TextCase {
    const char* args;
    const char* expected;  // the text read, or the fault
    bool ok;
};

// Keys are matched exactly, so `Id` counts as missing. Arguments that are not an object (an array,
// a string, null) also report the key as missing. A present null is a type fault rather than a
// missing key. Extra keys are ignored, and an empty string is a valid text.
TEST(CommandArgs, Text) {
    const TextCase cases[] = {
        {R"({"id":"q-1"})", "q-1", true},
        {R"({"id":""})", "", true},
        {R"({"id":"q-1","other":5})", "q-1", true},
        {R"({})",
         "invalid args `id` for command `get_quote`: command get_quote missing required key id",
         false},
        {R"({"Id":"q-1"})",
         "invalid args `id` for command `get_quote`: command get_quote missing required key id",
         false},
        {R"([])",
         "invalid args `id` for command `get_quote`: command get_quote missing required key id",
         false},
        {R"("id")",
         "invalid args `id` for command `get_quote`: command get_quote missing required key id",
         false},
        {R"(null)",
         "invalid args `id` for command `get_quote`: command get_quote missing required key id",
         false},
        {R"({"id":5})",
         "invalid args `id` for command `get_quote`: invalid type: integer `5`, expected a string",
         false},
        {R"({"id":-5})",
         "invalid args `id` for command `get_quote`: invalid type: integer `-5`, expected a string",
         false},
        {R"({"id":1.5})",
         "invalid args `id` for command `get_quote`: invalid type: floating point `1.5`, expected "
         "a string",
         false},
        {R"({"id":true})",
         "invalid args `id` for command `get_quote`: invalid type: boolean `true`, expected a "
         "string",
         false},
        {R"({"id":null})",
         "invalid args `id` for command `get_quote`: invalid type: null, expected a string", false},
        {R"({"id":["q-1"]})",
         "invalid args `id` for command `get_quote`: invalid type: sequence, expected a string",
         false},
        {R"({"id":{}})",
         "invalid args `id` for command `get_quote`: invalid type: map, expected a string", false},
    };
    for (const TextCase& c : cases) {
        const Payload payload = json_payload(c.args);
        Result<std::string> read = CommandArgs("get_quote", payload).text("id");
        ASSERT_EQ(read.has_value(), c.ok) << c.args;
        // Only the side picked by `ok` is compared; `ASSERT_EQ` above has already stopped a case
        // whose `has_value` differs.
        EXPECT_EQ(c.ok ? *read : read.error(), c.expected) << c.args;
    }
}

TEST(CommandArgs, OptionalText) {
    const TextCase cases[] = {
        {R"({"token":"abc"})", "abc", true},
        {R"({"token":null})", "<none>", true},
        {R"({})", "<none>", true},
        {R"([])", "<none>", true},
        {R"({"token":7})",
         "invalid args `token` for command `api_request`: invalid type: integer `7`, expected a "
         "string",
         false},
        {R"({"token":false})",
         "invalid args `token` for command `api_request`: invalid type: boolean `false`, expected "
         "a string",
         false},
    };
    for (const TextCase& c : cases) {
        const Payload payload = json_payload(c.args);
        auto read = CommandArgs("api_request", payload).optional_text("token");
        ASSERT_EQ(read.has_value(), c.ok) << c.args;
        if (c.ok) {
            EXPECT_EQ(read->value_or("<none>"), c.expected) << c.args;
        } else {
            EXPECT_EQ(read.error(), c.expected) << c.args;
        }
    }
}

// `any_value` returns the object whole and equal to a fresh parse of the same text.
TEST(CommandArgs, AnyValueIsNoneForNullOrAbsent) {
    const Payload with_body = json_payload(R"({"body":{"a":[1,2]}})");
    auto body = CommandArgs("api_request", with_body).any_value("body");
    ASSERT_TRUE(body);
    ASSERT_TRUE(body->has_value());
    EXPECT_EQ(**body, *json::parse(R"({"a":[1,2]})"));

    // A zero body is still a value; only null or absence is none.
    const Payload zero = json_payload(R"({"body":0})");
    auto zero_body = CommandArgs("api_request", zero).any_value("body");
    ASSERT_TRUE(zero_body && zero_body->has_value());

    // A string as the whole arguments has no keys, so `body` is absent and the result is nullopt
    // rather than a fault.
    for (const char* args : {R"({"body":null})", R"({})", R"("text")"}) {
        const Payload payload = json_payload(args);
        auto none = CommandArgs("api_request", payload).any_value("body");
        ASSERT_TRUE(none) << args;
        EXPECT_FALSE(none->has_value()) << args;
    }
}

// Each reader, optional ones included, starts from `optional`, so all four give the same
// bytes-payload fault.
TEST(CommandArgs, BytesPayloadIsRefusedForEveryKind) {
    const CommandArgs args("api_request", kBytesPayload);
    const std::string expected =
        "invalid args `token` for command `api_request`: command api_request expected a value "
        "for key token but the IPC call used a bytes payload";
    EXPECT_EQ(args.text("token").error(), expected);
    EXPECT_EQ(args.optional_text("token").error(), expected);
    EXPECT_EQ(args.any_value("token").error(), expected);
    EXPECT_EQ(args.quote("token").error(), expected);
}

// Reader faults from `quote_from_any_value` keep their own text after the prefix. `Title` does not
// match `title`, the array form needs seven elements and gets six, and a missing key fails in
// `required` before the reader is called.
TEST(CommandArgs, QuoteFaultsCarryTheRecordReason) {
    const struct {
        const char* args;
        const char* reason;
    } cases[] = {
        {R"({"quote":"x"})", R"(invalid type: string "x", expected struct Quote)"},
        {R"({"quote":null})", "invalid type: null, expected struct Quote"},
        {R"({"quote":5})", "invalid type: integer `5`, expected struct Quote"},
        {R"({"quote":{"id":"q","Title":"t","code":"c","currency":"AED","createdAt":"a","updatedAt":"b","sections":[]}})",
         "missing field `title`"},
        {R"({"quote":["q","t","c","AED","a","b"]})",
         "invalid length 6, expected struct Quote with 7 elements"},
        {R"({})", "command save_quote missing required key quote"},
    };
    for (const auto& c : cases) {
        const Payload payload = json_payload(c.args);
        Result<Quote> read = CommandArgs("save_quote", payload).quote("quote");
        ASSERT_FALSE(read) << c.args;
        EXPECT_EQ(read.error(),
                  std::string("invalid args `quote` for command `save_quote`: ") + c.reason)
            << c.args;
    }
}

// The caller's reader alone decides the type. The u64 reader refuses the string "12" without
// converting it, while the string reader reads the same key as text.
TEST(CommandArgs, RecordTakesTheCallersReader) {
    const Payload payload = json_payload(R"({"size":"12"})");
    const CommandArgs args("apply_update", payload);
    Result<std::uint64_t> size = args.record<std::uint64_t>("size", json::u64_from_value);
    ASSERT_FALSE(size);
    EXPECT_EQ(
        size.error(),
        R"(invalid args `size` for command `apply_update`: invalid type: string "12", expected u64)");

    Result<std::string> text = args.record<std::string>("size", json::string_from_value);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "12");
}

}  // namespace
}  // namespace rudi
