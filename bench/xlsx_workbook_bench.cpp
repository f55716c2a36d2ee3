// The XLSX export of a quote with 5,000 line items in 50 sections, against libxlsxwriter
// writing the same cells with the same styles as the reference.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/records/quote.h"
#include "export/xlsx_sheet.h"
#include "export/xlsx_workbook.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace {

// Builds 50 sections of 100 items, 5,000 in all. The item text holds '<' and '>', the supplier an
// '&' and the URL a '?', so every row carries text that XML output must escape. Quantities cycle
// from 1 to 12 and prices from 85.5 to 95.25 in steps of 0.25; for example, item 41 of a section
// has quantity 1 + 41 % 12 = 6 and price 85.5 + 0.25 * (41 % 40) = 85.75.
rudi::Quote large_quote() {
    rudi::Quote quote;
    quote.id = "bench";
    quote.title = "Residential tower, levels 1 to 50";
    quote.code = "RT-2026-050";
    quote.currency = "AED";
    for (int s = 0; s < 50; ++s) {
        rudi::QuoteSection section;
        section.id = fmt::format("s-{}", s);
        section.title = fmt::format("Level {} lighting & controls", s + 1);
        for (int i = 0; i < 100; ++i) {
            rudi::LineItem item;
            item.id = fmt::format("i-{}-{}", s, i);
            // {:04} pads the running number to four digits: section 3, item 7 gives LD-0307, and
            // the last item is LD-4999.
            item.code = fmt::format("LD-{:04}", s * 100 + i);
            item.item = fmt::format("Recessed LED downlight 12W, 3000K, IP44 <type {}>", i % 7);
            item.supplier = "Lumen & Co";
            item.url = fmt::format("https://supplier.test/products/{}?ref=rudi", 10000 + i);
            item.quantity = 1 + (i % 12);
            item.price = 85.5 + 0.25 * (i % 40);
            section.items.push_back(std::move(item));
        }
        quote.sections.push_back(std::move(section));
    }
    return quote;
}

// The function-local static builds the quote once, on the first call, so building it stays out of
// every timed loop and all benchmarks read the same object.
const rudi::Quote& quote() {
    static const rudi::Quote q = large_quote();
    return q;
}

// The process id in the name keeps two runs at the same time from writing one file. Each benchmark
// that writes a file removes it after its loop.
std::filesystem::path bench_file(const char* name) {
    return rudi::platform::temporary_folder() / fmt::format("rudi-bench-{}-{}", ::getpid(), name);
}

// Times only the sheet's XML text, with no workbook packing and no file.
void BM_IndicativeSheetXml(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(rudi::xlsx::build_indicative_sheet_xml(quote(), "2026-12-16"));
    }
}
BENCHMARK(BM_IndicativeSheetXml)->Unit(benchmark::kMillisecond);

