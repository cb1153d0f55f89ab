#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "document/command.h"

namespace ombrex {

// A line's command as the replay reads it: its status and, when Ok, the command.
struct LineCommand {
  ParseStatus status = ParseStatus::Skip;
  Command command;
};

// The drawing's document: one command per line, in the order the actions were made. The lines
// live side by side in one buffer, so reading a circuit file of 65,536 lines costs one copy of
// its bytes instead of one allocation per line. Each line is parsed once, when it comes in, and
// its command kept beside it, so a replay, an undo or a redo never reads a line again.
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
  // The source writes straight into the list's buffer, which is not zeroed first.
  template <class Read>
  ReadEnd readLines(Read&& read, std::size_t maxLines, std::size_t maxBytes, std::size_t sizeHint);

  std::size_t size() const { return spans_.size(); }
  bool empty() const { return spans_.empty(); }
  std::string_view operator[](std::size_t i) const {
    return {text_.data() + spans_[i].start, spans_[i].length};
  }
  std::string_view back() const { return (*this)[size() - 1]; }
  // Line i's command as parseCommand reads the line; its text views into the list until the
  // list changes. The message of a line that does not parse is parseCommand's.
  LineCommand command(std::size_t i) const {
    const Span& span = spans_[i];
    const Parsed parsed = span.parsed;
    if (parsed.wide()) return parseAgain(i);
    LineCommand out;
    out.status = parsed.status();
    if (out.status != ParseStatus::Ok) return out;
    Command& command = out.command;
    command.kind = parsed.kind();
    const auto& b = parsed.bytes;
    const bool isComp = command.kind == CommandKind::Comp;
    command.numbers = {b[0], b[1], b[2], b[3], isComp ? 0 : b[4]};
    command.flag = isComp ? static_cast<char>(b[4]) : 0;
    if (b[6] != 0) command.text = {text_.data() + span.start + b[5], b[6]};
    return out;
  }

  // Asks the processor to fetch line i's text: a replay reads the text of only a few lines,
  // far apart in the buffer, so it asks some lines ahead instead of waiting for each.
  void prefetch(std::size_t i) const {
    if (i < spans_.size()) __builtin_prefetch(text_.data() + spans_[i].start);
  }

  void push_back(std::string_view line);
  // Appends line i of `from` with its parsed command.
  void push_back(const CommandList& from, std::size_t i);
  void pop_back();
  void clear();
  // Replaces line i; removes line i (the lines after it move up); inserts before line i.
  void replace(std::size_t i, std::string_view line);
  void erase(std::size_t i);
  void insert(std::size_t i, std::string_view line);

  // Every line followed by CR LF.
  std::string toText() const;

  // What the list holds in memory: its buffer and the places and commands of its lines.
  std::size_t memoryBytes() const {
    return sizeof(*this) + text_.capacity() + spans_.capacity() * sizeof(Span);
  }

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
  // A line's command in eight bytes: every number the parser accepts fits a byte, the text lies
  // within the first kMaxCommandLength characters, and no kind needs more than seven bytes (five
  // numbers; comp four, its flag and its name's place; text two and the text's place). With the
  // line's place that makes sixteen bytes a line, so a long list stays small in memory.
  struct Parsed {
    // Status in bits 0-1, bit 2 set when something did not fit (command() parses the line
    // again), the kind from bit 3 on.
    std::uint8_t head = static_cast<std::uint8_t>(ParseStatus::Skip);
    // numbers[0..4]; comp's flag in [4]; a text's start in [5] and its length in [6].
    std::array<std::uint8_t, 7> bytes{};

    ParseStatus status() const { return static_cast<ParseStatus>(head & 3); }
    bool wide() const { return (head & 4) != 0; }
    CommandKind kind() const { return static_cast<CommandKind>(head >> 3); }
  };
  struct Span {
    std::uint32_t start;
    std::uint32_t length;
    Parsed parsed;
  };
  static_assert(sizeof(Span) == 16);
  LineCommand parseAgain(std::size_t i) const;
  static Parsed parse(std::string_view line);
  Span spanAtEnd(std::string_view line) const {
    return {static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(line.size()),
            parse(line)};
  }

