#include "gateway/update_manifest.h"

#include <array>

#include "base/json/from_value.h"
#include "base/json/reader.h"
#include "base/json/record.h"
#include "base/json/writer.h"

namespace rudi::gateway {
namespace {

enum Field : std::size_t {
    kAppName,
    kPlatform,
    kVersion,
    kBuildCommit,
    kFilename,
    kDownloadUrl,
    kSha256,
    kSize,
    kReleaseNotes,
    kMandatory,
    kFieldCount
};

// Keys in declaration order, which is also the written order and the order of the array form.
constexpr json::KeyAlias kAliases[] = {{"app_name", kAppName},
                                       {"build_commit", kBuildCommit},
                                       {"download_url", kDownloadUrl},
                                       {"release_notes", kReleaseNotes}};
constexpr json::RecordShape<kFieldCount> kShape{"struct UpdateManifest",
                                                "struct UpdateManifest with 10 elements",
                                                {{{"appName"},
                                                  {"platform"},
                                                  {"version"},
                                                  {"buildCommit"},
                                                  {"filename"},
                                                  {"downloadUrl"},
                                                  {"sha256"},
                                                  {"size"},
                                                  {"releaseNotes", true},
                                                  {"mandatory"}}},
                                                kAliases};

// The text fields, by position; null for the three that are not text.
template <class Manifest>
auto* text_field(Manifest& m, std::size_t field) {
    std::array texts = {&m.appName,  &m.platform,    &m.version, &m.buildCommit,
                        &m.filename, &m.downloadUrl, &m.sha256};
    return field < texts.size() ? texts[field] : nullptr;
}

Status read_field(json::Reader& r, UpdateManifest& m, std::size_t field) {
    switch (field) {
        case kSize:
            return json::read_into(r.read_u64(), m.size);
        case kReleaseNotes:
            return json::read_into(r.read_optional_string(), m.releaseNotes);
        case kMandatory:
            return json::read_into(r.read_bool(), m.mandatory);
        default:
            return r.read_string_into(*text_field(m, field));
    }
}

Status field_from_value(const json::Value& v, UpdateManifest& m, std::size_t field) {
    switch (field) {
        case kSize:
            return json::read_into(json::u64_from_value(v), m.size);
        case kReleaseNotes:
            return json::read_into(json::optional_string_from_value(v), m.releaseNotes);
        case kMandatory:
            return json::read_into(json::bool_from_value(v), m.mandatory);
        default:
            return json::read_into(json::string_from_value(v), *text_field(m, field));
    }
}

void write_key(std::string_view key, bool first, std::string& out) {
    if (!first) out += ',';
    json::write_string(key, out);
    out += ':';
}

}  // namespace

Result<UpdateManifest> read_update_manifest(std::string_view text) {
    json::Reader r(text);
    auto m = json::read_record<UpdateManifest>(r, kShape, read_field);
    if (!m) return m;
    if (auto s = r.finish(); !s) return fail(s.error());
    return m;
}

Result<UpdateManifest> update_manifest_from_value(const json::Value& value) {
    return json::record_from_value<UpdateManifest>(value, kShape, field_from_value);
}

void write_update_manifest(const UpdateManifest& m, std::string& out) {
    out += '{';
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        write_key(kShape.fields[i].key, i == 0, out);
        if (i == kSize) {
            json::write_u64(m.size, out);
        } else if (i == kReleaseNotes) {
            if (m.releaseNotes)
                json::write_string(*m.releaseNotes, out);
            else
                json::write_null(out);
        } else if (i == kMandatory) {
            json::write_bool(m.mandatory, out);
        } else {
            json::write_string(*text_field(m, i), out);
        }
    }
    out += '}';
}

}  // namespace rudi::gateway
