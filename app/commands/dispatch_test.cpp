/*
 * Runs `dispatch_command` end to end against a real store kept in a private data folder. Inline
 * commands are answered through a vector, and runtime commands through a promise that the test
 * waits on. The tests check which names are handled, the exact argument and store faults, the JSON
 * text of answers, and that a network call can be answered after a later store call.
 */
#include "app/commands/dispatch.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/json/parse.h"
#include "core/store/store.h"
#include "platform/folders.h"
#include "platform/runtime/runtime.h"

namespace rudi {
namespace {

// A private data folder (XDG_DATA_HOME) with an initialised database, removed afterwards.
class DispatchTest : public ::testing::Test {
  protected:
    // `XDG_DATA_HOME` points the store at the new folder, so each test starts from an empty,
    // initialised database.
    void SetUp() override {
        std::string pattern = (platform::temporary_folder() / "rudi-commands-XXXXXX").string();
        // `mkdtemp` replaces the `XXXXXX` in the buffer itself, so `pattern` holds the created
        // folder's name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        setenv("XDG_DATA_HOME", folder_.c_str(), 1);
        // The database is initialised before any command runs, so store commands find it ready.
        Status init = store::init_database(app_);
        ASSERT_TRUE(init) << init.error();
    }
    void TearDown() override {
        // Unset before removal so no later code resolves the removed folder.
        unsetenv("XDG_DATA_HOME");
        std::filesystem::remove_all(folder_);
    }

    // Dispatches one call and returns its answer, or nullopt when it was not handled. A
    // handled call must have been answered exactly once before dispatch returned.
    std::optional<Answer> call_with(std::string name, Payload args) {
        // The callback holds `answers` by reference, so `call_with` only suits commands that
        // answer before dispatch returns. Runtime commands go through `call_and_wait`.
        std::vector<Answer> answers;
        const bool handled = dispatch_command(
            app_, CommandCall{std::move(name), std::move(args),
                              [&answers](Answer answer) { answers.push_back(std::move(answer)); }});
        if (!handled) {
            // An unknown name must not have produced any answer.
            EXPECT_TRUE(answers.empty());
            return std::nullopt;
        }
        EXPECT_EQ(answers.size(), 1u);
        // A failing answer is returned when none arrived, so callers never read an empty vector.
        if (answers.empty()) return Answer{false, {}, "no answer"};
        return answers.front();
    }
    std::optional<Answer> call(std::string name, std::string_view args_json) {
        // A parse failure is already reported, and a default value keeps the call going.
        Result<json::Value> args = json::parse(args_json);
        EXPECT_TRUE(args) << args_json << ": " << args.error();
        return call_with(std::move(name), Payload(args ? std::move(*args) : json::Value()));
    }
    // The result text of a call that must succeed.
    std::string ok(std::string name, std::string_view args_json) {
        std::optional<Answer> answer = call(name, args_json);
        EXPECT_TRUE(answer && answer->ok)
            << name << " " << args_json << ": " << (answer ? answer->message : "not handled");
        // An empty string on failure makes the caller's comparison fail instead of reading an
        // absent answer.
        return answer && answer->ok ? answer->json : std::string();
    }
    // The message of a call that must fail.
    std::string failure(std::string name, std::string_view args_json) {
        std::optional<Answer> answer = call(name, args_json);
        EXPECT_TRUE(answer && !answer->ok) << name << " " << args_json;
        return answer && !answer->ok ? answer->message : std::string();
    }

    // Dispatches a call that answers from a runtime task and waits for that answer.
    Answer call_and_wait(std::string name, Payload args) {
        // The promise is shared and the callback copies the pointer, so it outlives this frame
        // even if the task answers late. A second answer would make `set_value` throw
        // `std::future_error`.
        auto promise = std::make_shared<std::promise<Answer>>();
        std::future<Answer> answer = promise->get_future();
        const bool handled = dispatch_command(
            app_, CommandCall{std::move(name), std::move(args),
                              [promise](Answer a) { promise->set_value(std::move(a)); }});
        EXPECT_TRUE(handled);
        // `get` blocks until the runtime task answers.
        return handled ? answer.get() : Answer{false, {}, "not handled"};
    }

