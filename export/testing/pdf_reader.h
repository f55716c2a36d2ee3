#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rudi::pdf::testing {

// A produced file taken apart by its own cross-reference table, checking the structure on the
// way: every offset must point at its "k 0 obj" line and startxref at "xref".
struct ParsedPdf {
    std::vector<std::size_t> offsets;  // per object, from object 1
    std::size_t startxref = 0;
    std::map<std::size_t, std::string> bodies;    // object number -> text between obj and endobj
    std::vector<std::vector<std::string>> pages;  // content lines of each page, in page order
    std::string error;                            // empty when the file parsed cleanly
};

ParsedPdf parse_pdf(std::string_view file);

}  // namespace rudi::pdf::testing
