#pragma once

namespace rudi::xlsx {

// The cell formats a worksheet cell names by its index (its "s" attribute), in the order of the
// cellXfs list of the styles part (kStylesXml); format 0 is the default, which no cell names.
enum class CellStyle : int {
    Title = 1,     // bold 18 pt
    Subtitle = 2,  // grey text
    Bar = 3,       // bold white on dark grey, bordered
    Header = 4,    // light grey fill, bordered
    Text = 5,      // bordered
    Number = 6,    // bordered, "#,##0.00"
};

}  // namespace rudi::xlsx
