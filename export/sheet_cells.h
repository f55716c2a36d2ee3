#pragma once

#include <span>
#include <string>
#include <string_view>

#include "export/xlsx_cell_style.h"

namespace rudi::xlsx {

// The letters of a column (from 1): A to Z, then AA, AB, ... as a base-26 numeral without zero.
std::string column_name(int column);

// Ampersand first, so that no replacement is escaped again; nothing else is changed.
std::string xml_escape(std::string_view text);

// An inline-string cell. Its text first loses what an XML 1.0 document cannot hold (control
// characters other than tab, line feed and carriage return, U+FFFE, U+FFFF, bytes that are not
// UTF-8), then is escaped.
std::string inline_string_cell(int row, int column, std::string_view text, CellStyle style);

// A number cell with two decimals (columns 1 to 26). A value that is not finite has no number
// form, so it becomes an empty text cell of the same style and the workbook stays valid.
std::string number_cell(int row, int column, double value, CellStyle style);

// One header-style text cell per header, in consecutive columns after `column_before`.
std::string header_cells(std::span<const std::string_view> headers, int column_before, int row);

std::string sheet_row_xml(int row, std::span<const std::string> cells);

// The same forms appended to a growing text, for the sheet builders: a large quote makes tens
// of thousands of cells, and this keeps them free of temporary strings.
void append_inline_string_cell(std::string& out, int row, int column, std::string_view text,
                               CellStyle style);
void append_number_cell(std::string& out, int row, int column, double value, CellStyle style);
// A cell with a style and no value (columns 1 to 26), which carries a row's fill and font
// across the columns where the row has nothing to show.
void append_styled_empty_cell(std::string& out, int row, int column, CellStyle style);
void append_header_cells(std::string& out, std::span<const std::string_view> headers,
                         int column_before, int row);
void append_row_start(std::string& out, int row);
void append_row_end(std::string& out);

}  // namespace rudi::xlsx
