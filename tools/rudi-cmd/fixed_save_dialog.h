#pragma once

#include <filesystem>
#include <optional>
#include <utility>

#include "platform/save_dialog.h"

namespace rudi::tools {

// Answers every save dialog with the path given on the command line, or cancels it when
// there is none.
class FixedSaveDialog final : public platform::SaveDialog {
  public:
    explicit FixedSaveDialog(std::optional<std::filesystem::path> answer)
        : answer_(std::move(answer)) {}

    std::optional<std::filesystem::path> ask(const platform::SaveDialogRequest&) override {
        return answer_;
    }

  private:
    std::optional<std::filesystem::path> answer_;
};

}  // namespace rudi::tools
