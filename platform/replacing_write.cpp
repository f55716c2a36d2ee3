#include "platform/replacing_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <utility>

#include "platform/files.h"
#include "platform/os_error.h"
#include "platform/write_all.h"

namespace rudi::platform {
namespace {

namespace fs = std::filesystem;

// New content is staged beside the target, under a hidden name unique among concurrent writers
// by the process id and a retry counter: ".<name>.<pid>.<attempt>.tmp". Its writer holds an
// exclusive lock on the staging file until the file is renamed or removed. The system drops
// that lock when the writer ends, however it ends, so a staging file whose lock can be taken
// was left by a writer that is gone.
constexpr int kMostNameAttempts = 100;

fs::path folder_of(const fs::path& target) {
    fs::path folder = target.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

fs::path staging_path(const fs::path& target, int attempt) {
    return folder_of(target) /
           fmt::format(".{}.{}.{}.tmp", target.filename().string(), ::getpid(), attempt);
}

bool all_digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool is_staging_name_of(std::string_view entry, std::string_view name) {
    if (!entry.starts_with('.')) return false;
    entry.remove_prefix(1);
    if (!entry.starts_with(name)) return false;
    entry.remove_prefix(name.size());
    constexpr std::string_view kEnd = ".tmp";
    if (!entry.starts_with('.') || !entry.ends_with(kEnd) || entry.size() <= 1 + kEnd.size()) {
        return false;
    }
    const std::string_view numbers = entry.substr(1, entry.size() - 1 - kEnd.size());
    const auto dot = numbers.find('.');
    return dot != std::string_view::npos && all_digits(numbers.substr(0, dot)) &&
           all_digits(numbers.substr(dot + 1));
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The lock is taken blocking: only a cleaner holds someone else's lock, and only briefly.
void lock_exclusively(int fd) {
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

void remove_if_abandoned(int folder_fd, const char* entry) {
    const int fd = ::openat(folder_fd, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat opened = {};
    struct stat named = {};
    // Removed while the lock is held, so that another cleaner that takes the lock afterwards
    // finds the name gone or naming another file.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
        S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
        ::fstatat(folder_fd, entry, &named, AT_SYMLINK_NOFOLLOW) == 0 && same_file(opened, named)) {
        ::unlinkat(folder_fd, entry, 0);
    }
    ::close(fd);
}

void remove_abandoned_staging_files(const fs::path& target) {
    DIR* listing = ::opendir(folder_of(target).c_str());
    if (listing == nullptr) return;  // the write that follows reports the folder's fault
    const std::string name = target.filename().string();
    while (const dirent* entry = ::readdir(listing)) {
        if (is_staging_name_of(entry->d_name, name)) {
            remove_if_abandoned(::dirfd(listing), entry->d_name);
        }
    }
    ::closedir(listing);
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

Status write_synced(int fd, std::string_view bytes) {
    if (auto written = write_all(fd, bytes); !written) return written;
    if (::fsync(fd) != 0) return fail(os_error_text(errno));
    return {};
}

// The whole new content under its staging name, locked. Unless it is renamed over the target,
// the name is removed (while the lock is still held) when it goes.
class StagedFile {
  public:
    StagedFile(Descriptor file, fs::path path) : file_(std::move(file)), path_(std::move(path)) {}
    StagedFile(StagedFile&& other) noexcept
        : file_(std::move(other.file_)), path_(std::exchange(other.path_, {})) {}
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    StagedFile& operator=(StagedFile&&) = delete;
    ~StagedFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }

    int fd() const { return file_.get(); }

    Status rename_to(const fs::path& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0) return fail(os_error_text(errno));
        path_.clear();
        return {};
    }

  private:
    Descriptor file_;
    fs::path path_;
};

// File systems without unnamed files answer O_TMPFILE so; kernels older than the flag take it
// for O_DIRECTORY and refuse to open the folder for writing.
bool lacks_unnamed_files(int error) { return error == EOPNOTSUPP || error == EISDIR; }

// The content goes into a file without a name, which gets its staging name only once it is
// whole and synced: an interrupted write leaves nothing. None when the file system cannot make
// such a file or cannot name it (no /proc to link it from).
Result<std::optional<StagedFile>> stage_unnamed(const fs::path& target, std::string_view bytes) {
    Descriptor file(::open(folder_of(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (file.get() < 0) {
        if (lacks_unnamed_files(errno)) return std::nullopt;
        return fail(os_error_text(errno));
    }
    lock_exclusively(file.get());
    if (auto written = write_synced(file.get(), bytes); !written) return fail(written.error());
    const std::string self = fmt::format("/proc/self/fd/{}", file.get());
    for (int attempt = 0; attempt < kMostNameAttempts; ++attempt) {
        fs::path path = staging_path(target, attempt);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return StagedFile(std::move(file), std::move(path));
        }
        if (errno != EEXIST) break;
    }
    return std::nullopt;
}

Result<StagedFile> stage_named(const fs::path& target, std::string_view bytes) {
    for (int attempt = 0; attempt < kMostNameAttempts; ++attempt) {
        fs::path path = staging_path(target, attempt);
        Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (file.get() < 0) {
            if (errno == EEXIST) continue;
            return fail(os_error_text(errno));
        }
        // A cleaner may have taken the file for abandoned between its creation and the lock;
        // then the name is no longer this file's and may already be another writer's.
        lock_exclusively(file.get());
        struct stat opened = {};
        struct stat named = {};
        if (::fstat(file.get(), &opened) != 0 || ::lstat(path.c_str(), &named) != 0 ||
            !same_file(opened, named)) {
            continue;
        }
        StagedFile staged(std::move(file), std::move(path));
        if (auto written = write_synced(staged.fd(), bytes); !written) return fail(written.error());
        return staged;
    }
    return fail(os_error_text(EEXIST));
}

}  // namespace

Status write_replacing_through_named_file(const fs::path& target, std::string_view bytes) {
    auto staged = stage_named(target, bytes);
    if (!staged) return fail(staged.error());
    return staged->rename_to(target);
}

Status write_file_replacing(const fs::path& target, std::string_view bytes) {
    remove_abandoned_staging_files(target);
    auto unnamed = stage_unnamed(target, bytes);
    if (!unnamed) return fail(unnamed.error());
    if (*unnamed) return (*unnamed)->rename_to(target);
    return write_replacing_through_named_file(target, bytes);
}

}  // namespace rudi::platform
