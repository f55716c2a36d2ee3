/*
 * Starts an installer with posix_spawn and leaves its exit to a detached thread that waits for it,
 * so the caller never blocks.
 */
#include "platform/process_start.h"

#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/os_error.h"

extern char** environ;

namespace rudi::platform {
namespace {

// The pid travels through the thread argument as an integer cast to a pointer; waitpid is repeated
// only when a signal interrupts it.
void* reap(void* child) {
    auto pid = static_cast<pid_t>(reinterpret_cast<std::intptr_t>(child));
    while (waitpid(pid, nullptr, 0) == -1 && errno == EINTR) {
    }
    return nullptr;
}

// A detached thread collects the exit of the child; its exit code is never read.
void reap_in_background(pid_t pid) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return;
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    pthread_create(&thread, &attributes, reap,
                   reinterpret_cast<void*>(static_cast<std::intptr_t>(pid)));
    pthread_attr_destroy(&attributes);
}

}  // namespace

Status launch_installer(const std::filesystem::path& path) {
    std::string program = path.string();
    char* argv[] = {program.data(), nullptr};
    pid_t pid = 0;
    // posix_spawn returns the error number itself rather than setting errno; argv holds only the
    // program path, so the child gets no arguments.
    int error = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) return fail(os_error_text(error));
    reap_in_background(pid);
    return {};
}

}  // namespace rudi::platform
