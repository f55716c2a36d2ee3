/*
 * Packs a quote into the bytes of an xlsx archive: five fixed package parts, then the worksheet of
 * the chosen document type. All of them go through one ZipWriter with the same entry settings
 * derived from `now`, in that order. The first failing step returns its error and drops the
 * unfinished writer.
 */
#include "export/xlsx_workbook.h"

#include <array>
#include <utility>

#include "export/export_date.h"
#include "export/xlsx_package_parts.h"
#include "export/xlsx_sheet.h"
#include "export/zip_writer.h"

namespace rudi::xlsx {

Result<std::string> build_xlsx_workbook(const Quote& quote, DocumentType document_type,
                                        std::chrono::system_clock::time_point now) {
    auto writer = ZipWriter::create();
    if (!writer) return fail(writer.error());
    const ZipEntrySettings settings = zip_entry_settings(now);

    constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kFixedParts = {{
        {kContentTypesName, kContentTypesXml},
        {kPackageRelsName, kPackageRelsXml},
        {kWorkbookRelsName, kWorkbookRelsXml},
        {kWorkbookName, kWorkbookXml},
        {kStylesName, kStylesXml},
    }};
    for (const auto& [name, content] : kFixedParts) {
        if (auto written = write_zip_part(*writer, name, content, settings); !written) {
            return fail(written.error());
        }
    }

    const std::string date = export_date_text(now);
    // Any type other than BoqAdvice gets the indicative sheet.
    const std::string sheet = document_type == DocumentType::BoqAdvice
                                  ? build_boq_sheet_xml(quote, date)
                                  : build_indicative_sheet_xml(quote, date);
    if (auto written = write_zip_part(*writer, kWorksheetName, sheet, settings); !written) {
        return fail(written.error());
    }
    return writer->finish();
}

}  // namespace rudi::xlsx
