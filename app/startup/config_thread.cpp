/*
 * Starts a new thread through pthreads with the stack size from the header, runs the given work on
 * it and joins it before returning, so the caller's function object outlives the thread. Any
 * failing pthread step becomes a fault carrying the system's error text.
 */
#include "app/startup/config_thread.h"

#include <pthread.h>

#include <system_error>

#include "platform/os_error.h"

namespace rudi {

namespace {

void* run_work(void* work) {
    (*static_cast<const std::function<void()>*>(work))();
    return nullptr;
}

std::string os_error(int code) {
    return platform::os_error_text(std::error_code(code, std::system_category()));
}

}  // namespace

Status run_on_config_thread(const std::function<void()>& work) {
    pthread_attr_t attributes;
    if (int code = pthread_attr_init(&attributes)) return fail(os_error(code));
    int code = pthread_attr_setstacksize(&attributes, kConfigThreadStack);
    pthread_t thread{};
    if (code == 0)
        code = pthread_create(&thread, &attributes, run_work,
                              const_cast<std::function<void()>*>(&work));
    // The attributes are released whether or not the thread started, since pthread_create has
    // already taken what it needs from them.
    pthread_attr_destroy(&attributes);
    if (code != 0) return fail(os_error(code));
    pthread_join(thread, nullptr);
    return {};
}

}  // namespace rudi