void BM_IndicativeWorkbookInMemory(benchmark::State& state) {
    for (auto _ : state) {
        // The clock is read inside the loop, so that read is part of the timed work.
        auto bytes = rudi::xlsx::build_xlsx_workbook(quote(), rudi::DocumentType::IndicativeQuote,
                                                     std::chrono::system_clock::now());
        // On a failed build, the benchmark reports the error text instead of a time.
        if (!bytes) state.SkipWithError(bytes.error().c_str());
        // Keeps the result observable so the build cannot be optimised away.
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_IndicativeWorkbookInMemory)->Unit(benchmark::kMillisecond);

void BM_BoqWorkbookInMemory(benchmark::State& state) {
    for (auto _ : state) {
        auto bytes = rudi::xlsx::build_xlsx_workbook(quote(), rudi::DocumentType::BoqAdvice,
                                                     std::chrono::system_clock::now());
        if (!bytes) state.SkipWithError(bytes.error().c_str());
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_BoqWorkbookInMemory)->Unit(benchmark::kMillisecond);

// What the command does after the dialog: build, then write through a temporary file.
void BM_IndicativeWorkbookToFile(benchmark::State& state) {
    // The path is computed once, so every iteration replaces the same file.
    const auto path = bench_file("ours.xlsx");
    for (auto _ : state) {
        auto bytes = rudi::xlsx::build_xlsx_workbook(quote(), rudi::DocumentType::IndicativeQuote,
                                                     std::chrono::system_clock::now());
        // A failed build and a failed write both report the same "write" text.
        if (!bytes || !rudi::platform::write_file_replacing(path, *bytes))
            state.SkipWithError("write");
    }
    // Only the file from the last iteration is left to delete once timing ends.
    std::filesystem::remove(path);
}
BENCHMARK(BM_IndicativeWorkbookToFile)->Unit(benchmark::kMillisecond);

// The same cells, styles, widths, panes and margins through libxlsxwriter.
void write_with_libxlsxwriter(const std::filesystem::path& path, bool constant_memory) {
    // The options start zeroed, and constant_memory is the only one set. In that libxlsxwriter
    // mode, each row is flushed once a later row is begun, so rows must be written in order. The
    // loop below keeps that order.
    lxw_workbook_options options = {};
    options.constant_memory = constant_memory ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Quote");

    // Every format except the title and subtitle gets this thin light-grey border.
    const auto bordered = [&](lxw_format* f) {
        format_set_border(f, LXW_BORDER_THIN);
        format_set_border_color(f, 0xD8D8D8);
    };
    lxw_format* title = workbook_add_format(book);
    format_set_font_name(title, "Arial");
    format_set_font_size(title, 18);
    format_set_bold(title);
    format_set_font_color(title, 0x111111);
    lxw_format* subtitle = workbook_add_format(book);
    format_set_font_name(subtitle, "Arial");
    format_set_font_size(subtitle, 10);
    format_set_font_color(subtitle, 0x555555);
    lxw_format* band = workbook_add_format(book);
    format_set_font_name(band, "Arial");
    format_set_font_size(band, 10);
    format_set_bold(band);
    format_set_font_color(band, 0xFFFFFF);
    format_set_pattern(band, LXW_PATTERN_SOLID);
    format_set_bg_color(band, 0x242424);
    bordered(band);
    lxw_format* header = workbook_add_format(book);
    format_set_pattern(header, LXW_PATTERN_SOLID);
    format_set_bg_color(header, 0xEDEDED);
    bordered(header);
    lxw_format* text = workbook_add_format(book);
    bordered(text);
    lxw_format* number = workbook_add_format(book);
    format_set_num_format(number, "#,##0.00");
    bordered(number);

    // Freezes the first four rows (title, subtitle, band and the blank row) so they stay in view
    // while scrolling; no column is frozen.
    worksheet_freeze_panes(sheet, 4, 0);
    // Widths are in character units. Columns D to F, the three number columns, share width 14.
    worksheet_set_column(sheet, 0, 0, 38, nullptr);
    worksheet_set_column(sheet, 1, 1, 22, nullptr);
    worksheet_set_column(sheet, 2, 2, 48, nullptr);
    worksheet_set_column(sheet, 3, 5, 14, nullptr);
    // Margins in inches, in the library's order: left, right, top, bottom.
    worksheet_set_margins(sheet, 0.4, 0.4, 0.5, 0.5);

    const rudi::Quote& q = quote();
    // Each write with row++ moves down one row. The header takes rows 0 to 2, and the ++row below
    // leaves row 3 blank, matching the frozen panes.
    lxw_row_t row = 0;
    worksheet_write_string(sheet, row++, 0, "RUDI Quote", title);
    worksheet_write_string(sheet, row++, 0, q.title.c_str(), subtitle);
    // The formatted temporary lives until the end of the full expression, so its c_str() stays
    // valid for the whole call.
    worksheet_write_string(
        sheet, row++, 0,
        fmt::format("{} | Currency: {} | Generated: 2026-12-16", q.code, q.currency).c_str(), band);
    ++row;
    const char* headers[] = {"Item", "Supplier", "URL", "Quantity", "Price", "Total"};
    double grand_total = 0.0;
    for (const rudi::QuoteSection& section : q.sections) {
        // The subtotal is summed before any item is written, because the section's band row, which
        // shows it in column F, comes above the items.
        double subtotal = 0.0;
        for (const rudi::LineItem& item : section.items) subtotal += item.quantity * item.price;
        worksheet_write_string(sheet, row, 0, section.title.c_str(), band);
        worksheet_write_number(sheet, row++, 5, subtotal, band);
        // Every section repeats the six column headers under its band.
        for (lxw_col_t c = 0; c < 6; ++c) worksheet_write_string(sheet, row, c, headers[c], header);
        ++row;
        for (const rudi::LineItem& item : section.items) {
            worksheet_write_string(sheet, row, 0, item.item.c_str(), text);
            worksheet_write_string(sheet, row, 1, item.supplier.c_str(), text);
            worksheet_write_string(sheet, row, 2, item.url.c_str(), text);
            worksheet_write_number(sheet, row, 3, item.quantity, number);
            worksheet_write_number(sheet, row, 4, item.price, number);
            worksheet_write_number(sheet, row, 5, item.quantity * item.price, number);
            // The grand total sums the same quantity × price products as the rows, so it equals
            // the sum of the section subtotals.
            grand_total += item.quantity * item.price;
            ++row;
        }
        // One blank row follows each section, so the Grand Total row sits one row below the last
        // section's blank row.
        ++row;
    }
    worksheet_write_string(sheet, row, 4, "Grand Total", band);
    worksheet_write_number(sheet, row, 5, grand_total, band);
    // Closing the workbook is what writes the file, so the file write falls inside the timed call.
    workbook_close(book);
}

// The default mode keeps all cells in memory until the workbook is closed.
void BM_LibxlsxwriterToFile(benchmark::State& state) {
    const auto path = bench_file("libxlsxwriter.xlsx");
    for (auto _ : state) write_with_libxlsxwriter(path, false);
    std::filesystem::remove(path);
}
BENCHMARK(BM_LibxlsxwriterToFile)->Unit(benchmark::kMillisecond);

// The same sheet in constant-memory mode, for comparison with the default mode above.
void BM_LibxlsxwriterConstantMemoryToFile(benchmark::State& state) {
    const auto path = bench_file("libxlsxwriter-cm.xlsx");
    for (auto _ : state) write_with_libxlsxwriter(path, true);
    std::filesystem::remove(path);
}
BENCHMARK(BM_LibxlsxwriterConstantMemoryToFile)->Unit(benchmark::kMillisecond);

}  // namespace
