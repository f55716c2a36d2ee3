/*
 * Holds a response body in one block from the C allocator, grown with realloc and never past the
 * limit set at construction. append and reserve both go through grow_to, which refuses a capacity
 * beyond the limit, keeps a block that is already large enough, and leaves the old block intact
 * when realloc fails. Each failure comes back as an Added value and leaves the body unchanged.
 */
#include "gateway/response_body.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace rudi::gateway {
namespace {

constexpr std::size_t kFirstBlock = 64 * 1024;
constexpr std::size_t kLargest = std::numeric_limits<std::size_t>::max();

}  // namespace

ResponseBody::~ResponseBody() { std::free(data_); }

ResponseBody::ResponseBody(ResponseBody&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      limit_(other.limit_) {}

ResponseBody& ResponseBody::operator=(ResponseBody&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    std::swap(limit_, other.limit_);
    return *this;
}

ResponseBody::Added ResponseBody::grow_to(std::size_t capacity) noexcept {
    // This check comes before the capacity test, so a reserve past the limit is refused even when
    // the block is already big enough.
    if (capacity > limit_) return Added::beyond_limit;
    if (capacity <= capacity_) return Added::all;
    auto* grown = static_cast<char*>(std::realloc(data_, capacity));
    if (grown == nullptr) return Added::out_of_memory;
    data_ = grown;
    capacity_ = capacity;
    return Added::all;
}

ResponseBody::Added ResponseBody::reserve(std::size_t size) noexcept { return grow_to(size); }

ResponseBody::Added ResponseBody::append(std::string_view bytes) noexcept {
    if (bytes.empty()) return Added::all;
    // size_ never exceeds limit_, so this subtraction cannot wrap.
    if (bytes.size() > limit_ - size_) return Added::beyond_limit;
    if (bytes.size() > capacity_ - size_) {
        const std::size_t needed = size_ + bytes.size();
        // Doubling keeps the number of resizes small; realloc moves big blocks by their pages.
        // The block never grows past the limit, so a body near it takes no more than it.
        const std::size_t doubled = capacity_ > kLargest / 2 ? needed : capacity_ * 2;
        // Worked example: with limit 100000, 65536 bytes held and 34464 being added, needed is
        // 100000 and doubled is 131072, so the block is clamped to 100000.
        if (auto grown = grow_to(std::min(std::max({needed, doubled, kFirstBlock}), limit_));
            grown != Added::all)
            return grown;
    }
    std::memcpy(data_ + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
    return Added::all;
}

void ResponseBody::clear() noexcept {
    std::free(std::exchange(data_, nullptr));
    size_ = 0;
    capacity_ = 0;
}

}  // namespace rudi::gateway
