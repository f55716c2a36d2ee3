/*
 * Tests the argument-form readers on values parsed from JSON text: value_of parses the text, and
 * fault_of runs quote_from_any_value on it. The cases cover the object and array forms, dropped
 * unknown keys, the exact fault texts without a position, and the section and line item readers on
 * their own.
 */
#include <gtest/gtest.h>

#include "base/json/parse.h"
#include "core/records/quote_json.h"

namespace rudi {
namespace {

json::Value value_of(std::string_view text) {
    auto v = json::parse(text);
    EXPECT_TRUE(v.has_value()) << v.error();
    // On a parse failure the EXPECT above has already reported it, so a default Value is returned
    // and the test goes on.
    return v ? *v : json::Value();
}

std::string fault_of(std::string_view text) {
    auto quote = quote_from_any_value(value_of(text));
    return quote ? "no fault" : quote.error();
}

// kHead holds every Quote field that comes before sections, so texts built from it fault only
// where a case means them to.
constexpr std::string_view kHead =
    R"("id":"q","title":"t","code":"c","currency":"EUR","createdAt":"a","updatedAt":"b")";

std::string quote_with_items(std::string_view items) {
    return "{" + std::string(kHead) + R"(,"sections":[{"id":"s","title":"S","items":[)" +
           std::string(items) + "]}]}";
}

// Unknown keys are dropped at both levels and are never written back. The line item without code
// reads as empty text.
TEST(QuoteFromValue, ReadsTheObjectFormAndDropsUnknownKeys) {
    auto quote = quote_from_any_value(value_of(
        R"({"id":"q","title":"T","code":"Q","currency":"EUR","createdAt":"a","updatedAt":"b","grandTotal":12.5,)"
        R"("sections":[{"id":"s","title":"S","extra":[1],"items":[)"
        R"({"id":"l","item":"i","supplier":"s","url":"u","quantity":3,"price":2.5}]}]})"));
    ASSERT_TRUE(quote.has_value()) << quote.error();
    EXPECT_EQ(
        *quote,
        (Quote{
            "q", "T", "Q", "EUR", "a", "b", {{"s", "S", {{"l", "", "i", "s", "u", 3.0, 2.5}}}}}));
    std::string out;
    serialize_quote(*quote, out);
    EXPECT_EQ(out.find("grandTotal"), std::string::npos);
    EXPECT_EQ(out.find("extra"), std::string::npos);
    EXPECT_NE(
        out.find(
            R"({"id":"l","code":"","item":"i","supplier":"s","url":"u","quantity":3.0,"price":2.5})"),
        std::string::npos);
}

TEST(QuoteFromValue, ArrayFormsReadLikeObjects) {
    const json::Value array =
        value_of(R"(["q","T","Q","EUR","a","b",[["s","S",[["l","c","i","s","u",1,2]]]]])");
    auto quote = quote_from_array_value(array.as_array());
    ASSERT_TRUE(quote.has_value()) << quote.error();
    EXPECT_EQ(
        *quote,
        (Quote{
            "q", "T", "Q", "EUR", "a", "b", {{"s", "S", {{"l", "c", "i", "s", "u", 1.0, 2.0}}}}}));
    // The any-value reader gives the same quote for the array, and the object reader gives it for
    // the equivalent object.
    EXPECT_EQ(quote_from_any_value(array), quote);
    const json::Value object = value_of(
        R"({"id":"q","title":"T","code":"Q","currency":"EUR","createdAt":"a","updatedAt":"b",)"
        R"("sections":[{"id":"s","title":"S","items":[{"id":"l","code":"c","item":"i","supplier":"s","url":"u","quantity":1,"price":2}]}]})");
    EXPECT_EQ(quote_from_value(object.as_object()), quote);
}

// Unlike the stored-text reader, an over-long array is reported with its full length, not as
// trailing characters. A wrong field type is reported before the excess length: ["q",1,...,"x"]
// has 8 elements but faults on the integer.
TEST(QuoteFromValue, FaultsNameTheFieldKindOrLengthWithoutPosition) {
    const struct {
        std::string text;
        const char* fault;
    } cases[] = {
        {R"("x")", "invalid type: string \"x\", expected struct Quote"},
        {"null", "invalid type: null, expected struct Quote"},
        {"1.5", "invalid type: floating point `1.5`, expected struct Quote"},
        {"true", "invalid type: boolean `true`, expected struct Quote"},
        {R"({"id":"q","Title":"t","code":"c","currency":"EUR","createdAt":"a","updatedAt":"b","sections":[]})",
         "missing field `title`"},
        {R"({"id":"q","code":"c","createdAt":"a","updatedAt":"b","sections":[]})",
         "missing field `title`"},
        {R"({"title":"t"})", "missing field `id`"},
        {"{" + std::string(kHead) + "}", "missing field `sections`"},
        // Keys are visited in byte order: createdAt comes before title.
        {R"({"title":5,"createdAt":null})", "invalid type: null, expected a string"},
        {R"({"id":"q","sections":"none"})", "invalid type: string \"none\", expected a sequence"},
        {R"({"id":"q","sections":[7]})", "invalid type: integer `7`, expected struct QuoteSection"},
        {R"({"id":"q","sections":[{"id":"s","title":"S","items":[false]}]})",
         "invalid type: boolean `false`, expected struct LineItem"},
        {R"(["q","t","c","EUR","a","b"])",
         "invalid length 6, expected struct Quote with 7 elements"},
        {R"(["q","t","c","EUR","a","b",[],"x"])",
         "invalid length 8, expected fewer elements in array"},
        {R"(["q","t","c","EUR","a","b",[],1,2,3])",
         "invalid length 10, expected fewer elements in array"},
        {R"(["q",1,"c","EUR","a","b",[],"x"])", "invalid type: integer `1`, expected a string"},
        {"[]", "invalid length 0, expected struct Quote with 7 elements"},
        {R"(["q","t","c","EUR","a","b",[["s","S"]]])",
         "invalid length 2, expected struct QuoteSection with 3 elements"},
        {R"(["q","t","c","EUR","a","b",[["s","S",[],0]]])",
         "invalid length 4, expected fewer elements in array"},
        {quote_with_items(R"(["l"])"),
         "invalid length 2, expected struct LineItem with 7 elements"},
        {quote_with_items(R"(["l","c","i","s","u",1])"),
         "invalid length 6, expected struct LineItem with 7 elements"},
        {quote_with_items(R"({"id":"l","code":null})"), "invalid type: null, expected a string"},
        {quote_with_items(
             R"({"id":"l","code":"","item":"i","supplier":"s","url":"u","quantity":"3","price":1})"),
         "invalid type: string \"3\", expected f64"},
        {quote_with_items(
             R"({"id":"l","item":"i","supplier":"s","url":"u","quantity":1,"price":null})"),
         "invalid type: null, expected f64"},
        {quote_with_items(R"({"id":"l","item":"i","supplier":"s","url":"u","quantity":1})"),
         "missing field `price`"},
    };
    for (const auto& c : cases) EXPECT_EQ(fault_of(c.text), c.fault) << c.text;
}

// The section and line item readers each accept both forms. An eighth element of a line item array
// gives the same length fault as it does inside a quote.
TEST(QuoteFromValue, NestedReadersTakeTheirOwnForms) {
    auto section =
        quote_section_from_value(value_of(R"({"id":"s","title":"S","items":[]})").as_object());
    ASSERT_TRUE(section.has_value());
    EXPECT_EQ(*section, (QuoteSection{"s", "S", {}}));
    EXPECT_EQ(quote_section_from_array_value(value_of(R"(["s","S",[]])").as_array()), section);
    EXPECT_EQ(quote_section_from_value(value_of(R"({"id":"s","items":[]})").as_object()).error(),
              "missing field `title`");
    auto item = line_item_from_array_value(value_of(R"(["l","c","i","s","u",1,2])").as_array());
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(*item, (LineItem{"l", "c", "i", "s", "u", 1.0, 2.0}));
    EXPECT_EQ(
        line_item_from_value(
            value_of(
                R"({"id":"l","code":"c","item":"i","supplier":"s","url":"u","quantity":1,"price":2})")
                .as_object()),
        item);
    EXPECT_EQ(
        line_item_from_array_value(value_of(R"(["l","c","i","s","u",1,2,3])").as_array()).error(),
        "invalid length 8, expected fewer elements in array");
}

}  // namespace
}  // namespace rudi
