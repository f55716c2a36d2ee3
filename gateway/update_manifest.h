#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/value.h"
#include "base/result.h"

namespace rudi::gateway {

// One release as the backend's update document announces it. Nothing is validated beyond
// its JSON type.
struct UpdateManifest {
    std::string appName;
    std::string platform;
    std::string version;
    std::string buildCommit;
    std::string filename;
    std::string downloadUrl;
    std::string sha256;
    std::uint64_t size = 0;
    std::optional<std::string> releaseNotes;
    bool mandatory = false;

    bool operator==(const UpdateManifest&) const = default;
};

// Reads the object form (the camelCase keys or the aliases app_name, build_commit,
// download_url and release_notes; other keys are skipped) or the array form of exactly ten
// values. Faults end with " at line L column C".
Result<UpdateManifest> read_update_manifest(std::string_view text);

// The same rules for a JSON value; faults carry no position.
Result<UpdateManifest> update_manifest_from_value(const json::Value& value);

// A compact object with the ten camelCase keys in declaration order.
void write_update_manifest(const UpdateManifest& manifest, std::string& out);

}  // namespace rudi::gateway
