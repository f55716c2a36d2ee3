#include "gateway/update_install.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "gateway/http_status.h"
#include "gateway/os_error.h"
#include "gateway/sha256.h"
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

// The temporary folder is shared with every local user. The download folder must be ours and
// writable by us alone (we tighten it when we own it), or someone else could swap the installer
// between the digest check and the start; a folder of another user, or a link, is refused.
Status create_download_folder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder.parent_path(), error);
    if (error) return fail(os_error_text(error));
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return fail(os_error_text(errno));
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return fail(os_error_text(errno == ELOOP || errno == ENOTDIR ? EACCES : errno));
    struct stat info {};
    int failure = 0;
    if (fstat(fd, &info) != 0) {
        failure = errno;
    } else if (info.st_uid != geteuid()) {
        failure = EACCES;
    } else if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && fchmod(fd, info.st_mode & 07755) != 0) {
        failure = errno;
    }
    close(fd);
    if (failure != 0) return fail(os_error_text(failure));
    return {};
}

// Creates or replaces the file in one write and gives its owner the execute bit, which the
// start needs. A link standing at the path is not followed.
Status write_installer(const std::filesystem::path& path, std::string_view bytes) {
    // The system would take a name holding a NUL byte for the shorter name before it.
    if (path.native().find('\0') != std::string::npos) return fail(os_error_text(EINVAL));
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0700);
    if (fd < 0) return fail(os_error_text(errno));
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int error = errno;
            close(fd);
            return fail(os_error_text(error));
        }
        written += static_cast<std::size_t>(n);
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || fchmod(fd, (info.st_mode & 07777) | S_IXUSR) != 0) {
        int error = errno;
        close(fd);
        return fail(os_error_text(error));
    }
    if (close(fd) != 0) return fail(os_error_text(errno));
    return {};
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
    auto response = client->send(request);
    if (!response) return fail(response.error());
    if (response->status < 200 || response->status > 299) {
        return fail("Update download failed with HTTP " + status_text(response->status));
    }
    if (!response->body) return fail(response->body.error());
    const std::string_view bytes = response->body->bytes();

    std::string digest = sha256_hex(bytes);
    if (ascii_lower(manifest.sha256) != digest) {
        return fail("Update hash mismatch: expected " + manifest.sha256 + ", got " + digest);
    }

    auto folder = update_download_folder();
    if (auto made = create_download_folder(folder); !made) return fail(made.error());
    auto path = folder / sanitize_installer_name(manifest.filename);
    if (auto saved = write_installer(path, bytes); !saved) return fail(saved.error());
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
