/*
 * Binds the shared export command to the "xlsx" extension and a workbook builder that reads the
 * current system time on each call.
 */
#include "app/commands/export_xlsx_command.h"

#include <chrono>

#include "app/commands/export_document_command.h"
#include "export/xlsx_workbook.h"

namespace rudi {

Result<std::string> export_quote_xlsx_command(const AppHandle& app, const CommandArgs& args) {
    return export_document_command(app, args, "xlsx", [](const Quote& quote, DocumentType type) {
        return xlsx::build_xlsx_workbook(quote, type, std::chrono::system_clock::now());
    });
}

}  // namespace rudi