    std::filesystem::path folder_;
    // `app_` holds this address, so `runtime_` must be declared before it; members are built in
    // declaration order and destroyed in reverse.
    platform::Runtime runtime_;
    AppHandle app_{.identifier = "com.rudi.quote", .runtime = &runtime_};
};

// Written in the exact key order and number form the store answers with, so a saved copy compares
// equal as text.
constexpr std::string_view kStoredQuote =
    R"({"id":"q-1","title":"Villa","code":"VQ-1","currency":"AED","createdAt":"2026-01-01T10:00:00.000Z","updatedAt":"2026-01-01T10:00:00.000Z","sections":[]})";

// Plural, case changes, a trailing space, the empty name and near prefixes all miss, because a
// match needs the same length and the same bytes.
TEST_F(DispatchTest, NamesOutsideTheTableAreNotHandled) {
    for (const char* name : {"get_quotes", "Get_Quote", "GET_QUOTE", "get_quote ", "", "quote",
                             "save_quotes", "list_quote", "create_quotes", "list_deleted_quote",
                             "apply_remote_deletes", "apply_remote_quotE"}) {
        EXPECT_FALSE(call(name, "{}").has_value()) << '"' << name << '"';
    }
}

// Each name of the table with one byte changed, dropped or added: same-length names differ
// only in their bytes, the others already in their length.
TEST_F(DispatchTest, NearMissesOfEachNameAreNotHandled) {
    // Same names and order as the command table.
    const std::string names[] = {
        "get_quote",           "save_quote",           "list_quotes",        "api_request",
        "create_quote",        "delete_quote",         "apply_update",       "list_all_quotes",
        "export_quote_pdf",    "export_quote_xlsx",    "apply_remote_quote", "list_deleted_quotes",
        "apply_remote_delete", "check_update_manifest"};
    for (const std::string& name : names) {
        std::string first_changed = name;
        // For example `get_quote` becomes `het_quote`, with the same length and a different first
        // byte. The last byte is lowered the same way, giving `get_quotd`.
        first_changed.front() = static_cast<char>(first_changed.front() + 1);
        std::string last_changed = name;
        last_changed.back() = static_cast<char>(last_changed.back() - 1);
        const std::string shorter = name.substr(0, name.size() - 1);
        // A longer name can land in another name's length, as `save_quotes` shares eleven bytes
        // with `list_quotes` and `api_request`, and must still miss on its bytes.
        const std::string longer = name + "s";
        for (const std::string& miss : {first_changed, last_changed, shorter, longer}) {
            EXPECT_FALSE(call(miss, "{}").has_value()) << '"' << miss << '"';
        }
    }
}

// Arguments are read in order and the first bad one is reported. With `id` and `deletedAt` both
// bad, only `id` is named, and a good `id` moves the fault to `deletedAt`. The store is never
// reached.
TEST_F(DispatchTest, ArgumentFaults) {
    const struct {
        const char* command;
        const char* args;
        const char* message;
    } cases[] = {
        {"get_quote", R"({})",
         "invalid args `id` for command `get_quote`: command get_quote missing required key id"},
        {"get_quote", R"([])",
         "invalid args `id` for command `get_quote`: command get_quote missing required key id"},
        {"get_quote", R"({"ID":"q-1"})",
         "invalid args `id` for command `get_quote`: command get_quote missing required key id"},
        {"get_quote", R"({"id":5})",
         "invalid args `id` for command `get_quote`: invalid type: integer `5`, expected a string"},
        {"get_quote", R"({"id":1.5})",
         "invalid args `id` for command `get_quote`: invalid type: floating point `1.5`, expected "
         "a string"},
        {"get_quote", R"({"id":true})",
         "invalid args `id` for command `get_quote`: invalid type: boolean `true`, expected a "
         "string"},
        {"get_quote", R"({"id":null})",
         "invalid args `id` for command `get_quote`: invalid type: null, expected a string"},
        {"delete_quote", R"({"id":-3})",
         "invalid args `id` for command `delete_quote`: invalid type: integer `-3`, expected a "
         "string"},
        {"delete_quote", R"({"id":[]})",
         "invalid args `id` for command `delete_quote`: invalid type: sequence, expected a string"},
        {"apply_remote_delete", R"({})",
         "invalid args `id` for command `apply_remote_delete`: command apply_remote_delete missing "
         "required key id"},
        {"apply_remote_delete", R"({"deletedAt":"2026-01-01T10:00:00Z"})",
         "invalid args `id` for command `apply_remote_delete`: command apply_remote_delete missing "
         "required key id"},
        {"apply_remote_delete", R"({"id":"q-1"})",
         "invalid args `deletedAt` for command `apply_remote_delete`: command apply_remote_delete "
         "missing required key deletedAt"},
        {"apply_remote_delete", R"({"id":5,"deletedAt":5})",
         "invalid args `id` for command `apply_remote_delete`: invalid type: integer `5`, expected "
         "a string"},
        {"apply_remote_delete", R"({"id":"q-1","deletedAt":{}})",
         "invalid args `deletedAt` for command `apply_remote_delete`: invalid type: map, expected "
         "a string"},
        {"save_quote", R"({})",
         "invalid args `quote` for command `save_quote`: command save_quote missing required key "
         "quote"},
        {"save_quote", R"({"quote":"q-1"})",
         R"(invalid args `quote` for command `save_quote`: invalid type: string "q-1", expected struct Quote)"},
        {"save_quote", R"({"quote":null})",
         "invalid args `quote` for command `save_quote`: invalid type: null, expected struct "
         "Quote"},
        {"save_quote",
         R"({"quote":{"id":"q-1","Title":"Villa","code":"VQ-1","currency":"AED","createdAt":"a","updatedAt":"b","sections":[]}})",
         "invalid args `quote` for command `save_quote`: missing field `title`"},
        {"save_quote", R"({"quote":["q-1","Villa","VQ-1","AED","a","b"]})",
         "invalid args `quote` for command `save_quote`: invalid length 6, expected struct Quote "
         "with 7 elements"},
        {"apply_remote_quote", R"({"quote":1.5})",
         "invalid args `quote` for command `apply_remote_quote`: invalid type: floating point "
         "`1.5`, expected struct Quote"},
        {"apply_remote_quote", R"({"id":"q-1"})",
         "invalid args `quote` for command `apply_remote_quote`: command apply_remote_quote "
         "missing required key quote"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failure(c.command, c.args), c.message) << c.command << " " << c.args;
    }
}

// Each listed command reads an argument first, so a bytes payload fails on that key.
TEST_F(DispatchTest, BytesPayloadFailsTheFirstArgument) {
    const struct {
        const char* command;
        const char* key;
    } cases[] = {
        {"get_quote", "id"},           {"save_quote", "quote"},
        {"delete_quote", "id"},        {"apply_remote_quote", "quote"},
        {"apply_remote_delete", "id"},
    };
    for (const auto& c : cases) {
        // Any bytes payload is refused before its content is looked at.
        std::optional<Answer> answer = call_with(c.command, BytesPayload{{0x7b, 0x7d}});
        ASSERT_TRUE(answer && !answer->ok) << c.command;
        EXPECT_EQ(answer->message, std::string("invalid args `") + c.key + "` for command `" +
                                       c.command + "`: command " + c.command +
                                       " expected a value for key " + c.key +
                                       " but the IPC call used a bytes payload");
    }
}

// Saving first puts one row in the store. The listing entry then has its own shape, with a
// `grandTotal` and without `createdAt` or sections.
TEST_F(DispatchTest, CommandsWithoutArgumentsTakeAnyArguments) {
    EXPECT_EQ(ok("save_quote", std::string(R"({"quote":)") + std::string(kStoredQuote) + "}"),
              kStoredQuote);
    const std::string listed = ok("list_quotes", "{}");
    EXPECT_EQ(
        listed,
        R"([{"id":"q-1","title":"Villa","code":"VQ-1","currency":"AED","grandTotal":0.0,"updatedAt":"2026-01-01T10:00:00.000Z"}])");
    // Argument-free commands ignore whatever arguments come: extra keys, an array or null give the
    // same listing.
    EXPECT_EQ(ok("list_quotes", R"({"id":5,"quote":null})"), listed);
    EXPECT_EQ(ok("list_quotes", "[1,2]"), listed);
    EXPECT_EQ(ok("list_quotes", "null"), listed);

    for (const char* name :
         {"list_quotes", "list_all_quotes", "list_deleted_quotes", "create_quote"}) {
        // A bytes payload is accepted too, since these commands never read an argument.
        std::optional<Answer> answer = call_with(name, BytesPayload{{1, 2}});
        ASSERT_TRUE(answer) << name;
        EXPECT_TRUE(answer->ok) << name << ": " << answer->message;
    }
}

// Argument faults only: none of these calls gets as far as the network.
TEST_F(DispatchTest, NetworkCommandsDecodeTheirArgumentsInTheirTask) {
    // These commands run on the runtime, so their answers are awaited. Each fails on its arguments
    // before any request is made.
    const struct {
        const char* command;
        const char* args;
        const char* message;
    } cases[] = {
        {"api_request", R"({})",
         "invalid args `apiBaseUrl` for command `api_request`: command api_request missing "
         "required key apiBaseUrl"},
        {"api_request", R"({"apiBaseUrl":"https://127.0.0.1:9/api","method":"GET"})",
         "invalid args `path` for command `api_request`: command api_request missing required key "
         "path"},
        {"api_request",
         R"({"apiBaseUrl":"https://127.0.0.1:9/api","method":"GET","path":"/auth/login","token":5})",
         "invalid args `token` for command `api_request`: invalid type: integer `5`, expected a "
         "string"},
        {"check_update_manifest", R"({"apiBaseUrl":"https://127.0.0.1:9/api"})",
         "invalid args `currentVersion` for command `check_update_manifest`: command "
         "check_update_manifest missing required key currentVersion"},
        {"check_update_manifest", R"({"apiBaseUrl":null,"currentVersion":"0.1.14"})",
         "invalid args `apiBaseUrl` for command `check_update_manifest`: invalid type: null, "
         "expected a string"},
        {"apply_update", R"({})",
         "invalid args `manifest` for command `apply_update`: command apply_update missing "
         "required key manifest"},
        {"apply_update", R"({"manifest":"x"})",
         R"(invalid args `manifest` for command `apply_update`: invalid type: string "x", expected struct UpdateManifest)"},
    };
    for (const auto& c : cases) {
        Result<json::Value> args = json::parse(c.args);
        ASSERT_TRUE(args) << c.args;
        Answer answer = call_and_wait(c.command, std::move(*args));
        EXPECT_FALSE(answer.ok) << c.command << " " << c.args;
        EXPECT_EQ(answer.message, c.message) << c.command << " " << c.args;
    }
    // The bytes check happens in the task as well, on the first key read.
    Answer bytes = call_and_wait("apply_update", BytesPayload{{1}});
    EXPECT_EQ(bytes.message,
              "invalid args `manifest` for command `apply_update`: command apply_update expected a "
              "value for key manifest but the IPC call used a bytes payload");
}

// The update check waits on a server that takes the connection but never answers; the list
// call made after it is answered first. Closing the listener resets the waiting connection,
// which ends the check with a failure.
TEST_F(DispatchTest, ANetworkCallMayBeAnsweredAfterALaterStoreCall) {
    // With no proxy variables the request goes straight to the local listener.
    for (const char* name : {"HTTP_PROXY", "http_proxy", "ALL_PROXY", "all_proxy"}) unsetenv(name);
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    // The zeroed address leaves port 0, so `bind` takes a free port and `getsockname` reads it
    // back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
    // The listener is never accepted on, so the connection waits in the backlog and no answer is
    // ever sent.
    ASSERT_EQ(listen(listener, 4), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string base_url =
        "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/api";

    // The check's callback runs on a runtime thread while `list_quotes` records from the test
    // thread, so both pushes take the lock.
    std::mutex mutex;
    std::vector<std::string> answered;
    auto network_done = std::make_shared<std::promise<void>>();
    std::future<void> network_answered = network_done->get_future();
    Result<json::Value> args =
        json::parse(R"({"apiBaseUrl":")" + base_url + R"(","currentVersion":"0.1.14"})");
    ASSERT_TRUE(args) << args.error();
    ASSERT_TRUE(dispatch_command(
        app_, CommandCall{"check_update_manifest", std::move(*args), [&, network_done](Answer) {
                              {
                                  std::lock_guard lock(mutex);
                                  answered.push_back("check_update_manifest");
                              }
                              network_done->set_value();
                          }}));
    // Answered inline before dispatch returns, while the check is still waiting on the listener.
    ok("list_quotes", "{}");
    {
        std::lock_guard lock(mutex);
        answered.push_back("list_quotes");
    }
    // Closing resets the waiting connection, which ends the check with a failure and fires its
    // callback.
    close(listener);
    // Waiting here makes sure both entries are pushed before `answered` is compared.
    network_answered.wait();
    EXPECT_EQ(answered, (std::vector<std::string>{"list_quotes", "check_update_manifest"}));
}

// Commands without a result answer the JSON text `null`. `apply_remote_delete` records a tombstone
// even for ids never stored, and it ignores extra keys.
TEST_F(DispatchTest, CommandsWithoutResultAnswerNull) {
    const std::string quote_args = std::string(R"({"quote":)") + std::string(kStoredQuote) + "}";
    EXPECT_EQ(ok("apply_remote_quote", quote_args), "null");
    EXPECT_EQ(ok("delete_quote", R"({"id":"q-1"})"), "null");
    EXPECT_EQ(ok("apply_remote_delete", R"({"id":"q-2","deletedAt":"2026-02-01T00:00:00Z"})"),
              "null");
    EXPECT_EQ(ok("apply_remote_delete",
                 R"({"id":"q-3","deletedAt":"2026-02-02T00:00:00Z","extra":true})"),
              "null");

    // `find` is used because the listing may also hold the tombstone left by `delete_quote` for
    // q-1, and its order is not checked.
    const std::string tombstones = ok("list_deleted_quotes", "{}");
    EXPECT_NE(tombstones.find(R"({"id":"q-2","deletedAt":"2026-02-01T00:00:00Z"})"),
              std::string::npos)
        << tombstones;
    EXPECT_NE(tombstones.find(R"({"id":"q-3","deletedAt":"2026-02-02T00:00:00Z"})"),
              std::string::npos)
        << tombstones;
}

TEST_F(DispatchTest, SaveQuoteAnswersTheQuoteAsRead) {
    // The sent quote has keys out of order, an extra `grandTotal`, section `notes` and an item
    // without `code`. The answer has a fixed key order, drops the extras, adds an empty `code` and
    // writes quantity 3 as `3.0`.
    const std::string sent =
        R"({"quote":{"updatedAt":"2026-01-02T00:00:00.000Z","grandTotal":99,"id":"q-9","title":"Office","code":"VQ-9","currency":"USD","createdAt":"2026-01-01T00:00:00.000Z",)"
        R"("sections":[{"id":"s-1","title":"Doors","notes":"x","items":[{"id":"i-1","item":"Door","supplier":"Acme","url":"https://a.example/d","quantity":3,"price":12.5}]}]}})";
    const std::string as_read =
        R"({"id":"q-9","title":"Office","code":"VQ-9","currency":"USD","createdAt":"2026-01-01T00:00:00.000Z","updatedAt":"2026-01-02T00:00:00.000Z",)"
        R"("sections":[{"id":"s-1","title":"Doors","items":[{"id":"i-1","code":"","item":"Door","supplier":"Acme","url":"https://a.example/d","quantity":3.0,"price":12.5}]}]})";
    EXPECT_EQ(ok("save_quote", sent), as_read);
    // Reading back gives the same text, and the unused key is ignored.
    EXPECT_EQ(ok("get_quote", R"({"id":"q-9","unused":[1]})"), as_read);
    EXPECT_EQ(ok("list_all_quotes", "{}"), "[" + as_read + "]");
}

TEST_F(DispatchTest, StoreFailuresAreAnsweredUnchanged) {
    // Store errors are answered as they are, without the argument prefix. Deleting an absent id
    // succeeds and leaves the same error on the next read.
    EXPECT_EQ(failure("get_quote", R"({"id":"never-stored"})"), "Query returned no rows");
    EXPECT_EQ(ok("delete_quote", R"({"id":"never-stored"})"), "null");
    EXPECT_EQ(failure("get_quote", R"({"id":"never-stored"})"), "Query returned no rows");

    // `HOME` is saved because it is unset below, which leaves the data folder unresolvable.
    const char* home = std::getenv("HOME");
    const std::string saved_home = home != nullptr ? home : "";
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    // Without either variable the store fails with its own `unknown path` message.
    EXPECT_EQ(failure("list_quotes", "{}"), "unknown path");
    EXPECT_EQ(failure("get_quote", R"({"id":"q-1"})"), "unknown path");
    // Argument faults come before the store is reached.
    EXPECT_EQ(
        failure("get_quote", "{}"),
        "invalid args `id` for command `get_quote`: command get_quote missing required key id");
    // Only a `HOME` that was set before is put back; `TearDown` unsets `XDG_DATA_HOME` again,
    // which does no harm.
    if (home != nullptr) setenv("HOME", saved_home.c_str(), 1);
}

TEST_F(DispatchTest, CreatedQuoteIsStoredAndListed) {
    // `create_quote` stores a new quote with a string id and the default title. Reading it by that
    // id returns identical text, and it is the only quote listed because each test starts with a
    // fresh folder.
    const std::string created = ok("create_quote", "{}");
    Result<json::Value> quote = json::parse(created);
    ASSERT_TRUE(quote) << created;
    const json::Value* id = quote->find("id");
    ASSERT_TRUE(id && id->is_string());
    EXPECT_EQ(quote->find("title")->as_string(), "Untitled Quote");
    EXPECT_EQ(ok("get_quote", R"({"id":")" + id->as_string() + R"("})"), created);
    EXPECT_EQ(ok("list_all_quotes", "{}"), "[" + created + "]");
}

}  // namespace
}  // namespace rudi
