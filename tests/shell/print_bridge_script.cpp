// Prints the bridge script made with the key given as the only argument, for the script's own
// tests under node.

#include <fmt/format.h>

#include "platform/shell/bridge_script.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    fmt::print("{}", rudi::shell::bridge_script(argv[1]));
    return 0;
}
