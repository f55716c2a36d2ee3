/*
 * Checks both ways of answering a command: on the runtime, where the answer must come from another
 * thread, and inline, where it must be set before the call returns. Three tiny bodies cover the
 * outcomes: one echoes its path argument, one always fails and one throws std::bad_alloc. Together
 * they cover a result, an argument error, a body failure and running out of memory.
 */
#include "app/commands/run_command.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <new>
#include <optional>
#include <thread>

#include "base/json/parse.h"
#include "platform/runtime/runtime.h"

namespace rudi {
namespace {

// Wraps the path in quotes without escaping, which is enough for the plain paths used here.
Result<std::string> echo_path(const AppHandle&, const CommandArgs& args) {
    Result<std::string> path = args.text("path");
    if (!path) return fail(path.error());
    return "\"" + *path + "\"";
}

Result<std::string> refuse(const AppHandle&, const CommandArgs&) { return fail("Request failed"); }

Result<std::string> exhaust_memory(const AppHandle&, const CommandArgs&) { throw std::bad_alloc(); }

// Runs one call through answer_on_runtime and waits for its answer; also tells whether the
// answer came from another thread than the caller's.
struct RuntimeAnswer {
    Answer answer;
    bool from_other_thread;
};

// The runtime lives only for this call. future.get blocks until the reply arrives, so the answer
// is in hand before the runtime is destroyed.
RuntimeAnswer run_on_runtime(Payload args, CommandBody body) {
    platform::Runtime runtime;
    const AppHandle app{.identifier = "com.rudi.quote", .runtime = &runtime};
    // The promise sits behind a shared_ptr so that the reply lambda holding it stays copyable.
    auto promise = std::make_shared<std::promise<RuntimeAnswer>>();
    std::future<RuntimeAnswer> future = promise->get_future();
    const std::thread::id caller = std::this_thread::get_id();
    // Sets the answer together with whether the replying thread differs from the caller's.
    ReplyHandle reply = [promise, caller](Answer answer) {
        promise->set_value({std::move(answer), std::this_thread::get_id() != caller});
    };
    const bool handled =
        answer_on_runtime(app, CommandCall{"api_request", std::move(args), std::move(reply)}, body);
    EXPECT_TRUE(handled);
    return future.get();
}

TEST(AnswerOnRuntime, TheTaskDecodesRunsAndAnswers) {
    RuntimeAnswer ok = run_on_runtime(*json::parse(R"({"path":"/auth/login"})"), echo_path);
    EXPECT_TRUE(ok.from_other_thread);
    EXPECT_TRUE(ok.answer.ok);
    EXPECT_EQ(ok.answer.json, R"("/auth/login")");

    RuntimeAnswer bad = run_on_runtime(*json::parse(R"({"path":404})"), echo_path);
    EXPECT_TRUE(bad.from_other_thread);
    EXPECT_FALSE(bad.answer.ok);
    EXPECT_EQ(bad.answer.message,
              "invalid args `path` for command `api_request`: invalid type: integer `404`, "
              "expected a string");

    // refuse and exhaust_memory read no arguments, so an empty payload is enough. Their failure
    // and the out-of-memory text both arrive as messages.
    RuntimeAnswer failed = run_on_runtime(BytesPayload{}, refuse);
    EXPECT_FALSE(failed.answer.ok);
    EXPECT_EQ(failed.answer.message, "Request failed");

    RuntimeAnswer exhausted = run_on_runtime(BytesPayload{}, exhaust_memory);
    EXPECT_FALSE(exhausted.answer.ok);
    EXPECT_EQ(exhausted.answer.message, "Out of memory");
}

TEST(AnswerInline, AnswersBeforeReturning) {
    const AppHandle app{.identifier = "com.rudi.quote"};
    std::optional<Answer> answer;
    EXPECT_TRUE(answer_inline(app,
                              CommandCall{"get_quote", *json::parse(R"({"path":"x"})"),
                                          [&answer](Answer a) { answer = std::move(a); }},
                              echo_path));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->json, R"("x")");

    // The inline path also turns a thrown std::bad_alloc into the "Out of memory" answer.
    answer.reset();
    EXPECT_TRUE(answer_inline(
        app,
        CommandCall{"save_quote", json::Object{}, [&answer](Answer a) { answer = std::move(a); }},
        exhaust_memory));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->message, "Out of memory");
}

}  // namespace
}  // namespace rudi
