// Quotes that push the layouts to their limits (large amounts, long texts, wide letters, the
// symbols of Windows-1252), read back by poppler: every word that pdftotext finds lies on the
// page, inside the content's width and inside its table column, and no two words overlap.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "export/pdf_layouts.h"
#include "export/quote_pdf.h"
#include "export/testing/pdf_reader.h"
#include "export/testing/sample_quotes.h"
#include "platform/folders.h"

namespace rudi::pdf {
namespace {

namespace fs = std::filesystem;

// Word boxes as pdftotext gives them: y grows downwards from the page's top.
struct Word {
    double x_min, y_min, x_max, y_max;
    std::string text;
};

struct Page {
    double width, height;
    std::vector<Word> words;
};

// A column rule of the item table, in pdftotext's coordinates.
struct Rule {
    double x, top, bottom;
};

// Reads the file in binary mode so the bytes come back as written, including the UTF-8 that
// pdftotext writes.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the five XML entities that pdftotext writes in word text. The entity for the ampersand
// is handled last so that an escaped entity is not decoded twice: "&amp;lt;" becomes "&lt;" and
// not "<". Each search resumes one byte after the replacement, so "&amp;amp;" turns into "&amp;"
// in one pass and stops there.
std::string unescaped(std::string text) {
    for (const auto& [entity, character] :
         {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"}, std::pair{"&quot;", "\""},
          std::pair{"&apos;", "'"}, std::pair{"&amp;", "&"}}) {
        for (std::size_t at = text.find(entity); at != std::string::npos;
             at = text.find(entity, at + 1)) {
            text.replace(at, std::string_view(entity).size(), character);
        }
    }
    return text;
}

// Scans the bbox output line by line and needs each page or word element on a single line with its
// attributes in this order. A word seen before any page element is dropped. Word coordinates may
// be negative, so that words placed off the page still parse and the bounds checks can report
// them.
std::vector<Page> pages_of_bbox_html(const std::string& html) {
    static const std::regex page_re(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    static const std::regex word_re(R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" )re"
                                    R"re(xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    std::vector<Page> pages;
    std::istringstream lines(html);
    std::string line;
    std::smatch m;
    while (std::getline(lines, line)) {
        if (std::regex_search(line, m, page_re)) {
            // A page starts with no words. Every word line after it is added to it until the next
            // page line.
            pages.push_back({std::stod(m[1]), std::stod(m[2]), {}});
        } else if (std::regex_search(line, m, word_re) && !pages.empty()) {
            pages.back().words.push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]),
                                          std::stod(m[4]), unescaped(m[5])});
        }
    }
    return pages;
}

// Picks out of the page's content lines the strokes drawn in the table's rule colour and width,
// which must match exactly. It keeps the first point's x and both y values, so each rule is taken
// as vertical. The y values are flipped into pdftotext's downward axis: on a page 842 high, a rule
// from y 700 to 400 gives top 142 and bottom 442.
std::vector<Rule> column_rules(const std::vector<std::string>& content, double page_height) {
    static const std::regex rule_re(
        R"(^q 0\.860 0\.860 0\.860 RG 0\.5 w ([0-9.]+) ([0-9.]+) m ([0-9.]+) ([0-9.]+) l S Q$)");
    std::vector<Rule> rules;
    std::smatch m;
    for (const std::string& line : content) {
        if (std::regex_match(line, m, rule_re)) {
            // The second point's x is not used.
            rules.push_back(
                {std::stod(m[1]), page_height - std::stod(m[2]), page_height - std::stod(m[4])});
        }
    }
    return rules;
}

// Gives the length that two intervals share, or a negative gap when they are apart: [0,10] and
// [8,20] give 2, and [0,5] and [8,20] give -3.
double overlap(double a_min, double a_max, double b_min, double b_max) {
    return std::min(a_max, b_max) - std::max(a_min, b_min);
}

// Half a tenth of a point: positions are written to a tenth.
constexpr double kSlack = 0.05;

