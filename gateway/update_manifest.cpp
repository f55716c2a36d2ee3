#include "gateway/update_manifest.h"

#include <array>
#include <bitset>

#include "core/json/describe.h"
#include "core/json/faults.h"
#include "core/json/from_value.h"
#include "core/json/reader.h"
#include "core/json/writer.h"

namespace rudi::gateway {
namespace {

constexpr std::size_t kFieldCount = 10;
constexpr std::array<std::string_view, kFieldCount> kKeys = {
    "appName",     "platform", "version", "buildCommit",  "filename",
    "downloadUrl", "sha256",   "size",    "releaseNotes", "mandatory"};
enum Field : std::size_t { kSize = 7, kReleaseNotes = 8, kMandatory = 9 };
constexpr std::string_view kRecord = "struct UpdateManifest";
constexpr std::string_view kArrayLength = "struct UpdateManifest with 10 elements";

// The field a key of the object form fills, aliases included.
std::optional<std::size_t> field_of(std::string_view key) {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (kKeys[i] == key) return i;
    }
    if (key == "app_name") return 0;
    if (key == "build_commit") return 3;
    if (key == "download_url") return 5;
    if (key == "release_notes") return kReleaseNotes;
    return std::nullopt;
}

// The text fields, by position; null for the three that are not text.
template <class Manifest>
auto* text_field(Manifest& m, std::size_t field) {
    std::array texts = {&m.appName,  &m.platform,    &m.version, &m.buildCommit,
                        &m.filename, &m.downloadUrl, &m.sha256};
    return field < texts.size() ? texts[field] : nullptr;
}

template <class T>
Status store(Result<T> read, T& target) {
    if (!read) return fail(read.error());
    target = std::move(*read);
    return {};
}

Status read_field(json::Reader& r, std::size_t field, UpdateManifest& m) {
    switch (field) {
        case kSize:
            return store(r.read_u64(), m.size);
        case kReleaseNotes:
            return store(r.read_optional_string(), m.releaseNotes);
        case kMandatory:
            return store(r.read_bool(), m.mandatory);
        default:
            return store(r.read_string(), *text_field(m, field));
    }
}

Status field_from_value(const json::Value& v, std::size_t field, UpdateManifest& m) {
    switch (field) {
        case kSize:
            return store(json::u64_from_value(v), m.size);
        case kReleaseNotes:
            return store(json::optional_string_from_value(v), m.releaseNotes);
        case kMandatory:
            return store(json::bool_from_value(v), m.mandatory);
        default:
            return store(json::string_from_value(v), *text_field(m, field));
    }
}

// The first required field that the object form left out; releaseNotes defaults to null.
std::optional<std::string_view> first_missing(const std::bitset<kFieldCount>& seen) {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (!seen[i] && i != kReleaseNotes) return kKeys[i];
    }
    return std::nullopt;
}

Result<UpdateManifest> read_object(json::Reader& r) {
    if (auto s = r.begin_object(); !s) return fail(s.error());
    UpdateManifest m;
    std::bitset<kFieldCount> seen;
    for (;;) {
        auto key = r.next_key();
        if (!key) return fail(key.error());
        if (!*key) break;
        auto field = field_of(**key);
        if (!field) {
            if (auto s = r.skip_value(); !s) return fail(s.error());
            continue;
        }
        if (seen[*field]) return fail(r.fault(json::duplicate_field(kKeys[*field])));
        if (auto s = read_field(r, *field, m); !s) return fail(s.error());
        seen.set(*field);
    }
    if (auto missing = first_missing(seen)) return fail(r.fault(json::missing_field(*missing)));
    return m;
}

Result<UpdateManifest> read_array(json::Reader& r) {
    if (auto s = r.begin_array(); !s) return fail(s.error());
    UpdateManifest m;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        auto more = r.next_element();
        if (!more) return fail(more.error());
        if (!*more) return fail(r.fault(json::invalid_length(i, kArrayLength)));
        if (auto s = read_field(r, i, m); !s) return fail(s.error());
    }
    if (auto s = r.end_array(); !s) return fail(s.error());
    return m;
}

Result<UpdateManifest> read_record(json::Reader& r) {
    auto kind = r.peek();
    if (!kind) return fail(kind.error());
    if (*kind == json::Kind::object) return read_object(r);
    if (*kind == json::Kind::array) return read_array(r);
    return fail(r.invalid_type(kRecord));
}

Result<UpdateManifest> object_from_value(const json::Object& object) {
    UpdateManifest m;
    std::bitset<kFieldCount> seen;
    for (const auto& [key, value] : object) {
        auto field = field_of(key);
        if (!field) continue;
        if (seen[*field]) return fail(json::duplicate_field(kKeys[*field]));
        if (auto s = field_from_value(value, *field, m); !s) return fail(s.error());
        seen.set(*field);
    }
    if (auto missing = first_missing(seen)) return fail(json::missing_field(*missing));
    return m;
}

Result<UpdateManifest> array_from_value(const json::Array& array) {
    if (array.size() < kFieldCount) return fail(json::invalid_length(array.size(), kArrayLength));
    if (array.size() > kFieldCount) return fail(json::too_many_elements(array.size()));
    UpdateManifest m;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (auto s = field_from_value(array[i], i, m); !s) return fail(s.error());
    }
    return m;
}

void write_key(std::string_view key, bool first, std::string& out) {
    if (!first) out += ',';
    json::write_string(key, out);
    out += ':';
}

}  // namespace

Result<UpdateManifest> read_update_manifest(std::string_view text) {
    json::Reader r(text);
    auto m = read_record(r);
    if (!m) return m;
    if (auto s = r.finish(); !s) return fail(s.error());
    return m;
}

Result<UpdateManifest> update_manifest_from_value(const json::Value& value) {
    if (value.is_object()) return object_from_value(value.as_object());
    if (value.is_array()) return array_from_value(value.as_array());
    return fail(json::invalid_type(json::describe(value), kRecord));
}

void write_update_manifest(const UpdateManifest& m, std::string& out) {
    out += '{';
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        write_key(kKeys[i], i == 0, out);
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
