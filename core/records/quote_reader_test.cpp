/*
 * Tests deserialize_quote and deserialize_quote_total on the stored text form. The texts come from
 * serialize_quote of sample_quote or tricky_text, or from with_line_item for hand-written items,
 * and each fault is checked as the exact message with its line and column. Variants made by
 * replacing, removing or inserting bytes drive two agreement checks. First, a read that takes the
 * writer's-form path must give what the general rules give, where a leading blank forces the
 * general rules. Second, the total alone must match grand_total of the whole quote to the bit, or
 * give the same fault.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "core/records/quote_json.h"
#include "core/records/quote_total.h"

namespace rudi {
namespace {

// The sample has a title with a quote mark and a newline that need escapes, non-ASCII bytes, a
// negative quantity, a large price and an empty section, so a round trip exercises escaping and
// number writing.
Quote sample_quote() {
    return Quote{"q1",
                 "Villa \"Nord\"\n",
                 "Q-1",
                 "EUR",
                 "2024-01-01T00:00:00Z",
                 "2024-01-02T00:00:00Z",
                 {{"s1",
                   "Hall",
                   {{"l1", "C-9", "Tile", "Acme", "https://x.test/t", 2.5, 10.0},
                    {"l2", "", "B\xc3\xbcro", "", "", -1.0, 1e16}}},
                  {"s2", "Empty", {}}}};
}

std::string stored(const Quote& quote) {
    std::string out;
    serialize_quote(quote, out);
    return out;
}

// Returns the sentinel "no fault" so that an unexpected success shows up as a readable mismatch in
// EXPECT_EQ.
std::string fault_of(std::string_view text) {
    auto quote = deserialize_quote(text);
    return quote ? "no fault" : quote.error();
}

// A quote text with one line item written as given, for the line item cases.
std::string with_line_item(std::string_view item) {
    // The prefix is fixed, so the item always starts at column 126. For ["l"] the closing bracket
    // sits at column 130, and for {"id":"l","code":null} the null ends at column 146; these are
    // the columns the fault cases expect.
    return std::string(
               R"({"id":"q","title":"t","code":"c","currency":"EUR","createdAt":"a","updatedAt":"b",)"
               R"("sections":[{"id":"s","title":"S","items":[)") +
           std::string(item) + "]}]}";
}

// Reading must give back the record, and writing it again must give identical text.
TEST(DeserializeQuote, ReadsBackWhatTheWriterWrote) {
    const Quote quote = sample_quote();
    auto read = deserialize_quote(stored(quote));
    ASSERT_TRUE(read.has_value()) << read.error();
    EXPECT_EQ(*read, quote);
    EXPECT_EQ(stored(*read), stored(quote));
}

// The general rules accept blanks, any key order and unknown keys with nested values. Key matching
// is case-sensitive: "Title" is dropped as unknown and "title" is used.
TEST(DeserializeQuote, KeysInAnyOrderBlanksAroundAndUnknownKeysDropped) {
    auto read = deserialize_quote(
        " {\"sections\" : [], \"grandTotal\": {\"deep\": [1, 2.5e3, null, \"x\"]}, "
        "\"updatedAt\":\"u\",\n"
        "\"createdAt\":\"c\",\"currency\":\"EUR\",\"code\":\"K\",\"Title\":\"no\",\"title\":\"T\","
        "\"id\":\"i\"}\n");
    ASSERT_TRUE(read.has_value()) << read.error();
    EXPECT_EQ(*read, (Quote{"i", "T", "K", "EUR", "c", "u", {}}));
    EXPECT_EQ(
        stored(*read),
        R"({"id":"i","title":"T","code":"K","currency":"EUR","createdAt":"c","updatedAt":"u","sections":[]})");
}

// Besides the absent code, the integers 3 and -2 are read as doubles and written back as 3.0 and
// -2.0.
TEST(DeserializeQuote, LineItemWithoutCodeReadsEmptyAndIsWrittenBackWithIt) {
    auto read = deserialize_quote(with_line_item(
        R"({"id":"l","item":"i","supplier":"s","url":"u","quantity":3,"price":-2})"));
    ASSERT_TRUE(read.has_value()) << read.error();
    const LineItem& item = read->sections.at(0).items.at(0);
    EXPECT_EQ(item.code, "");
    EXPECT_EQ(item.quantity, 3.0);
    EXPECT_EQ(item.price, -2.0);
    EXPECT_TRUE(
        stored(*read).find(
            R"({"id":"l","code":"","item":"i","supplier":"s","url":"u","quantity":3.0,"price":-2.0})") !=
        std::string::npos);
}

TEST(DeserializeQuote, ArrayFormsReadLikeObjects) {
    auto read = deserialize_quote(
        R"(["q1","T","Q","EUR","a","b",[["s1","S",[["l1","c","i","s","u",1,2.5],["l2"],{"id":"l3","item":"x","supplier":"y","url":"z","quantity":0,"price":0}]]]])");
    // The one-element line item fails: `item` follows the defaulted `code`.
    EXPECT_EQ(read.error(),
              "invalid length 2, expected struct LineItem with 7 elements at line 1 column 75");
    // Once the short item is removed, an array item and an object item may sit in the same list;
    // the object item leaves out code, which reads as empty.
    auto ok = deserialize_quote(
        R"(["q1","T","Q","EUR","a","b",[["s1","S",[["l1","c","i","s","u",1,2.5],{"id":"l3","item":"x","supplier":"y","url":"z","quantity":0,"price":0}]]]])");
    ASSERT_TRUE(ok.has_value()) << ok.error();
    EXPECT_EQ(
        *ok,
        (Quote{"q1",
               "T",
               "Q",
               "EUR",
               "a",
               "b",
               {{"s1",
                 "S",
                 {{"l1", "c", "i", "s", "u", 1.0, 2.5}, {"l3", "", "x", "y", "z", 0.0, 0.0}}}}}));
}

// Each column is the last character consumed when the fault is found: "null" faults at column 4,
// "5" at column 1, and the empty text at column 0. When several fields are missing, the fault
// names the first one in declaration order, here title before currency.
TEST(DeserializeQuote, FaultsNameTheFieldOrKindAndThePosition) {
    const struct {
        std::string text;
        const char* fault;
    } cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"\"x\"", "invalid type: string \"x\", expected struct Quote at line 1 column 3"},
        {"null", "invalid type: null, expected struct Quote at line 1 column 4"},
        {"5", "invalid type: integer `5`, expected struct Quote at line 1 column 1"},
        {R"({"id":"q","title":"a","title":"b"})", "duplicate field `title` at line 1 column 30"},
        {R"({"id":"q","Title":"a","code":"c","createdAt":"a","updatedAt":"b","sections":[]})",
         "missing field `title` at line 1 column 79"},
        {R"({"id":"q","code":"c","createdAt":"a","updatedAt":"b","sections":[]})",
         "missing field `title` at line 1 column 67"},
        {R"({"id":"q","title":"t","code":"c","currency":"EUR","createdAt":"a","updatedAt":"b"})",
         "missing field `sections` at line 1 column 82"},
        {R"({"id":5})", "invalid type: integer `5`, expected a string at line 1 column 7"},
        {R"({"id":"q","sections":{}})",
         "invalid type: map, expected a sequence at line 1 column 21"},
        {R"({"id":"q","sections":[5]})",
         "invalid type: integer `5`, expected struct QuoteSection at line 1 column 23"},
        {R"({"id":"q","sections":[{"items":[true]}]})",
         "invalid type: boolean `true`, expected struct LineItem at line 1 column 36"},
        {R"({"id":"q","grandTotal":tru})", "expected ident at line 1 column 27"},
        {R"(["q","t","c","EUR","a","b"])",
         "invalid length 6, expected struct Quote with 7 elements at line 1 column 27"},
        {R"(["q","t","c","EUR","a","b",[],"extra"])", "trailing characters at line 1 column 31"},
        {"[]", "invalid length 0, expected struct Quote with 7 elements at line 1 column 2"},
        {R"({"id":"q","title":"t","code":"c","currency":"EUR","createdAt":"a","updatedAt":"b","sections":[]} {})",
         "trailing characters at line 1 column 98"},
        {with_line_item(R"({"id":"l","code":null})"),
         "invalid type: null, expected a string at line 1 column 146"},
        {with_line_item(R"({"id":"l","quantity":"3"})"),
         "invalid type: string \"3\", expected f64 at line 1 column 149"},
        {with_line_item(R"(["l"])"),
         "invalid length 2, expected struct LineItem with 7 elements at line 1 column 130"},
        {with_line_item(R"(["l","c","i","s","u",1,2,3])"),
         "trailing characters at line 1 column 151"},
        {with_line_item(
             R"({"id":"l","item":"i","supplier":"s","url":"u","quantity":1,"price":null})"),
         "invalid type: null, expected f64 at line 1 column 196"},
    };
    for (const auto& c : cases) EXPECT_EQ(fault_of(c.text), c.fault) << c.text;
}

TEST(DeserializeQuote, BlanksMayFollowButNoSecondValue) {
    const std::string text = stored(sample_quote());
    EXPECT_TRUE(deserialize_quote(text + "\n").has_value());
    EXPECT_TRUE(deserialize_quote(" \t\r\n" + text + " \t\r\n").has_value());
    EXPECT_EQ(fault_of(text + "\n{}"), "trailing characters at line 2 column 1");
    EXPECT_EQ(fault_of(text + "\f"),
              "trailing characters at line 1 column " + std::to_string(text.size() + 1));
}

// Every proper prefix, the empty one included, must fail, and each fault must still carry a
// position.
TEST(DeserializeQuote, EveryTruncationIsAFault) {
    const std::string text = stored(sample_quote());
    for (std::size_t n = 0; n < text.size(); ++n) {
        auto read = deserialize_quote(std::string_view(text).substr(0, n));
        ASSERT_FALSE(read.has_value()) << n;
        EXPECT_NE(read.error().find(" at line 1 column "), std::string::npos) << read.error();
    }
}

// The text with each byte replaced by each of a set of bytes, each byte left out, and a digit
// put in front of each byte.
std::vector<std::string> variants_of(const std::string& text) {
    // The original text is kept as the first variant.
    std::vector<std::string> variants = {text};
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The set covers JSON punctuation, number characters, NUL and bytes at or above 0x80, so
        // the readers meet bad structure, bad numbers and bad text.
        for (const char byte : {'\0', ' ', '"', '\\', '{', '}', '[', ']', ',', ':', '-', '.', 'e',
                                '0', '9', 'a', '\x80', '\xc3', '\xff'}) {
            std::string mutated = text;
            mutated[i] = byte;
            variants.push_back(std::move(mutated));
        }
        std::string shorter = text;
        shorter.erase(i, 1);
        variants.push_back(std::move(shorter));
        std::string longer = text;
        // Putting a '0' in front of each byte makes leading zeros, longer numbers and altered
        // keys.
        longer.insert(i, 1, '0');
        variants.push_back(std::move(longer));
    }
    return variants;
}

// A quote whose text holds escapes, a number that needs its full digits and a negative zero.
std::string tricky_text() {
    Quote quote = sample_quote();
    quote.sections.at(0).items.at(0).quantity = 142.89000000000001;
    // The negative zero must survive writing and reading for the bit-exact total comparison below
    // to mean anything.
    quote.sections.at(0).items.at(1).price = -0.0;
    quote.sections.at(1).title = "\\ \x01 \xe2\x82\xac \xf0\x9f\x98\x80";
    return stored(quote);
}

// Texts in the writer's form are read by matching them as written; a blank in front takes any
// text through the general rules instead. Both must give the same record, or both a fault.
TEST(DeserializeQuote, WritersFormReadsAsTheGeneralRulesReadIt) {
    for (const std::string& variant : variants_of(tricky_text())) {
        // A leading blank takes the text out of the writer's exact form, so deserialize_quote
        // reads it with the general rules.
        std::string blank_first = " ";
        blank_first += variant;
        const auto read = deserialize_quote(variant);
        const auto general = deserialize_quote(blank_first);
        // The fault texts are not compared, since the leading blank shifts every column by one.
        ASSERT_EQ(read.has_value(), general.has_value()) << variant;
        if (read) {
            EXPECT_EQ(*read, *general) << variant;
        }
    }
}

// The total alone is the whole quote's total to the bit, or the whole quote's fault, in the
// writer's form and in any other.
TEST(DeserializeQuoteTotal, IsTheTotalOrTheFaultOfTheWholeQuote) {
    std::vector<std::string> texts = variants_of(tricky_text());
    // None of these is in the writer's form, so deserialize_quote_total must take its fallback.
    // They are a leading blank, an array-form item, reordered keys, an extra key, a price beyond
    // the range of a double, and a quantity given as a string.
    const std::vector<std::string> other_forms = {
        " " + tricky_text(),
        with_line_item(R"(["l","C","i","s","u",3,0.1])"),
        with_line_item(
            R"({"price":0.1,"quantity":3,"id":"l","item":"i","supplier":"s","url":"u"})"),
        with_line_item(
            R"({"id":"l","code":"C","item":"i","supplier":"s","url":"u","quantity":3,"price":0.1,"more":[1]})"),
        with_line_item(
            R"({"id":"l","code":"C","item":"i","supplier":"s","url":"u","quantity":3,"price":1e400})"),
        with_line_item(
            R"({"id":"l","code":"C","item":"i","supplier":"s","url":"u","quantity":"3","price":1})"),
    };
    texts.insert(texts.end(), other_forms.begin(), other_forms.end());
    for (const std::string& text : texts) {
        const auto total = deserialize_quote_total(text);
        const auto quote = deserialize_quote(text);
        if (quote) {
            ASSERT_TRUE(total.has_value()) << text;
            // The bit patterns are compared because EXPECT_EQ on doubles would treat 0.0 and -0.0
            // as equal.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*total),
                      std::bit_cast<std::uint64_t>(grand_total(quote->sections)))
                << text;
        } else {
            ASSERT_FALSE(total.has_value()) << text;
            EXPECT_EQ(total.error(), quote.error()) << text;
        }
    }
}

// Every single-byte replacement must give either a record or a fault that carries a position.
TEST(DeserializeQuote, AnyByteAnywhereGivesARecordOrAFault) {
    const std::string text = stored(sample_quote());
    for (std::size_t i = 0; i < text.size(); ++i) {
        for (const char byte : {'\0', '"', '\\', '{', ']', ',', '9', '\x80', '\xff'}) {
            std::string mutated = text;
            mutated[i] = byte;
            auto read = deserialize_quote(mutated);
            if (!read) {
                EXPECT_NE(read.error().find(" at line "), std::string::npos) << read.error();
            }
        }
    }
}

}  // namespace
}  // namespace rudi