// Each test gets a fresh temporary folder for the PDFs and for pdftotext's output, and TearDown
// removes that folder.
class WordsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the trailing X's in place, so after the call the pattern holds the
        // created folder's path. If the call fails, the ASSERT ends the test before any file is
        // written.
        std::string pattern = (platform::temporary_folder() / "rudi-pdf-words-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Returns std::system's status, which is 0 only when the shell ran the command and it exited
    // with 0.
    static int run(const std::string& command) { return std::system(command.c_str()); }

    // Writes the document, checks it with qpdf and with the word boxes; gives its text.
    std::string check_document(const std::string& name, const Quote& quote, DocumentType type) {
        const std::string bytes = render_quote_pdf(quote, type, "2025-03-07");
        const fs::path pdf = dir_ / (name + ".pdf");
        // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
        // closed before qpdf reads it.
        std::ofstream(pdf, std::ios::binary) << bytes;
        // Paths are wrapped in single quotes for the shell. The temporary folder's path must
        // therefore contain no single quote.
        EXPECT_EQ(run("qpdf --check '" + pdf.string() + "' > /dev/null"), 0) << name;
        const fs::path html = dir_ / (name + ".html");
        // -bbox-layout writes the word boxes as HTML, which pages_of_bbox_html reads.
        EXPECT_EQ(run("pdftotext -q -bbox-layout '" + pdf.string() + "' '" + html.string() + "'"),
                  0);
        const fs::path text = dir_ / (name + ".txt");
        // The plain text is what callers search for expected strings, so this step must succeed
        // for those checks to mean anything.
        EXPECT_EQ(run("pdftotext -q '" + pdf.string() + "' '" + text.string() + "'"), 0);

        // The own parser supplies each page's content lines, from which the column rules come. Its
        // page count is checked against pdftotext's count.
        const testing::ParsedPdf parsed = testing::parse_pdf(bytes);
        EXPECT_EQ(parsed.error, "") << name;
        const std::vector<Page> pages = pages_of_bbox_html(read_text(html));
        EXPECT_EQ(pages.size(), parsed.pages.size()) << name;
        // The right edge depends on the layout, while both layouts share kContentLeft.
        const double content_right =
            type == DocumentType::BoqAdvice ? boq::kContentRight : indicative::kContentRight;
        // Bounded by both counts, so a page-count mismatch is reported once above and never
        // indexes past either list.
        for (std::size_t p = 0; p < pages.size() && p < parsed.pages.size(); ++p) {
            check_page(name + " page " + std::to_string(p + 1), pages[p],
                       column_rules(parsed.pages[p], pages[p].height), content_right);
        }
        return read_text(text);
    }

    static void check_page(const std::string& where, const Page& page,
                           const std::vector<Rule>& rules, double content_right) {
        // Horizontal bounds allow kSlack for rounding. Vertical bounds only require the word to
        // lie on the page.
        for (const Word& w : page.words) {
            const std::string what = where + ": \"" + w.text + "\"";
            EXPECT_GE(w.x_min, kContentLeft - kSlack) << what;
            EXPECT_LE(w.x_max, content_right + kSlack) << what;
            EXPECT_GE(w.y_min, 0.0) << what;
            EXPECT_LE(w.y_max, page.height) << what;
            for (const Rule& rule : rules) {
                // A rule is tested only against words that share more than 1 point of height with
                // it, so text above or below the table is never checked against its rules. A word
                // crosses a rule only when it reaches past it on both sides by more than kSlack:
                // with a rule at x 300, a word from 290 to 305 fails, and one from 290 to 300.03
                // passes.
                if (overlap(w.y_min, w.y_max, rule.top, rule.bottom) > 1.0) {
                    EXPECT_FALSE(w.x_min < rule.x - kSlack && w.x_max > rule.x + kSlack)
                        << what << " crosses the column rule at " << rule.x;
                }
            }
        }
        // Compares every pair once. Both axes must overlap by more than kSlack, so neighbours on a
        // line that only touch pass, as do stacked lines that share an edge.
        for (std::size_t i = 0; i < page.words.size(); ++i) {
            for (std::size_t j = i + 1; j < page.words.size(); ++j) {
                const Word& a = page.words[i];
                const Word& b = page.words[j];
                const bool overlapping = overlap(a.x_min, a.x_max, b.x_min, b.x_max) > kSlack &&
                                         overlap(a.y_min, a.y_max, b.y_min, b.y_max) > kSlack;
                EXPECT_FALSE(overlapping)
                    << where << ": \"" << a.text << "\" and \"" << b.text << "\" overlap";
            }
        }
    }

    fs::path dir_;
};

std::string repeat(std::string_view text, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += text;
    return out;
}

// A text of about `length` bytes made of ordinary words.
std::string prose(std::size_t length) {
    const std::string words =
        "Walnut veneer desk with cable management tray, modesty panel and soft-close drawers ";
    std::string out;
    while (out.size() < length) out += words;
    // The text is cut to exactly `length` bytes, which may fall mid-word. With the 84-byte phrase,
    // 120 bytes takes two copies (168 bytes) and cuts them to 120.
    out.resize(length);
    return out;
}

// The first field is left empty in every item built here.
LineItem line_item(std::string code, std::string text, std::string supplier, std::string url,
                   double quantity, double price) {
    return {"",   std::move(code), std::move(text), std::move(supplier), std::move(url), quantity,
            price};
}

