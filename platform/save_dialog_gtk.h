#pragma once

#include <filesystem>
#include <optional>

#include "platform/save_dialog.h"

namespace rudi::platform {

// The desktop's save-file dialog (GtkFileChooserNative): no title of its own and no owner
// window, opened in the request's folder with its file name and filter. Modal: ask() returns
// when the dialog closes. A chosen name without an extension gets the filter's extension,
// which GTK does not add by itself. Needs an initialised GTK on the calling (main) thread.
class GtkSaveDialog final : public SaveDialog {
  public:
    std::optional<std::filesystem::path> ask(const SaveDialogRequest& request) override;
};

}  // namespace rudi::platform
