#include "platform/random.h"

#include <sys/random.h>

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

namespace rudi::platform {

Status fill_random(std::span<std::byte> bytes) {
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            // A signal may interrupt a large request before it completes; just ask again.
            if (errno == EINTR) continue;
            const std::error_code error(errno, std::generic_category());
            return fail(fmt::format("{} (os error {})", error.message(), error.value()));
        }
        filled += static_cast<std::size_t>(got);
    }
    return {};
}

}  // namespace rudi::platform
