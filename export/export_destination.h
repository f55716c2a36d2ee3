#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.h"
#include "core/data_folder/app_handle.h"
#include "core/records/quote.h"
#include "export/document_type.h"

namespace rudi {

// Shows the save dialog in the remembered folder (else "exports" in the data folder) with the
// proposed file name, remembers the chosen file's folder in "state.json", and gives the chosen
// path. "Export cancelled" when no file was chosen.
Result<std::filesystem::path> choose_export_path(const AppHandle& app, const Quote& quote,
                                                 std::string_view extension,
                                                 DocumentType document_type);

// Keeps only A-Z, a-z, 0-9, the space, the hyphen, the underscore and the full stop.
std::string sanitize_export_name(std::string_view text);

// "<code> - <title>" sanitized and trimmed, " - BOQ Advice" for the BOQ Advice, "." extension.
std::string default_export_file_name(const Quote& quote, std::string_view extension,
                                     DocumentType document_type);

}  // namespace rudi
