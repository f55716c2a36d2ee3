#pragma once

#include <string>
#include <string_view>

#include "app/commands/args.h"
#include "base/result.h"
#include "core/data_folder/app_handle.h"
#include "core/records/quote.h"
#include "export/document_type.h"

namespace rudi {

// The bytes of one exported document of the quote in its document type.
using DocumentBuilder = Result<std::string> (*)(const Quote& quote, DocumentType document_type);

// The road both export commands share: the stored quote by `id`, the destination from the save
// dialog with the file `extension`, the document that `build` makes for `documentType` written
// there through a temporary file and a rename (a failed write keeps what stood there). Answers
// the written file's full path as display text.
Result<std::string> export_document_command(const AppHandle& app, const CommandArgs& args,
                                            std::string_view extension, DocumentBuilder build);

}  // namespace rudi
