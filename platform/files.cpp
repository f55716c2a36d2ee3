/*
 * POSIX file helpers that report failures as the OS error text: reading a whole file, testing
 * existence, preparing a folder owned by the effective user, and writing an executable file.
 * make_private_folder refuses a link, a non-directory or another owner's folder, and removes group
 * and other write. write_executable_file opens without following a link at the final name and adds
 * the owner execute bit.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os_error.h"
#include "platform/write_all.h"

namespace rudi::platform {

Result<std::string> read_whole_file(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(os_error_text(errno));
    std::string content;
    char buffer[65536];
    // Reads in 64 KiB pieces until read returns 0, retrying on EINTR.
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            // errno is saved before close, so close cannot overwrite it.
            const int code = errno;
            ::close(fd);
            return fail(os_error_text(code));
        }
        if (got == 0) break;
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return content;
}

bool path_exists(const std::filesystem::path& path) {
    struct stat info;
    // stat follows links, so a dangling link counts as absent.
    return ::stat(path.c_str(), &info) == 0;
}

Status make_private_folder(const std::filesystem::path& folder) {
    std::error_code error;
    // Only the parents are made here, with default modes; the folder itself is made by mkdir with
    // 0700, and an existing one is accepted and then checked.
    std::filesystem::create_directories(folder.parent_path(), error);
    if (error) return fail(os_error_text(error));
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return fail(os_error_text(errno));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // A link or non-directory at the path is reported as EACCES, giving "Permission denied".
    if (fd < 0) return fail(os_error_text(errno == ELOOP || errno == ENOTDIR ? EACCES : errno));
    struct stat info = {};
    int failure = 0;
    if (::fstat(fd, &info) != 0) {
        failure = errno;
    } else if (info.st_uid != ::geteuid()) {
        failure = EACCES;
    } else if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 &&
               ::fchmod(fd, info.st_mode & 07755) != 0) {
        failure = errno;
    }
    ::close(fd);
    if (failure != 0) return fail(os_error_text(failure));
    return {};
}

Status write_executable_file(const std::filesystem::path& path, std::string_view bytes) {
    // The system would take a name holding a NUL byte for the shorter name before it.
    if (path.native().find('\0') != std::string::npos) return fail(os_error_text(EINVAL));
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0700);
    if (fd < 0) return fail(os_error_text(errno));
    if (auto written = write_all(fd, bytes); !written) {
        ::close(fd);
        return written;
    }
    struct stat info = {};
    // The mode given to open covers only a new file and is reduced by the umask, so the owner
    // execute bit is added explicitly.
    if (::fstat(fd, &info) != 0 || ::fchmod(fd, (info.st_mode & 07777) | S_IXUSR) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(os_error_text(error));
    }
    // A failing close is reported as well, not ignored.
    if (::close(fd) != 0) return fail(os_error_text(errno));
    return {};
}

}  // namespace rudi::platform
