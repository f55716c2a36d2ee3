/*
 * Checks the manifest readers and writer against one camelCase document, kCamel, and variants of
 * it built by with_value and without_key. Each read case runs through both readers: the text
 * reader, and the value reader over json::parse. Both must give the same result or the same fault,
 * and the text reader adds " at line L column C". The cases cover aliases, skipped unknown keys,
 * the ten-element array form, an absent or null releaseNotes, type, value, length and duplicate
 * faults, and the writer's key order.
 */
#include "gateway/update_manifest.h"

#include <gtest/gtest.h>

#include "base/json/parse.h"

namespace rudi::gateway {
namespace {

// This is the exact text write_update_manifest produces for expected_manifest(), so it serves both
// as input and as expected output.
const char* const kCamel =
    R"({"appName":"RUDI Quote","platform":"windows","version":"0.1.15","buildCommit":"abc1234",)"
    R"("filename":"setup.exe","downloadUrl":"https://h/setup.exe","sha256":"00ff","size":42,)"
    R"("releaseNotes":"Fixes","mandatory":true})";

UpdateManifest expected_manifest() {
    return {"RUDI Quote",          "windows", "0.1.15", "abc1234", "setup.exe",
            "https://h/setup.exe", "00ff",    42,       "Fixes",   true};
}

// Both readers over the same document: the text reader and the value reader of its parse.
Result<UpdateManifest> from_text(std::string_view text) { return read_update_manifest(text); }
Result<UpdateManifest> from_value(std::string_view text) {
    auto value = json::parse(text);
    // A parse failure gets its own prefix, so it is never mistaken for a reader fault.
    if (!value) return fail("unparseable test input: " + value.error());
    return update_manifest_from_value(*value);
}

TEST(UpdateManifest, ReadsCamelCaseKeysAndAliasesAlike) {
    // Here "published" is an unknown key holding nested values, which both readers must skip.
    const char* aliases =
        R"({"app_name":"RUDI Quote","platform":"windows","version":"0.1.15","build_commit":"abc1234",)"
        R"("filename":"setup.exe","download_url":"https://h/setup.exe","sha256":"00ff","size":42,)"
        R"("release_notes":"Fixes","mandatory":true,"published":{"at":[1,2]}})";
    for (const char* text : {kCamel, aliases}) {
        auto a = from_text(text);
        auto b = from_value(text);
        ASSERT_TRUE(a) << a.error();
        ASSERT_TRUE(b) << b.error();
        EXPECT_EQ(*a, expected_manifest());
        EXPECT_EQ(*b, expected_manifest());
    }
}

TEST(UpdateManifest, WritesCamelCaseKeysInOrder) {
    std::string out;
    write_update_manifest(expected_manifest(), out);
    EXPECT_EQ(out, kCamel);
    UpdateManifest without_notes = expected_manifest();
    without_notes.releaseNotes.reset();
    // The largest u64 must be written without loss; a reset releaseNotes is written as null rather
    // than left out.
    without_notes.size = 18446744073709551615u;
    out.clear();
    write_update_manifest(without_notes, out);
    EXPECT_NE(out.find(R"("size":18446744073709551615,"releaseNotes":null,"mandatory":true})"),
              std::string::npos);
}

TEST(UpdateManifest, ReleaseNotesMayBeMissingOrNull) {
    std::string text = kCamel;
    std::string without = text;
    // Removes the key with its value and the comma after it.
    without.erase(without.find(R"("releaseNotes")"),
                  std::string_view(R"("releaseNotes":"Fixes",)").size());
    std::string with_null = text;
    // Replaces the 7 characters of "Fixes", quotes included, with null.
    with_null.replace(with_null.find(R"("Fixes")"), 7, "null");
    for (const auto& t : {without, with_null}) {
        auto a = from_text(t);
        auto b = from_value(t);
        ASSERT_TRUE(a) << a.error();
        ASSERT_TRUE(b) << b.error();
        EXPECT_EQ(a->releaseNotes, std::nullopt);
        EXPECT_EQ(b->releaseNotes, std::nullopt);
    }
}

TEST(UpdateManifest, ReadsTheArrayFormOfTenValues) {
    const char* array = R"(["RUDI Quote","windows","0.1.15","abc1234","setup.exe",)"
                        R"("https://h/setup.exe","00ff",42,"Fixes",true])";
    ASSERT_TRUE(from_text(array));
    EXPECT_EQ(*from_text(array), expected_manifest());
    EXPECT_EQ(*from_value(array), expected_manifest());
    // Positional: the ninth element is releaseNotes, and null there gives nullopt.
    auto null_notes = from_value(R"(["a","b","c","d","e","f","g",0,null,false])");
    ASSERT_TRUE(null_notes);
    EXPECT_EQ(null_notes->releaseNotes, std::nullopt);
}

// A document with one field's value replaced.
std::string with_value(std::string_view key, std::string_view value) {
    // The key must occur in kCamel; the value starts right after its "key": prefix.
    std::string text = kCamel;
    std::string needle = "\"" + std::string(key) + "\":";
    auto start = text.find(needle) + needle.size();
    auto end = start;
    int depth = 0;
    bool quoted = false;
    // Scans to the end of the value, skipping quoted text and counting brackets and braces, and
    // stops at a comma or closer at depth 0; for example, "size" ends before the next comma, and
    // "mandatory" ends at the final brace, which is kept.
    for (; end < text.size(); ++end) {
        char c = text[end];
        if (quoted) {
            if (c == '"') quoted = false;
            continue;
        }
        if (c == '"')
            quoted = true;
        else if (c == '[' || c == '{')
            ++depth;
        else if ((c == ']' || c == '}') && depth-- == 0)
            break;
        else if (c == ',' && depth == 0)
            break;
    }
    text.replace(start, end - start, value);
    return text;
}

std::string without_key(std::string_view key) {
    // Setting the value to 0 first leaves the entry free of nested commas and braces, so the next
    // , or } ends it.
    std::string text = with_value(key, "0");
    auto start = text.find("\"" + std::string(key) + "\":");
    auto end = text.find_first_of(",}", start);
    // The following comma goes with the entry; for the last key, such as mandatory, the comma
    // before it goes instead, so the braces close cleanly.
    if (text[end] == ',')
        ++end;
    else if (text[start - 1] == ',')
        --start;
    text.erase(start, end - start);
    return text;
}

struct FaultCase {
    std::string text;
    std::string fault;  // as the value reader gives it; the text reader adds the position
};

TEST(UpdateManifest, FaultsNameTheKeyAndTheExpectation) {
    // 1e3 is reported as the floating point 1000.0; a duplicate spliced in through the alias
    // counts as the same field; the capitalised "AppName" is an unknown key, so appName is
    // missing.
    const FaultCase cases[] = {
        {without_key("sha256"), "missing field `sha256`"},
        {without_key("mandatory"), "missing field `mandatory`"},
        {"{}", "missing field `appName`"},
        {with_value("mandatory", R"("true")"),
         R"(invalid type: string "true", expected a boolean)"},
        {with_value("size", "-1"), "invalid value: integer `-1`, expected u64"},
        {with_value("size", "1.5"), "invalid type: floating point `1.5`, expected u64"},
        {with_value("size", "1e3"), "invalid type: floating point `1000.0`, expected u64"},
        {with_value("size", R"("42")"), R"(invalid type: string "42", expected u64)"},
        {with_value("version", "15"), "invalid type: integer `15`, expected a string"},
        {with_value("releaseNotes", "false"), "invalid type: boolean `false`, expected a string"},
        {with_value("filename", "null"), "invalid type: null, expected a string"},
        {with_value("platform", "[]"), "invalid type: sequence, expected a string"},
        {with_value("platform", R"({"a":1})"), "invalid type: map, expected a string"},
        {with_value("downloadUrl", R"("x","download_url":"y")"), "duplicate field `downloadUrl`"},
        {with_value("appName", R"("x","app_name":"y")"), "duplicate field `appName`"},
        {with_value("releaseNotes", R"(null,"release_notes":null)"),
         "duplicate field `releaseNotes`"},
        {R"({"AppName":"x"})", "missing field `appName`"},
        {R"("manifest")", R"(invalid type: string "manifest", expected struct UpdateManifest)"},
        {"7", "invalid type: integer `7`, expected struct UpdateManifest"},
        {"null", "invalid type: null, expected struct UpdateManifest"},
        {R"(["a","b","c","d","e","f","g",0,null])",
         "invalid length 9, expected struct UpdateManifest with 10 elements"},
        {"[]", "invalid length 0, expected struct UpdateManifest with 10 elements"},
        {R"(["a","b","c","d","e","f","g",-3,null,true])",
         "invalid value: integer `-3`, expected u64"},
        // Elements are read in order, so a wrong element comes before a wrong length.
        {R"([1,"b","c","d","e","f","g",0,null])", "invalid type: integer `1`, expected a string"},
        {R"([1,"b","c","d","e","f","g",0,null,true,"extra"])",
         "invalid type: integer `1`, expected a string"},
    };
    for (const auto& c : cases) {
        auto value = from_value(c.text);
        ASSERT_FALSE(value) << c.text;
        EXPECT_EQ(value.error(), c.fault) << c.text;
        auto text = from_text(c.text);
        ASSERT_FALSE(text) << c.text;
        // Only the prefix is checked, so the column number itself may be any value.
        EXPECT_TRUE(text.error().starts_with(c.fault + " at line 1 column "))
            << c.text << "\n  gave: " << text.error();
    }
}

TEST(UpdateManifest, ArrayFormWithElevenElements) {
    const char* eleven = R"(["a","b","c","d","e","f","g",0,null,true,"extra"])";
    // The readers differ here: the value reader names the length, while the text reader reports
    // trailing characters.
    EXPECT_EQ(from_value(eleven).error(), "invalid length 11, expected fewer elements in array");
    EXPECT_TRUE(from_text(eleven).error().starts_with("trailing characters at line 1 column "));
}

TEST(UpdateManifest, TextFaultsCarryTheirPosition) {
    EXPECT_EQ(from_text(without_key("sha256")).error().substr(0, 22), "missing field `sha256`");
    EXPECT_EQ(from_text("{\n\"size\":-1}").error(),
              "invalid value: integer `-1`, expected u64 at line 2 column 9");
    EXPECT_TRUE(from_text(std::string(kCamel) + " x").error().starts_with("trailing characters"));
    // Trailing whitespace is accepted.
    EXPECT_TRUE(from_text(std::string(kCamel) + "\n\t "));
    // Column 17 is the colon after the second "size".
    EXPECT_EQ(from_text(R"({"size":1,"size":2})").error(),
              "duplicate field `size` at line 1 column 17");
}

}  // namespace
}  // namespace rudi::gateway
