#pragma once

#include <cstddef>
#include <string_view>

namespace rudi::gateway {

// The bytes of a response body as they arrive from the network, in one block. Growing the
// block never copies a large body: the C allocator grows big blocks by remapping their pages,
// so taking in the next piece stays cheap whatever the size reached, and the transfer keeps to
// its time-out. Running out of memory is a result here, never an exception, because bytes are
// added from inside libcurl's callback.
class ResponseBody {
  public:
    ResponseBody() = default;
    ~ResponseBody();
    ResponseBody(ResponseBody&& other) noexcept;
    ResponseBody& operator=(ResponseBody&& other) noexcept;
    ResponseBody(const ResponseBody&) = delete;
    ResponseBody& operator=(const ResponseBody&) = delete;

    // Adds the bytes at the end; false, with nothing added, when no memory is left for them.
    [[nodiscard]] bool append(std::string_view bytes) noexcept;

    // Drops every byte and the memory that held them.
    void clear() noexcept;

    std::string_view bytes() const noexcept { return {data_, size_}; }

  private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace rudi::gateway
