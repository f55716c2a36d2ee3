/*
 * Tests that a record driven by its field list is read the same way from text and from a parsed
 * value, and that its writer's output reads back through the strict written-form reader. Release
 * has one field of each kind plus an alias and an optional. Both helpers reduce a result to a
 * one-line summary or to the fault, so the two readings can be compared case by case. Text faults
 * carry the reader's position and value faults do not.
 */
#include <gtest/gtest.h>

#include <optional>

#include "base/json/parse.h"
#include "base/json/read_fields.h"
#include "base/json/write_fields.h"

namespace rudi::json {
namespace {

// A record with an alias, an optional field (absent or null is none, but the array form must
// hold it) and a field of each other kind.
struct Release {
    std::string downloadUrl;
    std::uint64_t size = 0;
    // Absence and null both read as none, and the writer writes none as null.
    std::optional<std::string> notes;
    bool mandatory = false;
};

}  // namespace

// Accepts download_url as another spelling of downloadUrl; giving both counts as a duplicate, as a
// case below shows.
constexpr KeyAlias kReleaseAliases[] = {{"download_url", "downloadUrl"}};

template <>
struct RecordFields<Release> {
    // Only notes may be absent; the other three must appear in the object form, and the array form
    // needs all four in declaration order.
    static constexpr auto kFields =
        json::fields<Release>("struct Release", field("downloadUrl", &Release::downloadUrl),
                              field("size", &Release::size),
                              field("notes", &Release::notes, {.may_be_absent = true}),
                              field("mandatory", &Release::mandatory))
            .with_aliases(kReleaseAliases);
};

namespace {

// Reads straight from text and then requires nothing but blanks after the record, so extra array
// elements end as trailing characters rather than as a length fault.
std::string from_text(std::string_view text) {
    Reader r(text);
    auto release = read_fields<Release>(r);
    if (!release) return release.error();
    if (auto s = r.finish(); !s) return s.error();
    // A missing or null notes shows as (none), and mandatory adds a word only when true.
    return "ok " + release->downloadUrl + " " + std::to_string(release->size) + " " +
           release->notes.value_or("(none)") + (release->mandatory ? " mandatory" : "");
}

// Parses the whole text into a tree first and takes the record from it, so extra array elements
// give the too-many-elements fault instead.
std::string from_value(std::string_view text) {
    auto value = parse(text);
    if (!value) return value.error();
    auto release = fields_from_value<Release>(*value);
    if (!release) return release.error();
    return "ok " + release->downloadUrl + " " + std::to_string(release->size) + " " +
           release->notes.value_or("(none)") + (release->mandatory ? " mandatory" : "");
}

// Keys match case-sensitively, so Download_url is an unknown key and downloadUrl is missing.
// Unknown keys such as x are skipped whatever they hold. A duplicate through the alias is caught
// at the colon after the second key (column 34), and a missing field is reported at the closing
// brace (column 46).
TEST(Fields, TextAndValueFollowTheSameRules) {
    const struct {
        const char* text;
        const char* from_text;
        const char* from_value;
    } cases[] = {
        {R"({"download_url":"u","size":0,"mandatory":true})", "ok u 0 (none) mandatory",
         "ok u 0 (none) mandatory"},
        {R"({"downloadUrl":"u","size":7,"notes":null,"mandatory":false,"x":[{}]})", "ok u 7 (none)",
         "ok u 7 (none)"},
        {R"({"downloadUrl":"u","size":7,"notes":"n","mandatory":false})", "ok u 7 n", "ok u 7 n"},
        {R"({"downloadUrl":"u","download_url":"v"})",
         "duplicate field `downloadUrl` at line 1 column 34", "duplicate field `downloadUrl`"},
        {R"({"size":-1})", "invalid value: integer `-1`, expected u64 at line 1 column 10",
         "invalid value: integer `-1`, expected u64"},
        {R"({"size":1.0})", "invalid type: floating point `1.0`, expected u64 at line 1 column 11",
         "invalid type: floating point `1.0`, expected u64"},
        {R"({"Download_url":"u","size":1,"mandatory":true})",
         "missing field `downloadUrl` at line 1 column 46", "missing field `downloadUrl`"},
        {R"({"downloadUrl":"u","size":1})", "missing field `mandatory` at line 1 column 28",
         "missing field `mandatory`"},
        {R"({"downloadUrl":"u","size":1,"mandatory":"true"})",
         "invalid type: string \"true\", expected a boolean at line 1 column 46",
         "invalid type: string \"true\", expected a boolean"},
        {R"(["u",1,null,true])", "ok u 1 (none) mandatory", "ok u 1 (none) mandatory"},
        {R"(["u",1,null])",
         "invalid length 3, expected struct Release with 4 elements at line 1 column 12",
         "invalid length 3, expected struct Release with 4 elements"},
        {R"(["u",1,null,true,5])", "trailing characters at line 1 column 18",
         "invalid length 5, expected fewer elements in array"},
        {"7", "invalid type: integer `7`, expected struct Release at line 1 column 1",
         "invalid type: integer `7`, expected struct Release"},
    };
    // Each case is checked on both paths against its own expected answer; the two differ only in
    // the position suffix and for the five-element array.
    for (const auto& c : cases) {
        EXPECT_EQ(from_text(c.text), c.from_text) << c.text;
        EXPECT_EQ(from_value(c.text), c.from_value) << c.text;
    }
}

// The writer puts every key in declaration order and an absent optional as null; the
// written-form reader takes exactly that text back and nothing else, for the general rules
// to read.
TEST(Fields, WrittenFormReadsBackWhatTheWriterWrote) {
    // Quotes and a newline in strings and the largest u64 check that escaping and integer writing
    // round-trip exactly.
    const Release releases[] = {{"https://x/\"a\"", 18446744073709551615u, std::nullopt, true},
                                {"", 0, "notes\n", false}};
    const char* texts[] = {
        R"({"downloadUrl":"https://x/\"a\"","size":18446744073709551615,"notes":null,"mandatory":true})",
        R"({"downloadUrl":"","size":0,"notes":"notes\n","mandatory":false})"};
    for (std::size_t i = 0; i < std::size(releases); ++i) {
        std::string text;
        write_fields(releases[i], text);
        EXPECT_EQ(text, texts[i]);
        Reader r(text);
        Release read;
        KeepEverything keep;
        // The written-form reader must take the whole text, and finish confirms that nothing
        // follows it.
        ASSERT_TRUE(read_written_fields(r, read, keep) && r.finish()) << text;
        EXPECT_EQ(read.downloadUrl, releases[i].downloadUrl);
        EXPECT_EQ(read.size, releases[i].size);
        EXPECT_EQ(read.notes, releases[i].notes);
        EXPECT_EQ(read.mandatory, releases[i].mandatory);
    }
    // Texts the general reader accepts but the writer never produces: a blank after a comma, keys
    // out of order, an omitted optional and the array form.
    for (const char* other :
         {R"({"downloadUrl":"u", "size":1,"notes":null,"mandatory":true})",
          R"({"size":1,"downloadUrl":"u","notes":null,"mandatory":true})",
          R"({"downloadUrl":"u","size":1,"mandatory":true})", R"(["u",1,null,true])"}) {
        Reader r(other);
        Release read;
        KeepEverything keep;
        EXPECT_FALSE(read_written_fields(r, read, keep)) << other;
        // from_text accepting each one confirms they are valid records, only not in written form.
        EXPECT_EQ(from_text(other).substr(0, 4), "ok u") << other;
    }
}

}  // namespace
}  // namespace rudi::json
