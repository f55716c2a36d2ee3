#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace rudi::platform {

struct SaveDialogRequest {
    std::filesystem::path folder;  // where the dialog opens
    std::string file_name;         // proposed in the name field
    std::string filter_name;       // "Excel Workbook" / "PDF"; empty: no filter
    std::string extension;         // the filter's extension without dot, also the default one
};

// The native save-file dialog, behind an interface so that tests and tools can answer it.
class SaveDialog {
  public:
    virtual ~SaveDialog() = default;
    // The chosen path, or nullopt when the user cancelled.
    virtual std::optional<std::filesystem::path> ask(const SaveDialogRequest& request) = 0;
};

}  // namespace rudi::platform
