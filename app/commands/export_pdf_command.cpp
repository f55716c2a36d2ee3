/*
 * Binds the shared export command to the "pdf" extension and a builder that renders the quote's
 * PDF for the requested document type.
 */
#include "app/commands/export_pdf_command.h"

#include "app/commands/export_document_command.h"
#include "export/quote_pdf.h"

namespace rudi {

Result<std::string> export_quote_pdf_command(const AppHandle& app, const CommandArgs& args) {
    return export_document_command(
        app, args, "pdf", [](const Quote& quote, DocumentType type) -> Result<std::string> {
            return pdf::render_quote_pdf(quote, type);
        });
}

}  // namespace rudi
