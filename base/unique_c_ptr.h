#pragma once

#include <memory>

namespace rudi {

// A C library's object, owned like a unique_ptr and released by the library's own function:
// UniqueCPtr<CURL, curl_easy_cleanup> easy(curl_easy_init());
template <auto Release>
struct ReleaseWith {
    template <class T>
    void operator()(T* object) const {
        Release(object);
    }
};

template <class T, auto Release>
using UniqueCPtr = std::unique_ptr<T, ReleaseWith<Release>>;

}  // namespace rudi
