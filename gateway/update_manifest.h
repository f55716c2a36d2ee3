#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/fields.h"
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

}  // namespace rudi::gateway

namespace rudi::json {

inline constexpr KeyAlias kUpdateManifestAliases[] = {{"app_name", "appName"},
                                                      {"build_commit", "buildCommit"},
                                                      {"download_url", "downloadUrl"},
                                                      {"release_notes", "releaseNotes"}};

template <>
struct RecordFields<gateway::UpdateManifest> {
    using M = gateway::UpdateManifest;
    static constexpr auto kFields =
        json::fields<M>("struct UpdateManifest", field("appName", &M::appName),
                        field("platform", &M::platform), field("version", &M::version),
                        field("buildCommit", &M::buildCommit), field("filename", &M::filename),
                        field("downloadUrl", &M::downloadUrl), field("sha256", &M::sha256),
                        field("size", &M::size),
                        field("releaseNotes", &M::releaseNotes, {.may_be_absent = true}),
                        field("mandatory", &M::mandatory))
            .with_aliases(kUpdateManifestAliases);
};

}  // namespace rudi::json

namespace rudi::gateway {

// Reads the object form (the camelCase keys or the aliases app_name, build_commit,
// download_url and release_notes; other keys are skipped) or the array form of exactly ten
// values. Faults end with " at line L column C".
Result<UpdateManifest> read_update_manifest(std::string_view text);

// The same rules for a JSON value; faults carry no position.
Result<UpdateManifest> update_manifest_from_value(const json::Value& value);

// A compact object with the ten camelCase keys in declaration order.
void write_update_manifest(const UpdateManifest& manifest, std::string& out);

}  // namespace rudi::gateway
