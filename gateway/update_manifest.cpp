/*
 * Reads and writes UpdateManifest through the field table in its header. The text reader also
 * requires that nothing but whitespace follows the value.
 */
#include "gateway/update_manifest.h"

#include "base/json/read_fields.h"
#include "base/json/reader.h"
#include "base/json/write_fields.h"

namespace rudi::gateway {

Result<UpdateManifest> read_update_manifest(std::string_view text) {
    json::Reader r(text);
    auto m = json::read_fields<UpdateManifest>(r);
    if (!m) return m;
    // finish refuses anything after the manifest, so kCamel followed by " x" gives "trailing
    // characters".
    if (auto s = r.finish(); !s) return fail(s.error());
    return m;
}

Result<UpdateManifest> update_manifest_from_value(const json::Value& value) {
    return json::fields_from_value<UpdateManifest>(value);
}

void write_update_manifest(const UpdateManifest& m, std::string& out) {
    json::write_fields(m, out);
}

}  // namespace rudi::gateway
