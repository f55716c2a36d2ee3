#include "core/commands/export_xlsx_command.h"

#include <chrono>
#include <filesystem>

#include "core/commands/result_json.h"
#include "core/store/store.h"
#include "export/export_destination.h"
#include "export/utf8_text.h"
#include "export/whole_file.h"
#include "export/xlsx_workbook.h"

namespace rudi {

Result<std::string> export_quote_xlsx_command(const AppHandle& app, const CommandArgs& args) {
    Result<std::string> id = args.text("id");
    if (!id) return fail(id.error());
    Result<std::string> document_type = args.text("documentType");
    if (!document_type) return fail(document_type.error());

    Result<Quote> quote = store::load_quote(app, *id);
    if (!quote) return fail(quote.error());
    Result<std::filesystem::path> path = choose_export_path(app, *quote, "xlsx", *document_type);
    if (!path) return fail(path.error());
    Result<std::string> workbook =
        xlsx::build_xlsx_workbook(*quote, *document_type, std::chrono::system_clock::now());
    if (!workbook) return fail(workbook.error());
    // Written beside the target and renamed over it: a failed write keeps the old workbook.
    if (Status written = write_file_replacing(*path, *workbook); !written) {
        return fail(written.error());
    }
    // The answer is JSON text: a file name whose bytes are not UTF-8 is shown with U+FFFD.
    return result_json(lossy_utf8(path->native()));
}

}  // namespace rudi
