/*
 * Pins the exact JSON text of the quote writers: keys in declaration order with no spaces, nested
 * sections and items, an empty section list, number formats, string escaping, and appending to
 * text already in the string.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/records/quote_json.h"

namespace rudi {
namespace {

// Runs one writer on an empty string and returns that string, so each expectation sees only that
// record's output.
template <class Record, class Write>
std::string written(const Record& record, Write write) {
    std::string out;
    write(record, out);
    return out;
}

TEST(QuoteWriter, WritesEveryKeyInDeclarationOrderCompactly) {
    Quote quote{"q1",
                "Villa",
                "Q-1",
                "EUR",
                "2024-01-01T00:00:00Z",
                "2024-01-02T00:00:00Z",
                {{"s1", "Hall", {{"l1", "C-9", "Tile", "Acme", "https://x.test/t", 2.5, 10.0}}}}};
    // Sections and line items nest as arrays of objects, with keys in the same declaration order
    // as at the top level.
    EXPECT_EQ(
        written(quote, serialize_quote),
        R"({"id":"q1","title":"Villa","code":"Q-1","currency":"EUR",)"
        R"("createdAt":"2024-01-01T00:00:00Z","updatedAt":"2024-01-02T00:00:00Z",)"
        R"("sections":[{"id":"s1","title":"Hall","items":[{"id":"l1","code":"C-9","item":"Tile",)"
        R"("supplier":"Acme","url":"https://x.test/t","quantity":2.5,"price":10.0}]}]})");
}

TEST(QuoteWriter, NewQuoteEndsWithAnEmptySectionList) {
    const std::string text = written(Quote{"q", "", "", "", "", "", {}}, serialize_quote);
    EXPECT_EQ(
        text,
        R"({"id":"q","title":"","code":"","currency":"","createdAt":"","updatedAt":"","sections":[]})");
}

// A whole number still gets ".0" (1.0, 0.0), a large one takes an exponent (1e16 becomes 1e+16),
// -0.0 keeps its sign, and NaN or infinity becomes null. Only the tail is checked because the
// leading fields do not change between cases.
TEST(QuoteWriter, LineItemNumbersAlwaysCarryAFractionOrExponent) {
    const struct {
        double quantity;
        double price;
        const char* tail;
    } cases[] = {
        {1.0, 0.0, R"("quantity":1.0,"price":0.0})"},
        {2.5, 1e16, R"("quantity":2.5,"price":1e+16})"},
        {3.0, -0.0, R"("quantity":3.0,"price":-0.0})"},
        {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
         R"("quantity":null,"price":null})"},
    };
    for (const auto& c : cases) {
        const std::string text =
            written(LineItem{"l", "", "", "", "", c.quantity, c.price}, serialize_line_item);
        EXPECT_TRUE(text.ends_with(c.tail)) << text;
    }
}

// Newline, double quote and tab come out as backslash escapes, while the two non-ASCII UTF-8 bytes
// in the title pass through unchanged.
TEST(QuoteWriter, TextsAreEscapedAndAccentsKeptAsUtf8) {
    QuoteSection section{"s", "Line\nbreak \"quoted\"\tand B\xc3\xbcro", {}};
    EXPECT_EQ(
        written(section, serialize_quote_section),
        "{\"id\":\"s\",\"title\":\"Line\\nbreak \\\"quoted\\\"\\tand B\xc3\xbcro\",\"items\":[]}");
}

TEST(QuoteWriter, SummaryAndTombstone) {
    EXPECT_EQ(
        written(QuoteSummary{"q", "T", "C", "USD", 0.0, "u"}, serialize_quote_summary),
        R"({"id":"q","title":"T","code":"C","currency":"USD","grandTotal":0.0,"updatedAt":"u"})");
    // An infinite grandTotal is written as null, the same rule the line item numbers follow.
    EXPECT_EQ(
        written(QuoteSummary{"q", "T", "C", "USD", std::numeric_limits<double>::infinity(), "u"},
                serialize_quote_summary),
        R"({"id":"q","title":"T","code":"C","currency":"USD","grandTotal":null,"updatedAt":"u"})");
    EXPECT_EQ(written(QuoteTombstone{"q", "2024-05-01T10:00:00Z"}, serialize_quote_tombstone),
              R"({"id":"q","deletedAt":"2024-05-01T10:00:00Z"})");
}

// Each call adds its object after whatever out already holds, so the commas and brackets come from
// the caller.
TEST(QuoteWriter, AppendsToTheGrowingText) {
    std::string out = "[";
    serialize_quote_tombstone({"a", "1"}, out);
    out += ',';
    serialize_quote_tombstone({"b", "2"}, out);
    out += ']';
    EXPECT_EQ(out, R"([{"id":"a","deletedAt":"1"},{"id":"b","deletedAt":"2"}])");
}

}  // namespace
}  // namespace rudi
