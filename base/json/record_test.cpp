/*
 * Checks that reading a Release record from text with a Reader and from a parsed Value keeps the
 * same rules, by running each case's text through both paths and comparing their summaries. A read
 * record is summarised as "ok", the URL, the size, the notes or "(none)", and " mandatory" when
 * that flag is set; otherwise the fault text is returned. Text faults add a line and column and
 * value faults do not. Apart from that, the two paths differ only in what an overlong array
 * reports.
 */
#include "base/json/record.h"

#include <gtest/gtest.h>

#include <optional>

#include "base/json/from_value.h"
#include "base/json/parse.h"

namespace rudi::json {
namespace {

// A record with an alias, an optional field (absent or null is none, but the array form must
// hold it) and a field of each other kind.
struct Release {
    std::string downloadUrl;
    std::uint64_t size = 0;
    std::optional<std::string> notes;
    bool mandatory = false;
};

constexpr KeyAlias release_aliases[] = {{"download_url", 0}};
// notes is the only field that may be absent. No field may be short, so the array form must hold
// all four values, with null standing for no notes.
constexpr RecordShape<4> release_shape{
    "struct Release",
    "struct Release with 4 elements",
    {{{"downloadUrl"}, {"size"}, {"notes", true}, {"mandatory"}}},
    release_aliases};

// Reads the field of the given index at the reader's position. Index 3, and any larger index,
// falls to the default branch and reads a bool.
Status release_field(Reader& r, Release& release, std::size_t field) {
    switch (field) {
        case 0:
            return read_into(r.read_string(), release.downloadUrl);
        case 1:
            return read_into(r.read_u64(), release.size);
        case 2:
            return read_into(r.read_optional_string(), release.notes);
        default:
            return read_into(r.read_bool(), release.mandatory);
    }
}

// The same field-by-index reading, taken from an already parsed Value instead of the text.
Status release_value_field(const Value& v, Release& release, std::size_t field) {
    switch (field) {
        case 0:
            return read_into(string_from_value(v), release.downloadUrl);
        case 1:
            return read_into(u64_from_value(v), release.size);
        case 2:
            return read_into(optional_string_from_value(v), release.notes);
        default:
            return read_into(bool_from_value(v), release.mandatory);
    }
}

// Reads one record and then calls finish on the same reader. The first fault from either step is
// returned as text.
std::string from_text(std::string_view text) {
    Reader r(text);
    auto release = read_record<Release>(r, release_shape, release_field);
    if (!release) return release.error();
    if (auto s = r.finish(); !s) return s.error();
    return "ok " + release->downloadUrl + " " + std::to_string(release->size) + " " +
           release->notes.value_or("(none)") + (release->mandatory ? " mandatory" : "");
}

// The whole text is parsed before any record rule runs, so a parse fault is returned on its own.
std::string from_value(std::string_view text) {
    auto value = parse(text);
    if (!value) return value.error();
    auto release = record_from_value<Release>(*value, release_shape, release_value_field);
    if (!release) return release.error();
    return "ok " + release->downloadUrl + " " + std::to_string(release->size) + " " +
           release->notes.value_or("(none)") + (release->mandatory ? " mandatory" : "");
}

// Download_url differs from downloadUrl only in case, so it is skipped as unknown, and downloadUrl
// is reported missing even though mandatory is given. In the duplicate case, download_url names
// field 0 again after downloadUrl and is refused. Three array values fail at index 3, giving
// invalid length 3.
TEST(Record, TextAndValueFollowTheSameRules) {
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
    // Streaming the text into each expectation makes a failure name the case it came from.
    for (const auto& c : cases) {
        EXPECT_EQ(from_text(c.text), c.from_text) << c.text;
        EXPECT_EQ(from_value(c.text), c.from_value) << c.text;
    }
}

}  // namespace
}  // namespace rudi::json
