// embed-assets DIST OUTPUT: writes the compiled-in asset set of the front end's build in DIST
// to the C++ source OUTPUT. Exit 1 when the build does
// not hold exactly the five files the window serves.

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/embed-assets/asset_source.h"
#include "tools/embed-assets/dist_files.h"

namespace {

// A temporary file beside the output, renamed over it: a failed run leaves no half source.
bool write_source(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fmt::print(stderr, "usage: embed-assets DIST OUTPUT\n");
        return 2;
    }
    auto files = rudi::embed::find_dist_files(argv[1]);
    if (!files) {
        fmt::print(stderr, "embed-assets: {}\n", files.error());
        return 1;
    }
    auto source = rudi::embed::asset_source(*files);
    if (!source) {
        fmt::print(stderr, "embed-assets: {}\n", source.error());
        return 1;
    }
    if (!write_source(argv[2], *source)) {
        fmt::print(stderr, "embed-assets: cannot write {}\n", argv[2]);
        return 1;
    }
    return 0;
}