  // The lines' bytes: grows like a string, but a reader fills it without zeroing it first.
  class Bytes {
   public:
    Bytes() = default;
    Bytes(const Bytes& other) { append(other.data(), other.size()); }
    Bytes& operator=(const Bytes& other) {
      if (this != &other) {
        size_ = 0;
        append(other.data(), other.size());
      }
      return *this;
    }
    Bytes(Bytes&& other) noexcept
        : data_(std::move(other.data_)), size_(other.size_), capacity_(other.capacity_) {
      other.size_ = other.capacity_ = 0;
    }
    Bytes& operator=(Bytes&& other) noexcept {
      data_ = std::move(other.data_);
      size_ = other.size_;
      capacity_ = other.capacity_;
      other.size_ = other.capacity_ = 0;
      return *this;
    }

    const char* data() const { return data_ ? data_.get() : ""; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    void reserve(std::size_t capacity) {
      if (capacity <= capacity_) return;
      auto data = std::make_unique_for_overwrite<char[]>(capacity);
      if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
      data_ = std::move(data);
      capacity_ = capacity;
    }
    // Room for `count` more bytes: where they go; grown() counts those written.
    char* room(std::size_t count) {
      if (capacity_ - size_ < count) reserve(std::max(size_ + count, capacity_ * 2));
      return data_.get() + size_;
    }
    void grown(std::size_t count) { size_ += count; }
    void append(const char* bytes, std::size_t count) {
      if (count == 0) return;
      if (capacity_ - size_ >= count) {
        std::memcpy(data_.get() + size_, bytes, count);
      } else {
        // The bytes may be a line of this list: copied before the old buffer goes.
        const std::size_t capacity = std::max(size_ + count, capacity_ * 2);
        auto data = std::make_unique_for_overwrite<char[]>(capacity);
        if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
        std::memcpy(data.get() + size_, bytes, count);
        data_ = std::move(data);
        capacity_ = capacity;
      }
      size_ += count;
    }
    void append(std::string_view bytes) { append(bytes.data(), bytes.size()); }
    void resize(std::size_t size) { size_ = std::min(size, size_); }  // shrinks only
    void clear() { size_ = 0; }

   private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
  };

  void compactIfWasteful();
  // Adds the lines complete in text_ from `from` on; with `atEnd` the rest is a line too.
  // Returns where the next line starts.
  std::size_t takeLines(std::size_t from, bool atEnd, std::size_t maxLines);

  Bytes text_;
  std::vector<Span> spans_;
};

template <class Read>
CommandList::ReadEnd CommandList::readLines(Read&& read, std::size_t maxLines, std::size_t maxBytes,
                                            std::size_t sizeHint) {
  clear();
  constexpr std::size_t kPiece = std::size_t{1} << 16;
  // A file of known size arrives into one buffer of its size (and the byte that finds its end);
  // a pipe's grows as it delivers.
  text_.reserve(sizeHint > 0 ? std::min(sizeHint, maxBytes) + 1 : kPiece);
  std::size_t next = 0;  // where the first line not yet taken starts
  for (;;) {
    const std::size_t room =
        text_.capacity() > text_.size() ? text_.capacity() - text_.size() : kPiece;
    // One byte past the limit is enough to know a source is too large.
    const std::size_t want = std::min(room, maxBytes + 1 - text_.size());
    const std::ptrdiff_t n = read(text_.room(want), want);
    if (n < 0) return ReadEnd::Error;
    if (n == 0) break;
    text_.grown(static_cast<std::size_t>(n));
    if (text_.size() > maxBytes) return ReadEnd::ByteLimit;
    next = takeLines(next, false, maxLines);
    if (spans_.size() >= maxLines) return ReadEnd::LineLimit;
  }
  takeLines(next, true, maxLines);
  return ReadEnd::End;
}

}  // namespace ombrex
