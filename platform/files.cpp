#include "platform/files.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os_error.h"

namespace rudi::platform {
namespace {

Status write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return fail(os_error_text(errno));
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

// Closes the descriptor and removes the temporary file unless it was handed on by rename.
class TemporaryFile {
  public:
    TemporaryFile(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!renamed_) ::unlink(path_.c_str());
    }

    Status write_all(std::string_view bytes) {
        if (auto written = platform::write_all(fd_, bytes); !written) return written;
        if (::fsync(fd_) != 0) return fail(os_error_text(errno));
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) return fail(os_error_text(errno));
        return {};
    }

    Status rename_to(const std::filesystem::path& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0) return fail(os_error_text(errno));
        renamed_ = true;
        return {};
    }

  private:
    int fd_;
    std::filesystem::path path_;
    bool renamed_ = false;
};

}  // namespace

Result<std::string> read_whole_file(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(os_error_text(errno));
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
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
    return ::stat(path.c_str(), &info) == 0;
}

Status write_file_replacing(const std::filesystem::path& target, std::string_view bytes) {
    // A name of our own beside the target: hidden, and unique among concurrent writers of the
    // same target by the process id and a retry counter.
    const std::filesystem::path folder = target.parent_path();
    const std::string name = target.filename().string();
    for (int attempt = 0;; ++attempt) {
        std::filesystem::path temporary =
            folder / fmt::format(".{}.{}.{}.tmp", name, ::getpid(), attempt);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST && attempt < 100) continue;
            return fail(os_error_text(errno));
        }
        TemporaryFile file(fd, std::move(temporary));
        if (auto written = file.write_all(bytes); !written) return written;
        return file.rename_to(target);
    }
}

Status make_private_folder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder.parent_path(), error);
    if (error) return fail(os_error_text(error));
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return fail(os_error_text(errno));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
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
    if (::fstat(fd, &info) != 0 || ::fchmod(fd, (info.st_mode & 07777) | S_IXUSR) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(os_error_text(error));
    }
    if (::close(fd) != 0) return fail(os_error_text(errno));
    return {};
}

}  // namespace rudi::platform
