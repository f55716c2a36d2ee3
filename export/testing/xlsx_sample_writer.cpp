// Writes sample workbooks for the real-reader checks (xlsx_readers_test.py):
// indicative.xlsx and boq.xlsx of the sample quote, and odd.xlsx, whose texts hold characters
// XML 1.0 cannot carry and whose product overflows. All are dated 2026-12-16 13:45:31 UTC.
// Usage: xlsx_sample_writer OUT_FOLDER
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "export/testing/sample_quotes.h"
#include "export/xlsx_workbook.h"
#include "platform/files.h"

namespace {

using namespace std::chrono;

bool write(const std::filesystem::path& path, const rudi::Quote& quote, rudi::DocumentType type) {
    const sys_seconds time = sys_days{2026y / December / 16} + 13h + 45min + 31s;
    auto workbook = rudi::xlsx::build_xlsx_workbook(quote, type, time);
    if (!workbook) {
        std::fprintf(stderr, "%s\n", workbook.error().c_str());
        return false;
    }
    if (auto written = rudi::platform::write_file_replacing(path, *workbook); !written) {
        std::fprintf(stderr, "%s\n", written.error().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::filesystem::path folder = argv[1];
    rudi::Quote odd = rudi::test::sample_quote();
    odd.title = "Bell\x07 \x1b[1mtitle\xEF\xBF\xBF";
    odd.sections[0].items[0].item = std::string("nul\0here", 8);
    odd.sections[0].items[1].quantity = std::numeric_limits<double>::max();
    odd.sections[0].items[1].price = 10.0;
    using rudi::DocumentType;
    const bool ok =
        write(folder / "indicative.xlsx", rudi::test::sample_quote(),
              DocumentType::IndicativeQuote) &&
        write(folder / "boq.xlsx", rudi::test::sample_quote(), DocumentType::BoqAdvice) &&
        write(folder / "odd.xlsx", odd, DocumentType::IndicativeQuote) &&
        write(folder / "odd-boq.xlsx", odd, DocumentType::BoqAdvice);
    return ok ? 0 : 1;
}