struct StressQuote {
    const char* name;
    Quote quote;
    // Texts that must come back whole from pdftotext: in both layouts, and in the Indicative
    // Quote alone (its prices and totals).
    std::vector<std::string> texts;
    // Defaults to empty so that entries without prices need only three initializers.
    std::vector<std::string> priced_texts = {};
};

std::vector<StressQuote> stress_quotes() {
    std::vector<StressQuote> quotes;
    quotes.push_back({"ASCII fit-out", test::ascii_fit_out_quote(), {"Pendant lamp, hand-blown"}});
    {
        Quote q{"q-1", "Amounts", "AM-1", "AED", "", "", {}};
        // Amounts near a billion, products beyond it (1000000 × 123456.78 = 123456780000) and a
        // negative quantity, so the price columns must hold their widest numbers.
        q.sections.push_back({"s",
                              "Large amounts",
                              {line_item("A1", "Chandelier", "Acme", "", 1000000.0, 123456.78),
                               line_item("A2", "Lobby", "Acme", "", 1.0, 999999999.99),
                               line_item("A3", "Tiles", "Acme", "", 999999999.0, 1.0),
                               line_item("A4", "Marble", "Acme", "", 12.5, 38500.0),
                               line_item("A5", "Refund", "Acme", "", -3.0, 999999.99)}});
        // Only item texts are listed. Their digits are not checked because the number formatting
        // differs from layout to layout.
        quotes.push_back({"amounts", q, {"Chandelier", "Lobby", "Marble"}});
    }
    {
        Quote q{"q-2", prose(500), repeat("CODE-", 12), "AED", "", "", {}};
        q.sections.push_back(
            {"s",
             prose(500),
             {line_item(repeat("C", 60), prose(500), prose(120),
                        "https://example.com/" + repeat("path/", 56), 2.0, 10.0)}});
        quotes.push_back({"long texts", q, {}});
    }
    {
        Quote q{"q-2b", "Codes", prose(500), prose(200), "", "", {}};
        q.sections.push_back(
            {"s", "", {line_item(prose(500), "Item", prose(500), "", 123456.78, 999999.99)}});
        quotes.push_back({"long code and currency", q, {}});
    }
    {
        // W and M are among the widest letters, so runs of them with no spaces test the width
        // measurement rather than the byte count.
        Quote q{"q-3", repeat("W", 120), repeat("W", 20), "WWW", "", "", {}};
        q.sections.push_back(
            {"s",
             repeat("W", 80),
             {line_item(repeat("W", 12), repeat("W", 60), repeat("M", 14), repeat("W", 80), 1.0,
                        1.0),
              line_item("MW", repeat("WM ", 40), "MMM MMM MMM MMM", "", 1.0, 1.0)}});
        quotes.push_back({"wide letters", q, {}});
    }
    {
        Quote q{"q-4", "Fit-out \xE2\x80\x94 phase 2", "FO-2", "\xE2\x82\xAC", "", "", {}};
        q.sections.push_back(
            {"s",
             "Lighting",
             {line_item("L1", "Pendant \xE2\x80\x94 hand-blown glass, \xC3\x98 450 mm", "Acme", "",
                        2.0, 1250.0),
              line_item("L2", "Cable 3x1.5mm\xC2\xB2 per metre", "Acme", "", 100.0, 2.5),
              line_item("L3", "Motion sensor 360\xC2\xB0", "Acme", "", 4.0, 38.0),
              line_item("L4",
                        "Basin 800\xC3\x97"
                        "450",
                        "B\xC3\xBCro & Co", "", 1.0, 640.0)}});
        // The priced texts appear only in the Indicative Quote: the unit price 1250.00 and the
        // line total 2 × 1250 = 2500.00 of L1, each after the currency.
        quotes.push_back({"Windows-1252 symbols",
                          q,
                          {"Pendant \xE2\x80\x94 hand-blown glass,", "\xC3\x98 450 mm",
                           "3x1.5mm\xC2\xB2", "360\xC2\xB0",
                           "800\xC3\x97"
                           "450",
                           "B\xC3\xBCro & Co", "Fit-out \xE2\x80\x94 phase 2"},
                          {"\xE2\x82\xAC 1250.00", "\xE2\x82\xAC 2500.00"}});
    }
    {
        // "ceiling lamp", "hanging lamp", "pendant lamp glass", "ceiling light", "lighting"
        const std::string arabic =
            "\xD9\x85\xD8\xB5\xD8\xA8\xD8\xA7\xD8\xAD \xD8\xB3\xD9\x82\xD9\x81";
        const std::string hebrew =
            "\xD7\x9E\xD7\xA0\xD7\x95\xD7\xA8\xD7\x94 \xD7\xAA\xD7\x9C\xD7\x95\xD7\x99\xD7\x94";
        const std::string chinese = "\xE5\x90\x8A\xE7\x81\xAF\xE7\x8E\xBB\xE7\x92\x83";
        const std::string cyrillic =
            "\xD0\xA1\xD0\xB2\xD0\xB5\xD1\x82\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xBD\xD0\xB8\xD0\xBA "
            "\xD0\xBF\xD0\xBE\xD1\x82\xD0\xBE\xD0\xBB\xD0\xBE\xD1\x87\xD0\xBD\xD1\x8B\xD0\xB9";
        const std::string greek =
            "\xCE\xA6\xCF\x89\xCF\x84\xCE\xB9\xCF\x83\xCE\xBC\xCF\x8C\xCF\x82";
        // Arabic and Hebrew with their vowel marks, which shaping places on the letters, and an
        // Arabic word with the lam-alef ligature.
        const std::string marked =
            "\xD9\x85\xD9\x8E\xD8\xB5\xD9\x92\xD8\xA8\xD9\x8E\xD8\xA7\xD8\xAD";
        const std::string hebrew_marked =
            "\xD7\xA9\xD7\x81\xD6\xB8\xD7\x9C\xD7\x95\xD6\xB9\xD7\x9D";
        const std::string ligature = "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85";
        Quote q{"q-5", "Villa " + arabic, "AR-1", "AED", "", "", {}};
        q.sections.push_back(
            {"s",
             cyrillic,
             {line_item("A1", arabic + " 450", "\xD8\xB4\xD8\xB1\xD9\x83\xD8\xA9", "", 2.0, 1250.0),
              line_item("H1", hebrew, "Acme", "", 1.0, 10.0),
              line_item("C1", chinese, "\xE5\x85\xAC\xE5\x8F\xB8", "", 3.0, 20.0),
              line_item("R1", cyrillic + " " + greek, "Acme", "", 4.0, 30.0),
              line_item("L1", repeat(chinese, 40), "Acme", "", 4.0, 30.0),
              line_item("D1", marked, hebrew_marked, "", 1.0, 1.0),
              line_item("D2", ligature, "Acme", "", 1.0, 1.0)}});
        // Each text must come back whole, which holds only when pdftotext recovers the words in
        // their logical order.
        quotes.push_back(
            {"Arabic, Hebrew, Chinese, Cyrillic, Greek",
             q,
             {arabic, hebrew, chinese, cyrillic, greek, marked, hebrew_marked, ligature}});
    }
    return quotes;
}

