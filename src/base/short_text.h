#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string_view>

namespace ombrex {

// Builds a short text in place without allocating: the status texts the drawing routines write
// for every line they draw, thousands of times in a replay. Text beyond the capacity is dropped.
class ShortText {
 public:
  ShortText& operator<<(std::string_view text) {
    const std::size_t n = std::min(text.size(), buffer_.size() - size_);
    // An empty view may carry a null pointer, which memcpy must not be given.
    if (n == 0) return *this;
    std::memcpy(buffer_.data() + size_, text.data(), n);
    size_ += n;
    return *this;
  }
  ShortText& operator<<(int number) {
    const auto result = std::to_chars(buffer_.data() + size_, buffer_.data() + buffer_.size(), number);
    if (result.ec == std::errc()) size_ = static_cast<std::size_t>(result.ptr - buffer_.data());
    return *this;
  }
  std::string_view view() const { return {buffer_.data(), size_}; }

 private:
  std::array<char, 128> buffer_{};
  std::size_t size_ = 0;
};

}  // namespace ombrex
