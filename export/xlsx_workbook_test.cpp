/*
 * Checks the workbook archive at two levels. central_directory reads raw ZIP records to verify
 * entry names, order and per-entry metadata, while contents lets libzip unpack entries so their
 * texts can be compared with fixtures. A fixed export time makes the time and date fields, and
 * with them the archive, repeatable. Further tests tie the named cell styles to the styles part
 * and confirm that only the worksheet differs by document type.
 */
#include "export/xlsx_workbook.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/testing/sample_quotes.h"
#include "export/xlsx_cell_style.h"
#include "export/xlsx_package_parts.h"
#include "export/zip_writer.h"
#include "platform/files.h"

namespace rudi::xlsx {
namespace {

using namespace std::chrono;

// 2026-12-16 13:45:31 UTC
const sys_seconds kExportTime = sys_days{2026y / December / 16} + 13h + 45min + 31s;

// Reads `size` bytes at `at` as a little-endian number by shifting in from the highest byte down,
// so bytes 0x34 0x12 with size 2 give 0x1234. at() throws on reads past the end.
std::uint32_t le(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value =
            (value << 8) | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
    }
    return value;
}

// One central-directory record, read straight from the archive bytes.
struct CentralEntry {
    std::string name;
    std::uint32_t made_by = 0;
    std::uint32_t method = 0;
    std::uint32_t dos_time = 0;
    std::uint32_t dos_date = 0;
    std::uint32_t external_attributes = 0;
    std::uint32_t extra_length = 0;
    std::uint32_t comment_length = 0;
};

// Finds the last end-of-central-directory signature, then takes the entry count at offset 10 and
// the directory start at offset 16. It walks records of 46 fixed bytes, each followed by name,
// extra field and comment. An archive without the end record yields an empty list, which the size
// assertions catch.
std::vector<CentralEntry> central_directory(const std::string& zip) {
    const std::size_t end = zip.rfind(std::string("PK\x05\x06", 4));
    std::vector<CentralEntry> entries;
    if (end == std::string::npos) return entries;
    const std::uint32_t count = le(zip, end + 10, 2);
    std::size_t at = le(zip, end + 16, 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        EXPECT_EQ(le(zip, at, 4), 0x02014b50u);
        CentralEntry entry;
        entry.made_by = le(zip, at + 4, 2);
        entry.method = le(zip, at + 10, 2);
        entry.dos_time = le(zip, at + 12, 2);
        entry.dos_date = le(zip, at + 14, 2);
        const std::uint32_t name_length = le(zip, at + 28, 2);
        entry.extra_length = le(zip, at + 30, 2);
        entry.comment_length = le(zip, at + 32, 2);
        entry.external_attributes = le(zip, at + 38, 4);
        entry.name = zip.substr(at + 46, name_length);
        at += 46 + name_length + entry.extra_length + entry.comment_length;
        entries.push_back(entry);
    }
    return entries;
}

// The entries' contents, unpacked by libzip.
std::vector<std::string> contents(const std::string& zip) {
    std::vector<std::string> out;
    zip_error_t error;
    zip_error_init(&error);
    // With freep 0 the source does not own the string's bytes. Once zip_open_from_source succeeds
    // the archive owns the source, which is why the source is freed by hand only on failure.
    zip_source_t* source = zip_source_buffer_create(zip.data(), zip.size(), 0, &error);
    // ZIP_CHECKCONS makes libzip also check the archive's consistency when opening it.
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    EXPECT_NE(archive, nullptr) << zip_error_strerror(&error);
    zip_error_fini(&error);
    if (archive == nullptr) {
        zip_source_free(source);
        return out;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        // Each entry is read whole into a buffer of its stated uncompressed size; a short read
        // fails the EXPECT.
        std::string data(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        EXPECT_EQ(zip_fread(file, data.data(), data.size()), static_cast<zip_int64_t>(data.size()));
        zip_fclose(file);
        out.push_back(std::move(data));
    }
    zip_close(archive);
    return out;
}

// A missing fixture yields a marker text that no part equals, so the comparison fails with a
// readable message.
std::string fixture(const std::string& name) {
    return platform::read_whole_file(test::fixture_path(name))
        .value_or("(missing fixture " + name + ")");
}

TEST(ZipEntrySettings, HoldTheUtcTimeAsZipDateAndTime) {
    const ZipEntrySettings settings = zip_entry_settings(kExportTime);
    // Times keep two-second resolution, so 31 seconds are stored as 15 in the low five bits, with
    // minutes in the next six bits and hours above. Dates count years from 1980, above month and
    // day.
    EXPECT_EQ(settings.dos_time, (13 << 11) | (45 << 5) | (31 / 2));
    EXPECT_EQ(settings.dos_date, ((2026 - 1980) << 9) | (12 << 5) | 16);
}

// Both document types must produce exactly these six entries in this order, with the fixed parts
// unchanged and the sheet matching that type's fixture.
TEST(Workbook, HoldsTheSixPartsInOrderWithTheirTexts) {
    const std::array<const char*, 6> names = {
        "[Content_Types].xml", "_rels/.rels",   "xl/_rels/workbook.xml.rels",
        "xl/workbook.xml",     "xl/styles.xml", "xl/worksheets/sheet1.xml"};
    for (const auto& [type, sheet] :
         {std::pair{DocumentType::IndicativeQuote, "indicative_sheet1.xml"},
          std::pair{DocumentType::BoqAdvice, "boq_sheet1.xml"}}) {
        auto zip = build_xlsx_workbook(test::sample_quote(), type, kExportTime);
        ASSERT_TRUE(zip.has_value()) << zip.error();
        const auto entries = central_directory(*zip);
        ASSERT_EQ(entries.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(entries[i].name, names[i]);

        const auto parts = contents(*zip);
        ASSERT_EQ(parts.size(), 6u);
        EXPECT_EQ(parts[0], fixture("content_types.xml"));
        EXPECT_EQ(parts[1], fixture("package.rels"));
        EXPECT_EQ(parts[2], fixture("workbook.xml.rels"));
        EXPECT_EQ(parts[3], fixture("workbook.xml"));
        EXPECT_EQ(parts[4], fixture("styles.xml"));
        EXPECT_EQ(parts[5], fixture(sheet));
    }
}

// Every entry is checked against one settings value, so a part written with a different time or
// different attributes shows up by name.
TEST(Workbook, EveryEntryHasTheSameSettings) {
    auto zip = build_xlsx_workbook(test::sample_quote(), DocumentType::BoqAdvice, kExportTime);
    ASSERT_TRUE(zip.has_value()) << zip.error();
    const ZipEntrySettings settings = zip_entry_settings(kExportTime);
    for (const CentralEntry& entry : central_directory(*zip)) {
        EXPECT_EQ(entry.method, 8u) << entry.name;  // Deflate
        EXPECT_EQ(entry.dos_time, settings.dos_time) << entry.name;
        EXPECT_EQ(entry.dos_date, settings.dos_date) << entry.name;
        EXPECT_EQ(entry.made_by >> 8, 3u) << entry.name;  // Unix
        // The Unix mode of a regular file with permissions 0644 sits in the upper sixteen bits of
        // the external attributes.
        EXPECT_EQ(entry.external_attributes, 0100644u << 16) << entry.name;
        EXPECT_EQ(entry.extra_length, 0u) << entry.name;  // no ZIP64 or other extra fields
        EXPECT_EQ(entry.comment_length, 0u) << entry.name;
    }
    EXPECT_EQ(zip->find(std::string("PK\x06\x06", 4)), std::string::npos);  // no ZIP64 end record
}

// The five fixed parts must be identical across types; only the sixth, the worksheet, differs.
TEST(Workbook, OnlyTheWorksheetDependsOnTheDocumentType) {
    auto indicative =
        build_xlsx_workbook(test::sample_quote(), DocumentType::IndicativeQuote, kExportTime);
    auto boq = build_xlsx_workbook(test::sample_quote(), DocumentType::BoqAdvice, kExportTime);
    ASSERT_TRUE(indicative && boq);
    const auto a = contents(*indicative);
    const auto b = contents(*boq);
    ASSERT_EQ(a.size(), 6u);
    ASSERT_EQ(b.size(), 6u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a[i], b[i]);
    EXPECT_NE(a[5], b[5]);
}

// Each named cell style is the cell format at its index in the styles part.
TEST(Workbook, CellStylesNameTheFormatsOfTheStylesPart) {
    const std::string_view styles = kStylesXml;
    // The count attribute pins the list to seven formats. The loop collects each xf start between
    // here and the list end, and each style's enum value indexes that list.
    const std::size_t list_start = styles.find("<cellXfs count=\"7\">");
    const std::size_t list_end = styles.find("</cellXfs>");
    ASSERT_NE(list_start, std::string_view::npos);
    std::vector<std::string_view> formats;
    for (std::size_t at = styles.find("<xf ", list_start); at < list_end;
         at = styles.find("<xf ", at + 1)) {
        formats.push_back(styles.substr(at, styles.find("/>", at) - at));
    }
    ASSERT_EQ(formats.size(), 7u);
    const auto format = [&](CellStyle style) { return formats[static_cast<std::size_t>(style)]; };
    EXPECT_NE(format(CellStyle::Title).find("fontId=\"1\""), std::string_view::npos);
    EXPECT_NE(format(CellStyle::Subtitle).find("fontId=\"2\""), std::string_view::npos);
    EXPECT_NE(format(CellStyle::Bar).find("fillId=\"2\""), std::string_view::npos);
    EXPECT_NE(format(CellStyle::Header).find("fillId=\"3\""), std::string_view::npos);
    EXPECT_NE(format(CellStyle::Text).find("fontId=\"0\" fillId=\"0\" borderId=\"1\""),
              std::string_view::npos);
    EXPECT_NE(format(CellStyle::Number).find("numFmtId=\"4\""), std::string_view::npos);
}

// A zero-length part must still produce a readable entry whose unpacked content is empty.
TEST(ZipWriter, WritesAnEmptyEntry) {
    auto writer = ZipWriter::create();
    ASSERT_TRUE(writer.has_value()) << writer.error();
    ASSERT_TRUE(write_zip_part(*writer, "empty.txt", "", zip_entry_settings(kExportTime)));
    auto zip = writer->finish();
    ASSERT_TRUE(zip.has_value()) << zip.error();
    EXPECT_EQ(contents(*zip), std::vector<std::string>{""});
}

}  // namespace
}  // namespace rudi::xlsx
