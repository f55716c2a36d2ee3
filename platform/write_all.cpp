/*
 * Writes a whole buffer to a descriptor, looping until every byte is accepted.
 */
#include "platform/write_all.h"

#include <unistd.h>

#include <cerrno>

#include "platform/os_error.h"

namespace rudi::platform {

Status write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            // A write interrupted by a signal is retried with the same remaining bytes.
            if (errno == EINTR) continue;
            return fail(os_error_text(errno));
        }
        // After a short write only the unwritten tail is left for the next call.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

}  // namespace rudi::platform
