#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/result.h"

struct zip;
struct zip_source;

namespace rudi {

// The settings shared by every entry of one archive: Deflate level 6, one modification time
// (UTC, as the ZIP date and time fields, to two seconds), regular file rw-r--r--.
struct ZipEntrySettings {
    std::uint16_t dos_time = 0;
    std::uint16_t dos_date = 0;
};

ZipEntrySettings zip_entry_settings(std::chrono::system_clock::time_point now);

// A ZIP archive built in memory. Messages are libzip's.
class ZipWriter {
  public:
    static Result<ZipWriter> create();

    ZipWriter(ZipWriter&& other) noexcept;
    ZipWriter& operator=(ZipWriter&&) = delete;
    ~ZipWriter();

    // Adds one entry; the content is copied, so it need not outlive the call.
    Status add(std::string_view name, std::string_view content, const ZipEntrySettings& settings);

    // Writes the central directory and gives the bytes of the whole archive. The writer is
    // spent afterwards.
    Result<std::string> finish();

  private:
    ZipWriter(zip* archive, zip_source* buffer) : archive_(archive), buffer_(buffer) {}

    zip* archive_;
    zip_source* buffer_;
};

// Starts a new entry with the given name and settings and writes the whole content into it.
Status write_zip_part(ZipWriter& writer, std::string_view name, std::string_view content,
                      const ZipEntrySettings& settings);

}  // namespace rudi
