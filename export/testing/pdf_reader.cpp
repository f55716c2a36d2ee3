/*
 * Takes a PDF file apart by its own cross-reference table, for tests that inspect produced
 * documents. parse_pdf checks the header and end lines and follows startxref to a single xref
 * subsection from object 0. It then checks each entry against its object's head, cuts out every
 * object body, and walks the page tree in object 2 to collect each page's content stream as lines.
 * The first failed check sets error and returns what was gathered so far.
 */
#include "export/testing/pdf_reader.h"

#include <fmt/format.h>

#include <charconv>

namespace rudi::pdf::testing {
namespace {

std::size_t number_at(std::string_view text, std::size_t pos) {
    std::size_t value = 0;
    // When no number is found, from_chars leaves value untouched, so it reads as 0.
    std::from_chars(text.data() + pos, text.data() + text.size(), value);
    return value;
}

std::size_t number_after(std::string_view text, std::string_view key) {
    const std::size_t at = text.find(key);
    return at == std::string_view::npos ? 0 : number_at(text, at + key.size());
}

std::vector<std::string> split_lines(std::string_view content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        const std::size_t end = content.find('\n', start);
        // A last line without a line feed is still taken, and a final line feed adds no empty
        // line, so "a\nb\n" gives two lines.
        lines.emplace_back(content.substr(start, end - start));
        start = end == std::string_view::npos ? content.size() : end + 1;
    }
    return lines;
}

// The bytes between "stream\n" and "\nendstream" of a stream object, by its /Length.
std::string_view stream_data(std::string_view body, std::string& error) {
    const std::size_t length = number_after(body, "/Length ");
    const std::size_t start = body.find(">>\nstream\n");
    if (start == std::string_view::npos) {
        error = "stream without its stream line";
        return {};
    }
    // Ten is the length of ">>\nstream\n".
    const std::size_t data = start + 10;
    // The body has already lost its "\nendobj\n", so the data must run exactly /Length bytes and
    // be followed by "\nendstream" and nothing else.
    if (body.substr(data + length) != "\nendstream") {
        error = "stream length does not reach endstream";
        return {};
    }
    return body.substr(data, length);
}

}  // namespace

ParsedPdf parse_pdf(std::string_view file) {
    ParsedPdf pdf;
    if (!file.starts_with("%PDF-1.4\n") || !file.ends_with("\n%%EOF\n")) {
        pdf.error = "header or end line missing";
        return pdf;
    }
    const std::size_t startxref_at = file.rfind("startxref\n");
    // Ten skips "startxref" and its line feed. rfind takes the last one in the file.
    pdf.startxref = number_at(file, startxref_at + 10);
    if (file.substr(pdf.startxref, 5) != "xref\n") {
        pdf.error = "startxref does not point at xref";
        return pdf;
    }
    std::size_t pos = pdf.startxref + 5;
    if (file.substr(pos, 2) != "0 ") {
        pdf.error = "xref subsection does not start at 0";
        return pdf;
    }
    // count includes the free entry 0, so objects 1 to count - 1 follow.
    const std::size_t count = number_at(file, pos + 2);
    pos = file.find('\n', pos) + 1;
    if (file.substr(pos, 20) != "0000000000 65535 f \n") {
        pdf.error = "free entry wrong";
        return pdf;
    }
    pos += 20;
    // Each entry is a fixed 20 bytes: a ten-digit offset followed by " 00000 n \n".
    for (std::size_t k = 1; k < count; ++k, pos += 20) {
        const std::string_view entry = file.substr(pos, 20);
        if (entry.size() != 20 || entry.substr(10) != " 00000 n \n") {
            pdf.error = fmt::format("xref entry {} malformed", k);
            return pdf;
        }
        const std::size_t offset = number_at(entry, 0);
        const std::string head = fmt::format("{} 0 obj\n", k);
        if (file.substr(offset, head.size()) != head) {
            pdf.error = fmt::format("offset of object {} does not point at it", k);
            return pdf;
        }
        pdf.offsets.push_back(offset);
    }
    if (file.substr(pos, 8) != "trailer\n") {
        pdf.error = "trailer does not follow the table";
        return pdf;
    }
    for (std::size_t k = 1; k < count; ++k) {
        const std::size_t start = pdf.offsets[k - 1] + fmt::format("{} 0 obj\n", k).size();
        // An object runs up to the next one's offset, and the last one runs up to the xref table.
        // This relies on the objects appearing in number order.
        const std::size_t end = k + 1 < count ? pdf.offsets[k] : pdf.startxref;
        const std::string_view object = file.substr(start, end - start);
        if (!object.ends_with("\nendobj\n")) {
            pdf.error = fmt::format("object {} does not end with endobj", k);
            return pdf;
        }
        pdf.bodies[k] = std::string(object.substr(0, object.size() - 8));
    }
    const std::string& tree = pdf.bodies[2];
    // Kids are read as "n 0 R" references separated by single spaces. The number at kid is the
    // page object; the scan then moves past " R" and one space.
    std::size_t kid = tree.find("/Kids [") + 7;
    while (kid < tree.size() && tree[kid] != ']') {
        const std::size_t page = number_at(tree, kid);
        const std::size_t contents = number_after(pdf.bodies[page], "/Contents ");
        const std::string_view data = stream_data(pdf.bodies[contents], pdf.error);
        if (!pdf.error.empty()) {
            return pdf;
        }
        pdf.pages.push_back(split_lines(data));
        kid = tree.find(" R", kid) + 2;
        if (kid < tree.size() && tree[kid] == ' ') {
            ++kid;
        }
    }
    return pdf;
}

}  // namespace rudi::pdf::testing
