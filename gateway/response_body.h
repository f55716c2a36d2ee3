#pragma once

#include <cstddef>
#include <string_view>

namespace rudi::gateway {

// The bytes of a response body as they arrive from the network, in one block of at most `limit`
// bytes. Growing the block never copies a large body: the C allocator grows big blocks by
// remapping their pages, so taking in the next piece stays cheap whatever the size reached, and
// the transfer keeps to its time-out. Running out of memory is a result here, never an
// exception, because bytes are added from inside libcurl's callback.
class ResponseBody {
  public:
    enum class Added { all, beyond_limit, out_of_memory };

    ResponseBody() = default;  // holds nothing: its limit is 0
    explicit ResponseBody(std::size_t limit) noexcept : limit_(limit) {}
    ~ResponseBody();
    ResponseBody(ResponseBody&& other) noexcept;
    ResponseBody& operator=(ResponseBody&& other) noexcept;
    ResponseBody(const ResponseBody&) = delete;
    ResponseBody& operator=(const ResponseBody&) = delete;

    // Adds the bytes at the end; with nothing added when they would take the body beyond its
    // limit or no memory is left for them.
    [[nodiscard]] Added append(std::string_view bytes) noexcept;

    // Makes room for a body of `size` bytes in one block, as its announced length asks.
    [[nodiscard]] Added reserve(std::size_t size) noexcept;

    // Drops every byte and the memory that held them.
    void clear() noexcept;

    std::string_view bytes() const noexcept { return {data_, size_}; }
    std::size_t limit() const noexcept { return limit_; }

  private:
    Added grow_to(std::size_t capacity) noexcept;

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::size_t limit_ = 0;
};

}  // namespace rudi::gateway
