/*
 * Drives CommandQueue with runners that record the calls and their answers. Calls run in arrival
 * order, and a call submitted from inside the runner waits until the runner returns. A series
 * stops after its first failed answer, whether that answer comes while the call runs or later from
 * another thread.
 */
#include "platform/shell/command_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace rudi::shell {
namespace {

CommandCall call_named(std::string name) {
    // A call of no series with a null reply, so it suits only runners that never answer.
    return CommandCall{std::move(name), json::Value(), nullptr};
}

// A call of `series` whose answer is written to `answers` under its name.
CommandCall series_call(std::string name, std::string series, std::vector<std::string>& answers) {
    // Records entries such as "first: ok", or the name followed by the stop message; it captures
    // answers by reference, so the vector must outlive every reply.
    ReplyHandle reply = [&answers, name](Answer answer) {
        answers.push_back(name + (answer.ok ? ": ok" : ": " + answer.message));
    };
    return CommandCall{name, json::Value(), std::move(reply), std::move(series)};
}

TEST(CommandQueue, RunsCallsInArrivalOrder) {
    std::vector<std::string> ran;
    CommandQueue queue([&](CommandCall call) { ran.push_back(call.name); });
    queue.submit(call_named("list_quotes"));
    queue.submit(call_named("get_quote"));
    EXPECT_EQ(ran, (std::vector<std::string>{"list_quotes", "get_quote"}));
}

TEST(CommandQueue, ACallArrivingDuringAnotherRunsAfterItReturns) {
    std::vector<std::string> events;
    CommandQueue* self = nullptr;
    // The runner submits back into the queue while it runs, as a nested loop would; because
    // running_ is set, the queue only appends these calls, so both start after export_quote_pdf
    // ends.
    CommandQueue queue([&](CommandCall call) {
        events.push_back("start " + call.name);
        if (call.name == "export_quote_pdf") {
            // The save dialog's nested loop delivers two more messages.
            self->submit(call_named("list_quotes"));
            self->submit(call_named("get_quote"));
        }
        events.push_back("end " + call.name);
    });
    self = &queue;
    queue.submit(call_named("export_quote_pdf"));
    EXPECT_EQ(events, (std::vector<std::string>{"start export_quote_pdf", "end export_quote_pdf",
                                                "start list_quotes", "end list_quotes",
                                                "start get_quote", "end get_quote"}));
}

// The runner answers each call at once: a failure for names that start with "fail".
void answer_at_once(CommandCall call, std::vector<std::string>& ran) {
    ran.push_back(call.name);
    const bool fails = call.name.starts_with("fail");
    call.reply(fails ? Answer{false, {}, "database or disk is full"} : Answer{true, "null", {}});
}

TEST(CommandQueue, ASeriesStopsAtItsFirstFailureAndOtherCallsRunOn) {
    std::vector<std::string> ran;
    std::vector<std::string> answers;
    CommandQueue queue([&](CommandCall call) { answer_at_once(std::move(call), ran); });
    queue.submit(series_call("first", "sync-1", answers));
    queue.submit(series_call("fail second", "sync-1", answers));
    queue.submit(series_call("third", "sync-1", answers));
    queue.submit(series_call("other series", "sync-2", answers));
    queue.submit(series_call("no series", "", answers));
    queue.submit(series_call("fourth", "sync-1", answers));
    // third and fourth never reach the runner: "fail second" answered at once inside run and
    // marked sync-1 before third was taken from the queue, while sync-2 and the call of no series
    // run on.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "fail second", "other series", "no series"}));
    const std::string stopped(kSeriesStoppedMessage);
    EXPECT_EQ(answers,
              (std::vector<std::string>{"first: ok", "fail second: database or disk is full",
                                        "third: " + stopped, "other series: ok", "no series: ok",
                                        "fourth: " + stopped}));
}

TEST(CommandQueue, AFailureAnsweredLaterFromAnotherThreadStopsTheCallsAfterIt) {
    std::vector<std::string> answers;
    ReplyHandle late;
    CommandQueue queue([&](CommandCall call) {
        if (call.name == "fail on the runtime") {
            // Keeps the reply unanswered, so sync-1 has no failure yet when the next call runs.
            late = std::move(call.reply);
        } else {
            call.reply(Answer{true, "null", {}});
        }
    });
    queue.submit(series_call("fail on the runtime", "sync-1", answers));
    // Runs and answers ok, because the failure has not been answered yet.
    queue.submit(series_call("before the answer", "sync-1", answers));
    // The failure arrives on another thread; the reply wrapper adds sync-1 to the shared failed
    // set, which the next submit reads.
    std::thread([&] { late(Answer{false, {}, "timed out"}); }).join();
    queue.submit(series_call("after the answer", "sync-1", answers));
    EXPECT_EQ(answers, (std::vector<std::string>{
                           "before the answer: ok", "fail on the runtime: timed out",
                           "after the answer: " + std::string(kSeriesStoppedMessage)}));
}

}  // namespace
}  // namespace rudi::shell
