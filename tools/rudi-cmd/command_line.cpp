/*
 * Parses rudi-cmd's words into a command name, optional JSON arguments and an optional save path.
 * It rejects unknown options, repeats and extra words.
 */
#include "tools/rudi-cmd/command_line.h"

#include <string_view>

namespace rudi::tools {

Result<CommandLine> parse_command_line(std::span<const char* const> words) {
    CommandLine line;
    int positional = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (word == "--save-as") {
            if (line.save_as) return fail("--save-as given twice");
            // "--save-as" as the last word has no value to take.
            if (i + 1 == words.size()) return fail("--save-as needs a PATH");
            // The next word is taken as the path even if it starts with "--". The option may come
            // before, between or after the positional words.
            line.save_as = words[++i];
        } else if (word.starts_with("--")) {
            return fail("unknown option " + std::string(word));
        } else if (positional == 0) {
            line.name = word;
            ++positional;
        } else if (positional == 1) {
            // Without a second positional word, args_json keeps its default.
            line.args_json = word;
            ++positional;
        } else {
            return fail("too many arguments");
        }
    }
    if (positional == 0) return fail("missing NAME");
    return line;
}

}  // namespace rudi::tools