TEST_F(WordsTest, EveryWordInsideItsColumnAndThePageAndNoneOverlapping) {
    // The counter gives each document its own file name, so the two layouts of one quote never
    // share files.
    int n = 0;
    for (const StressQuote& stress : stress_quotes()) {
        for (const DocumentType type : {DocumentType::IndicativeQuote, DocumentType::BoqAdvice}) {
            const std::string text =
                check_document("doc" + std::to_string(n++), stress.quote, type);
            // The list is copied so that the priced texts are added for the Indicative Quote
            // alone.
            std::vector<std::string> expected_texts = stress.texts;
            if (type == DocumentType::IndicativeQuote) {
                expected_texts.insert(expected_texts.end(), stress.priced_texts.begin(),
                                      stress.priced_texts.end());
            }
            for (const std::string& expected : expected_texts) {
                // On failure the message carries the whole extracted text, so a broken or
                // reordered word can be seen.
                EXPECT_NE(text.find(expected), std::string::npos)
                    << stress.name << ": " << expected << "\n"
                    << text;
            }
        }
    }
}

TEST_F(WordsTest, TextCutAtItsLastLineEndsInAnEllipsis) {
    const std::vector<StressQuote> quotes = stress_quotes();
    // Looks the quote up by name, so renaming it in stress_quotes breaks this test at the ASSERT
    // below.
    const auto long_texts = std::find_if(quotes.begin(), quotes.end(), [](const StressQuote& q) {
        return std::string_view(q.name) == "long texts";
    });
    ASSERT_NE(long_texts, quotes.end());
    for (const DocumentType type : {DocumentType::IndicativeQuote, DocumentType::BoqAdvice}) {
        // Both layouts reuse the name "cut". The second overwrites the first's files only after
        // those have been read.
        const std::string text = check_document("cut", long_texts->quote, type);
        EXPECT_NE(text.find("\xE2\x80\xA6"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace rudi::pdf
