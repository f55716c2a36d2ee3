#pragma once

#include <optional>
#include <span>
#include <string>

#include "base/result.h"

namespace rudi::tools {

// rudi-cmd NAME [ARGS_JSON] [--save-as PATH]; ARGS_JSON "-" stands for standard input.
struct CommandLine {
    std::string name;
    std::string args_json = "{}";
    std::optional<std::string> save_as;
};

inline constexpr const char* kUsage = "usage: rudi-cmd NAME [ARGS_JSON] [--save-as PATH]";

// The words after the program's name; a fault names what is wrong with them.
Result<CommandLine> parse_command_line(std::span<const char* const> words);

}  // namespace rudi::tools
