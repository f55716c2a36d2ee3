// The produced files read back by real PDF readers: qpdf checks the structure, poppler's
// pdftotext finds the texts on the pages where the layout puts them, pdftoppm renders them.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "export/quote_pdf.h"
#include "platform/folders.h"

namespace rudi::pdf {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temporary folder, writes PDFs there and runs the qpdf and poppler
// command-line tools on them through the shell, so the tools are looked up on PATH.
class ReaderTest : public ::testing::Test {
  protected:
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern is passed as a writable buffer
    // and afterwards holds the created folder's name.
    void SetUp() override {
        std::string pattern = (platform::temporary_folder() / "rudi-pdf-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    // Removes every file the test wrote, along with the folder.
    void TearDown() override { fs::remove_all(dir_); }

    fs::path write(const std::string& name, const std::string& bytes) {
        const fs::path path = dir_ / name;
        // The temporary stream is flushed and closed at the end of this statement, before the path
        // goes to a tool.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Returns the shell's status, where 0 means the command succeeded. Callers wrap paths in
    // single quotes so that a folder name with blanks passes as one argument.
    static int run(const std::string& command) { return std::system(command.c_str()); }

    std::string text_of_page(const fs::path& pdf, int page) {
        const fs::path out = dir_ / "page.txt";
        // The same first and last page, so only that page's text lands in page.txt.
        const std::string number = std::to_string(page);
        // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions
        // returning void.
        EXPECT_EQ(run("pdftotext -q -f " + number + " -l " + number + " '" + pdf.string() + "' '" +
                      out.string() + "'"),
                  0);
        std::ifstream in(out, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Reads pdfinfo's "Pages:" line; with no such line it returns 0, which fails the callers'
    // ASSERT_EQ.
    int page_count(const fs::path& pdf) {
        const fs::path out = dir_ / "info.txt";
        EXPECT_EQ(run("pdfinfo '" + pdf.string() + "' > '" + out.string() + "'"), 0);
        std::ifstream in(out);
        std::string line;
        while (std::getline(in, line)) {
            if (line.starts_with("Pages:")) {
                // stoi skips the blanks after the label.
                return std::stoi(line.substr(6));
            }
        }
        return 0;
    }

    void expect_qpdf_accepts(const fs::path& pdf) {
        // Passes only when qpdf --check exits with status 0; its report is discarded.
        EXPECT_EQ(run("qpdf --check '" + pdf.string() + "' > /dev/null"), 0) << pdf;
    }

    fs::path dir_;
};

// Money: 2 x 625 + 3.5 x 80.25 = 1250 + 280.875 = 1530.875, an exact tie that goes to the even
// digit, "AED 1530.88". The quantity 5.5 shows as "6 units" in BOQ advice, again by the even
// digit, and the empty section gives a 0.00 subtotal and 0 units.
Quote sample_quote() {
    Quote quote;
    // The parentheses in the title must survive escaping to be found by pdftotext.
    quote.title = "Villa A (phase 2)";
    quote.code = "A-17";
    quote.currency = "AED";
    LineItem tap{"i1",
                 "TAP-1",
                 "Kitchen tap, brushed steel finish with pull-out spray head",
                 "Grohe",
                 "https://example.com/products/kitchen/taps/brushed-steel-pull-out",
                 2.0,
                 625.0};
    // Quantity 3.5 prints as "3.50", and the two-byte é must come back through WinAnsi as the same
    // character.
    LineItem lamp{"i2", "", "Caf\xC3\xA9 pendant lamp", "", "", 3.5, 80.25};
    quote.sections.push_back({"s1", "Kitchen", {tap, lamp}});
    quote.sections.push_back({"s2", "Empty room", {}});
    return quote;
}

// One section of `items` rows named row0 onward, each 1 x 1, so the grand total equals the row
// count.
Quote long_quote(int items) {
    Quote quote;
    quote.title = "Tower";
    quote.code = "T-1";
    quote.currency = "AED";
    QuoteSection section{"s1", "Floors", {}};
    for (int i = 0; i < items; ++i) {
        section.items.push_back({"", "", "row" + std::to_string(i), "", "", 1.0, 1.0});
    }
    quote.sections.push_back(section);
    return quote;
}

TEST_F(ReaderTest, EveryProducedFilePassesQpdf) {
    const Quote empty{};
    int n = 0;
    // Three quotes by two document types make six files, from an empty quote to a 200-row one that
    // spans several pages.
    for (const Quote& quote : {empty, sample_quote(), long_quote(200)}) {
        for (const DocumentType type : {DocumentType::IndicativeQuote, DocumentType::BoqAdvice}) {
            expect_qpdf_accepts(write("q" + std::to_string(n++) + ".pdf",
                                      render_quote_pdf(quote, type, "2025-03-07")));
        }
    }
}

TEST_F(ReaderTest, PdftotextFindsTheIndicativeTexts) {
    const fs::path pdf =
        write("indicative.pdf",
              render_quote_pdf(sample_quote(), DocumentType::IndicativeQuote, "2025-03-07"));
    const std::string text = text_of_page(pdf, 1);
    for (const char* expected :
         {"Indicative Spec / Costing", "Villa A (phase 2)", "Quote Code", "A-17", "2025-03-07",
          "Grand Total", "AED 1530.88", "Subtotal AED 1530.88", "Subtotal AED 0.00", "Grohe",
          "Caf\xC3\xA9 pendant lamp", "3.50", "AED 80.25", "AED 280.88", "RUDI Quote | Page 1",
          "Final formal quotation to be issued separately."}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
}

TEST_F(ReaderTest, PdftotextFindsTheBoqTexts) {
    const fs::path pdf =
        write("boq.pdf", render_quote_pdf(sample_quote(), DocumentType::BoqAdvice, "2025-03-07"));
    const std::string text = text_of_page(pdf, 1);
    for (const char* expected :
         {"A-17 - Villa A (phase 2) - BOQ Advice", "Project: A-17 | Generated: 2025-03-07",
          "TOTAL QUANTITY", "CATEGORIES", "Kitchen", "6 units", "0 units", "TAP-1", "Grohe",
          "ORDER CODE", "DESCRIPTION", "Caf\xC3\xA9 pendant lamp", "RUDI Quote | Page 1"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    // BOQ advice shows quantities only, so the currency text appears nowhere on its first page.
    EXPECT_EQ(text.find("AED"), std::string::npos);
}

// Indicative rows of 18 points start at 644 on page 1 and fit while 644 - 18k - 38 >= 70:
// rows 0 to 29 there; later pages start at 760 and hold 37 rows (760 - 18k - 38 >= 70 for
// k up to 36): rows 30 to 66, then 67 to 99. The cursor is then 760 - 33 x 18 - 12 = 154,
// and 154 - 90 is below 70, so the grand total box opens a fourth page.
TEST_F(ReaderTest, LongIndicativeQuoteBreaksWhereTheArithmeticSays) {
    const fs::path pdf = write(
        "long.pdf", render_quote_pdf(long_quote(100), DocumentType::IndicativeQuote, "2025-03-07"));
    ASSERT_EQ(page_count(pdf), 4);
    const std::string page1 = text_of_page(pdf, 1);
    const std::string page2 = text_of_page(pdf, 2);
    const std::string page3 = text_of_page(pdf, 3);
    const std::string page4 = text_of_page(pdf, 4);
    // Each row name is searched with its newline, so that a name such as "row6" cannot match
    // inside "row66".
    EXPECT_NE(page1.find("row29\n"), std::string::npos);
    EXPECT_EQ(page1.find("row30\n"), std::string::npos);
    EXPECT_NE(page2.find("row30\n"), std::string::npos);
    EXPECT_NE(page2.find("row66\n"), std::string::npos);
    EXPECT_EQ(page2.find("row67\n"), std::string::npos);
    EXPECT_NE(page3.find("row67\n"), std::string::npos);
    EXPECT_NE(page3.find("row99\n"), std::string::npos);
    EXPECT_EQ(page3.find("Grand Total"), std::string::npos);
    EXPECT_NE(page4.find("Grand Total"), std::string::npos);
    // 100 rows of 1 x 1 make a total of 100.00.
    EXPECT_NE(page4.find("AED 100.00"), std::string::npos);
    EXPECT_NE(page4.find("for discussion and planning purposes"), std::string::npos);
    EXPECT_NE(page4.find("RUDI Quote | Page 4"), std::string::npos);
    EXPECT_NE(page2.find("RUDI Quote | Page 2"), std::string::npos);
    // Later pages carry neither the title block nor a repeated table header.
    EXPECT_EQ(page2.find("Indicative Spec"), std::string::npos);
    EXPECT_EQ(page2.find("Supplier"), std::string::npos);
}

// BOQ rows of 18 start at 439 on page 1 and fit while 439 - 18k - 38 >= 70: rows 0 to 18;
// later pages start at 540 and hold 25 rows (540 - 18k - 38 >= 70 for k up to 24).
TEST_F(ReaderTest, LongBoqBreaksWhereTheArithmeticSays) {
    const fs::path pdf =
        write("long-boq.pdf", render_quote_pdf(long_quote(50), DocumentType::BoqAdvice, "x"));
    // 50 rows: 19 on page 1 (rows 0 to 18), 25 on page 2 (19 to 43) and the last 6 on page 3.
    ASSERT_EQ(page_count(pdf), 3);
    const std::string page1 = text_of_page(pdf, 1);
    const std::string page2 = text_of_page(pdf, 2);
    const std::string page3 = text_of_page(pdf, 3);
    EXPECT_NE(page1.find("row18\n"), std::string::npos);
    EXPECT_EQ(page1.find("row19\n"), std::string::npos);
    EXPECT_NE(page2.find("row19\n"), std::string::npos);
    EXPECT_NE(page2.find("row43\n"), std::string::npos);
    EXPECT_EQ(page2.find("row44\n"), std::string::npos);
    EXPECT_NE(page3.find("row44\n"), std::string::npos);
    EXPECT_NE(page3.find("row49\n"), std::string::npos);
}

TEST_F(ReaderTest, PdftoppmRendersTheFirstPageOfEachType) {
    for (const auto& [type, name] : {std::pair{DocumentType::IndicativeQuote, "indicative_quote"},
                                     std::pair{DocumentType::BoqAdvice, "boq_advice"}}) {
        const fs::path pdf =
            write(std::string(name) + ".pdf", render_quote_pdf(sample_quote(), type, "2025-03-07"));
        const fs::path prefix = dir_ / name;
        // -singlefile names the output prefix.png without a page number, and -r 60 keeps the image
        // small.
        ASSERT_EQ(run("pdftoppm -q -png -r 60 -f 1 -l 1 -singlefile '" + pdf.string() + "' '" +
                      prefix.string() + "'"),
                  0);
        const fs::path png = prefix.string() + ".png";
        ASSERT_TRUE(fs::exists(png));
        // More than 1000 bytes of PNG is taken as a page with drawn content rather than a blank
        // image.
        EXPECT_GT(fs::file_size(png), 1000u);
    }
}

}  // namespace
}  // namespace rudi::pdf
