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
      capacity_(std::exchange(other.capacity_, 0)) {}

ResponseBody& ResponseBody::operator=(ResponseBody&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    return *this;
}

bool ResponseBody::append(std::string_view bytes) noexcept {
    if (bytes.empty()) return true;
    if (bytes.size() > capacity_ - size_) {
        const std::size_t needed = size_ + bytes.size();
        if (needed < size_) return false;
        // Doubling keeps the number of resizes small; realloc moves big blocks by their pages.
        const std::size_t doubled = capacity_ > kLargest / 2 ? needed : capacity_ * 2;
        const std::size_t capacity = std::max({needed, doubled, kFirstBlock});
        auto* grown = static_cast<char*>(std::realloc(data_, capacity));
        if (grown == nullptr) return false;
        data_ = grown;
        capacity_ = capacity;
    }
    std::memcpy(data_ + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
    return true;
}

void ResponseBody::clear() noexcept {
    std::free(std::exchange(data_, nullptr));
    size_ = 0;
    capacity_ = 0;
}

}  // namespace rudi::gateway
