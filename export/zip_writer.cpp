/*
 * Builds a ZIP archive entirely in memory with libzip. create opens an archive over a growable
 * buffer source and keeps its own reference to that buffer. add copies each entry's content into a
 * block libzip frees, then stamps the entry with Deflate level 6, the packed time and date from
 * zip_entry_settings, and a Unix mode. finish closes the archive, which writes the entries and the
 * central directory into the buffer, then reads the buffer back into a string. Calls go create,
 * any number of add, then finish; the destructor discards an archive that was never closed.
 */
#include "export/zip_writer.h"

#include <zip.h>

#include <cstdlib>
#include <cstring>

namespace rudi {
namespace {

// Unix file type and permission bits; add shifts them into the upper 16 bits of the external
// attributes, where Unix tools look for the mode.
constexpr zip_uint32_t kRegularFileRwRR = 0100644;

// The message is copied into the string before zip_error_fini releases the error, so the text
// outlives it.
std::string error_text(zip_error_t& error) {
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

}  // namespace

// Packs the time as hours<<11 | minutes<<5 | seconds/2 and the date as (year−1980)<<9 | month<<5 |
// day. For example, 13:45:31 gives 13·2048 + 45·32 + 15 = 28079.
ZipEntrySettings zip_entry_settings(std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    // Flooring to days gives midnight of the same UTC day, so now − day_start is the time of day
    // and is never negative, even for clocks before the epoch.
    const auto day_start = floor<days>(now);
    year_month_day date{day_start};
    hh_mm_ss time{floor<seconds>(now - day_start)};
    // The ZIP date field counts years from 1980; earlier clocks are clamped to its first day.
    if (date.year() < year{1980}) {
        date = year{1980} / January / 1;
        time = hh_mm_ss<seconds>{seconds{0}};
    }
    ZipEntrySettings settings;
    // The seconds field has five bits, so seconds are stored halved and an odd second rounds down:
    // 31 becomes 15.
    settings.dos_time =
        static_cast<std::uint16_t>((time.hours().count() << 11) | (time.minutes().count() << 5) |
                                   (time.seconds().count() / 2));
    settings.dos_date = static_cast<std::uint16_t>(((static_cast<int>(date.year()) - 1980) << 9) |
                                                   (static_cast<unsigned>(date.month()) << 5) |
                                                   static_cast<unsigned>(date.day()));
    return settings;
}

Result<ZipWriter> ZipWriter::create() {
    zip_error_t error;
    zip_error_init(&error);
    // The buffer starts empty, and libzip grows it as it writes the archive.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (buffer == nullptr) return fail(error_text(error));
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        // The archive did not take the buffer, so it is freed here to avoid a leak.
        zip_source_free(buffer);
        return fail(error_text(error));
    }
    zip_error_fini(&error);
    // The archive releases its reference on close; ours keeps the bytes readable afterwards.
    zip_source_keep(buffer);
    return ZipWriter(archive, buffer);
}

// The source is left with both pointers null, so its destructor releases nothing that this writer
// now owns.
ZipWriter::ZipWriter(ZipWriter&& other) noexcept
    : archive_(other.archive_), buffer_(other.buffer_) {
    other.archive_ = nullptr;
    other.buffer_ = nullptr;
}

// archive_ is non-null only when finish never closed the archive; discarding it drops the entries
// without writing them. Freeing buffer_ then drops the reference kept by create.
ZipWriter::~ZipWriter() {
    if (archive_ != nullptr) zip_discard(archive_);
    if (buffer_ != nullptr) zip_source_free(buffer_);
}

Status ZipWriter::add(std::string_view name, std::string_view content,
                      const ZipEntrySettings& settings) {
    // libzip reads the data only when the archive is closed: it gets its own copy to free.
    void* copy = nullptr;
    // Empty content passes a null pointer with length 0. malloc(0) may return null, and that would
    // be mistaken for a failure.
    if (!content.empty()) {
        copy = std::malloc(content.size());
        if (copy == nullptr) return fail("Malloc failure");
        std::memcpy(copy, content.data(), content.size());
    }
    // The final 1 hands the copy to libzip, which frees it together with the source.
    zip_source_t* source = zip_source_buffer(archive_, copy, content.size(), 1);
    if (source == nullptr) {
        // No source was made, so the copy still belongs to this call.
        std::free(copy);
        return fail(zip_strerror(archive_));
    }
    const std::string entry_name(name);
    // ZIP_FL_ENC_GUESS lets libzip judge the name's encoding from its bytes. Without
    // ZIP_FL_OVERWRITE, a name already in the archive makes this call fail.
    const zip_int64_t index = zip_file_add(archive_, entry_name.c_str(), source, ZIP_FL_ENC_GUESS);
    if (index < 0) {
        // The archive did not take the source, so it is freed here along with the copy it owns.
        zip_source_free(source);
        return fail(zip_strerror(archive_));
    }
    const auto entry = static_cast<zip_uint64_t>(index);
    // All three settings apply to the index just added. The attributes name Unix as the host
    // system, so the mode in the upper half is read as st_mode.
    if (zip_set_file_compression(archive_, entry, ZIP_CM_DEFLATE, 6) != 0 ||
        zip_file_set_dostime(archive_, entry, settings.dos_time, settings.dos_date, 0) != 0 ||
        zip_file_set_external_attributes(archive_, entry, 0, ZIP_OPSYS_UNIX,
                                         kRegularFileRwRR << 16) != 0) {
        return fail(zip_strerror(archive_));
    }
    return {};
}

Result<std::string> ZipWriter::finish() {
    // zip_close is what writes every entry and the central directory into the buffer. On failure
    // archive_ stays set, so the destructor discards it.
    if (zip_close(archive_) != 0) return fail(zip_strerror(archive_));
    archive_ = nullptr;

    zip_stat_t stat;
    zip_stat_init(&stat);
    // The archive's length is known only from the stat; without a valid size the bytes cannot be
    // sized.
    if (zip_source_stat(buffer_, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
        return fail(zip_error_strerror(zip_source_error(buffer_)));
    }
    // The string is sized to the whole archive first, then filled in a single read.
    std::string bytes(stat.size, '\0');
    if (zip_source_open(buffer_) != 0) return fail(zip_error_strerror(zip_source_error(buffer_)));
    const zip_int64_t read = zip_source_read(buffer_, bytes.data(), bytes.size());
    // The source is closed before the read is checked, so a short read does not leave it open.
    zip_source_close(buffer_);
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
        return fail(zip_error_strerror(zip_source_error(buffer_)));
    }
    return bytes;
}

Status write_zip_part(ZipWriter& writer, std::string_view name, std::string_view content,
                      const ZipEntrySettings& settings) {
    return writer.add(name, content, settings);
}

}  // namespace rudi
