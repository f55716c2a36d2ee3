// Prints the bridge script made with the key and the page origin given as arguments, for the
// script's own tests under node.

#include <fmt/format.h>

#include "platform/shell/bridge_script.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    fmt::print("{}", rudi::shell::bridge_script(argv[1], argv[2]));
    return 0;
}
