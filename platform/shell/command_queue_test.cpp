#include "platform/shell/command_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rudi::shell {
namespace {

CommandCall call_named(std::string name) {
    return CommandCall{std::move(name), json::Value(), nullptr};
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

}  // namespace
}  // namespace rudi::shell
