// rudi-cmd: runs one command through the window's dispatcher, decoding and store, against the
// same application data folder, and prints its answer as one JSON text.
#include <cstdio>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "app/commands/dispatch.h"
#include "app/commands/result_json.h"
#include "base/json/parse.h"
#include "base/project_identity.h"
#include "core/data_folder/app_handle.h"
#include "core/store/store.h"
#include "platform/runtime/runtime.h"
#include "platform/shell/bridge_message.h"
#include "tools/rudi-cmd/command_line.h"
#include "tools/rudi-cmd/fixed_save_dialog.h"

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

void write_line(std::FILE* stream, std::string line) {
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stream);
}

int usage_fault(std::string_view fault) {
    write_line(stderr, "rudi-cmd: " + std::string(fault));
    write_line(stderr, rudi::tools::kUsage);
    return kExitUsage;
}

// ARGS_JSON "-": the arguments come on standard input, which takes texts of any size (one
// command-line word is limited to 128 KiB).
rudi::Result<std::string> read_standard_input() {
    std::string text;
    char buffer[65536];
    while (std::size_t count = std::fread(buffer, 1, sizeof buffer, stdin))
        text.append(buffer, count);
    if (std::ferror(stdin)) return rudi::fail("standard input could not be read");
    return text;
}

int answered(const rudi::Answer& answer) {
    if (!answer.ok) {
        write_line(stdout, rudi::result_json(answer.message));
        return kExitFailure;
    }
    write_line(stdout, answer.json);
    return kExitSuccess;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace rudi;
    Result<tools::CommandLine> line =
        tools::parse_command_line(std::span<const char* const>(argv + 1, argc - 1));
    if (!line) return usage_fault(line.error());
    if (line->args_json == "-") {
        Result<std::string> input = read_standard_input();
        if (!input) return usage_fault("ARGS_JSON: " + input.error());
        line->args_json = std::move(*input);
    }
    Result<json::Value> args = json::parse(line->args_json);
    if (!args) return usage_fault("ARGS_JSON: " + args.error());

    // The tool waits for the answer of the one command it runs, so no task outlives the
    // answer that matters.
    platform::Runtime runtime;
    tools::FixedSaveDialog save_dialog(line->save_as);
    const AppHandle app{.identifier = std::string(kApplicationIdentifier),
                        .save_dialog = &save_dialog,
                        .runtime = &runtime};

    // The window prepares the database before it takes any call; so does this tool.
    if (Status ready = store::init_database(app); !ready) {
        return answered(Answer{.ok = false, .json = {}, .message = ready.error()});
    }

    auto answer = std::make_shared<std::promise<Answer>>();
    std::future<Answer> answered_later = answer->get_future();
    const std::string name = line->name;
    const bool handled =
        dispatch_command(app, CommandCall{line->name, std::move(*args),
                                          [answer](Answer a) { answer->set_value(std::move(a)); }});
    if (!handled) {
        return answered(Answer{.ok = false, .json = {}, .message = shell::command_not_found(name)});
    }
    return answered(answered_later.get());
}
