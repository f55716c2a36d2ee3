#pragma once

#include <string>

namespace rudi::platform {
class SaveDialog;
class Runtime;
}  // namespace rudi::platform

namespace rudi {

// The application handle: what a command, and the store and export operations it calls, may
// reach of the running application besides its JSON arguments (what the window is built from
// is the shell's AppDefinition). Owned by whoever runs the dispatcher (the window or rudi-cmd);
// commands only borrow it.
struct AppHandle {
    std::string identifier;                       // "com.rudi.quote": joined to the data folder
    platform::SaveDialog* save_dialog = nullptr;  // asked by the export commands
    platform::Runtime* runtime = nullptr;         // runs the network commands
};

}  // namespace rudi
