#include "core/commands/export_pdf_command.h"

#include <filesystem>

#include "core/commands/result_json.h"
#include "core/store/store.h"
#include "export/export_destination.h"
#include "export/quote_pdf.h"
#include "export/utf8_text.h"
#include "export/whole_file.h"

namespace rudi {

Result<std::string> export_quote_pdf_command(const AppHandle& app, const CommandArgs& args) {
    Result<std::string> id = args.text("id");
    if (!id) return fail(id.error());
    Result<std::string> document_type = args.text("documentType");
    if (!document_type) return fail(document_type.error());

    Result<Quote> quote = store::load_quote(app, *id);
    if (!quote) return fail(quote.error());
    Result<std::filesystem::path> path = choose_export_path(app, *quote, "pdf", *document_type);
    if (!path) return fail(path.error());
    // Written beside the target and renamed over it: a failed write keeps the old document.
    Status written = write_file_replacing(*path, pdf::render_quote_pdf(*quote, *document_type));
    if (!written) return fail(written.error());
    // The answer is JSON text: a file name whose bytes are not UTF-8 is shown with U+FFFD.
    return result_json(lossy_utf8(path->native()));
}

}  // namespace rudi
