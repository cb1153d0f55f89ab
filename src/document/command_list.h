#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace ombrex {

// The drawing's document: one command per line, in the order the actions were made. The lines
// live side by side in one buffer, so reading a circuit file of 65,536 lines costs one copy of
// its bytes instead of one allocation per line.
class CommandList {
 public:
  CommandList() = default;
  CommandList(std::initializer_list<std::string_view> lines);
  CommandList(std::size_t count, std::string_view line);

  // The lines of a text: split at CR LF, lone CR and lone LF; a line end after the last line
  // does not make an extra empty line.
  static CommandList fromText(std::string_view text);

  // How reading lines from a source ended.
  enum class ReadEnd : std::uint8_t { End, LineLimit, ByteLimit, Error };
  // Reads the lines that `read(char* to, std::size_t room)` delivers piece by piece (the count
  // read, 0 at the end, negative on an error) into an empty list, split as fromText splits
  // them. Stops once `maxLines` lines are held or more than `maxBytes` bytes were read, so a
  // huge source costs no more than the lines kept. `sizeHint` is the expected size, when known.
  template <class Read>
  ReadEnd readLines(Read&& read, std::size_t maxLines, std::size_t maxBytes, std::size_t sizeHint);

  std::size_t size() const { return spans_.size(); }
  bool empty() const { return spans_.empty(); }
  std::string_view operator[](std::size_t i) const {
    return {text_.data() + spans_[i].start, spans_[i].length};
  }
  std::string_view back() const { return (*this)[size() - 1]; }

  void push_back(std::string_view line);
  void pop_back();
  void clear();
  // Replaces line i; removes line i (the lines after it move up); inserts before line i.
  void replace(std::size_t i, std::string_view line);
  void erase(std::size_t i);
  void insert(std::size_t i, std::string_view line);

  // Every line followed by CR LF.
  std::string toText() const;

  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;
    const_iterator() = default;
    const_iterator(const CommandList* list, std::size_t i) : list_(list), i_(i) {}
    std::string_view operator*() const { return (*list_)[i_]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) { return {list_, i_++}; }
    difference_type operator-(const const_iterator& other) const {
      return static_cast<difference_type>(i_) - static_cast<difference_type>(other.i_);
    }
    friend bool operator==(const const_iterator&, const const_iterator&) = default;

   private:
    const CommandList* list_ = nullptr;
    std::size_t i_ = 0;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  friend bool operator==(const CommandList& a, const CommandList& b);
  friend std::ostream& operator<<(std::ostream& out, const CommandList& list);

 private:
  struct Span {
    std::uint32_t start;
    std::uint32_t length;
  };
  void compactIfWasteful();
  // Adds the lines complete in text_ from `from` on; with `atEnd` the rest is a line too.
  // Returns where the next line starts.
  std::size_t takeLines(std::size_t from, bool atEnd, std::size_t maxLines);

  std::string text_;
  std::vector<Span> spans_;
};

template <class Read>
CommandList::ReadEnd CommandList::readLines(Read&& read, std::size_t maxLines, std::size_t maxBytes,
                                            std::size_t sizeHint) {
  clear();
  text_.reserve(std::min(sizeHint, maxBytes) + 1);
  std::size_t next = 0;  // where the first line not yet taken starts
  for (;;) {
    char chunk[1 << 16];
    const std::ptrdiff_t n = read(chunk, sizeof chunk);
    if (n < 0) return ReadEnd::Error;
    if (n == 0) break;
    if (text_.size() + static_cast<std::size_t>(n) > maxBytes) return ReadEnd::ByteLimit;
    text_.append(chunk, static_cast<std::size_t>(n));
    next = takeLines(next, false, maxLines);
    if (spans_.size() >= maxLines) return ReadEnd::LineLimit;
  }
  takeLines(next, true, maxLines);
  return ReadEnd::End;
}

}  // namespace ombrex
