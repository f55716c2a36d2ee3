#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.h"
#include "gateway/http_client.h"
#include "gateway/update_manifest.h"

namespace rudi::gateway {

// The filename with each of " * / : < > ? \ | replaced by "_"; every other character kept.
std::string sanitize_installer_name(std::string_view name);

// "rudi-quote-updates" in the system's temporary folder.
std::filesystem::path update_download_folder();

// Downloads the installer, checks its SHA-256 digest against the manifest (letters compared
// in lower case), saves it in the download folder under the sanitised filename and starts it.
// A download longer than the manifest's size stops as soon as it is: "Update download too
// large: more than the manifest's size of <size> bytes". Nothing is written before the digest
// matches.
Status apply_update(const UpdateManifest& manifest, const HttpClientOptions& options = {});

}  // namespace rudi::gateway
