#include "gateway/update_install.h"

#include <fmt/format.h>

#include <algorithm>
#include <new>

#include "gateway/http_status.h"
#include "gateway/sha256.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/process_start.h"

namespace rudi::gateway {
namespace {

std::string ascii_lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

std::string sanitize_installer_name(std::string_view name) {
    std::string clean(name);
    constexpr std::string_view kReplaced = "\"*/:<>?\\|";
    std::replace_if(
        clean.begin(), clean.end(),
        [&](char c) { return kReplaced.find(c) != std::string_view::npos; }, '_');
    return clean;
}

std::filesystem::path update_download_folder() {
    return platform::temporary_folder() / "rudi-quote-updates";
}

namespace {

Status download_and_start(const UpdateManifest& manifest, const HttpClientOptions& options) {
    auto client = build_http_client(options);
    if (!client) return fail(client.error());

    HttpRequest request;
    request.url = manifest.downloadUrl;
    request.max_body_bytes = manifest.size;
    auto response = client->send(request);
    if (!response) return fail(response.error());
    if (response->status < 200 || response->status > 299) {
        return fail("Update download failed with HTTP " + status_text(response->status));
    }
    if (response->body_too_large) {
        return fail(
            fmt::format("Update download too large: more than the manifest's size of {} "
                        "bytes",
                        manifest.size));
    }
    if (!response->body) return fail(response->body.error());
    const std::string_view bytes = response->body->bytes();

    std::string digest = sha256_hex(bytes);
    if (ascii_lower(manifest.sha256) != digest) {
        return fail("Update hash mismatch: expected " + manifest.sha256 + ", got " + digest);
    }

    // The temporary folder is shared with every local user. The download folder must be ours
    // and writable by us alone, or someone else could swap the installer between the digest
    // check and the start.
    auto folder = update_download_folder();
    if (auto made = platform::make_private_folder(folder); !made) return fail(made.error());
    auto path = folder / sanitize_installer_name(manifest.filename);
    // The start needs the owner's execute bit.
    if (auto saved = platform::write_executable_file(path, bytes); !saved) {
        return fail(saved.error());
    }
    if (auto started = platform::launch_installer(path); !started) return fail(started.error());
    return {};
}

}  // namespace

Status apply_update(const UpdateManifest& manifest, const HttpClientOptions& options) {
    // An installer too large for the memory left fails this update alone.
    try {
        return download_and_start(manifest, options);
    } catch (const std::bad_alloc&) {
        return fail(out_of_memory_text());
    }
}

}  // namespace rudi::gateway
