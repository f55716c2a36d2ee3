/*
 * Carries out one export as a chain of steps: read `id`, then `documentType`, load the stored
 * quote, ask for the destination, build the document, write it, and answer the path as a JSON
 * string. Each step returns the first failure unchanged, so no later step runs after a fault.
 */
#include "app/commands/export_document_command.h"

#include <filesystem>

#include "app/commands/result_json.h"
#include "base/utf8.h"
#include "core/store/store.h"
#include "export/export_destination.h"
#include "platform/files.h"

namespace rudi {

Result<std::string> export_document_command(const AppHandle& app, const CommandArgs& args,
                                            std::string_view extension, DocumentBuilder build) {
    Result<std::string> id = args.text("id");
    if (!id) return fail(id.error());
    Result<std::string> document_type_text = args.text("documentType");
    if (!document_type_text) return fail(document_type_text.error());
    // Parsing cannot fail here. The tests show that only the exact text "boq" picks the BOQ
    // layout; "BOQ" and "indicative" both get the indicative one.
    const DocumentType document_type = parse_document_type(*document_type_text);

    Result<Quote> quote = store::load_quote(app, *id);
    if (!quote) return fail(quote.error());
    // The destination is chosen before the document is built, so a cancel costs no build. The
    // tests show the folder is already remembered when a later write fails.
    Result<std::filesystem::path> path = choose_export_path(app, *quote, extension, document_type);
    if (!path) return fail(path.error());
    Result<std::string> document = build(*quote, document_type);
    if (!document) return fail(document.error());
    if (Status written = platform::write_file_replacing(*path, *document); !written) {
        return fail(written.error());
    }
    // The answer is JSON text: a file name whose bytes are not UTF-8 is shown with U+FFFD.
    return result_json(lossy_utf8(path->native()));
}

}  // namespace rudi
