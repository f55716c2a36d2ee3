#pragma once

namespace rudi {

// The process: builds the configuration on its own thread, then the shell with the set-up step
// and the command dispatcher, and serves the window until it closes. Returns the exit status.
int run();

}  // namespace rudi
