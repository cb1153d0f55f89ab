#include "document/command_list.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/file_io.h"

namespace ombrex {

namespace {

// The LF bytes in [p, end), eight bytes a step: a plain byte loop costs a third of the split.
std::size_t countLineFeeds(const char* p, const char* end) {
  constexpr std::uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fULL;
  constexpr std::uint64_t kLineFeeds = 0x0a0a0a0a0a0a0a0aULL;
  std::size_t count = 0;
  for (; end - p >= 8; p += 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    const std::uint64_t x = word ^ kLineFeeds;  // a zero byte where an LF was
    // The top bit of each byte that is zero, exactly (no borrow from a neighbour).
    const std::uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);
    // One bit a byte summed by a multiply: no popcount instruction on the baseline target.
    count += static_cast<std::size_t>(((zero >> 7) * 0x0101010101010101ULL) >> 56);
  }
  for (; p < end; ++p) count += *p == '\n';
  return count;
}

}  // namespace

CommandList::CommandList(std::initializer_list<std::string_view> lines) {
  spans_.reserve(lines.size());
  for (const auto line : lines) push_back(line);
}

CommandList::CommandList(std::size_t count, std::string_view line) {
  spans_.reserve(count);
  if (count == 0) return;
  push_back(line);
  for (std::size_t i = 1; i < count; ++i) push_back(*this, 0);
}

CommandList::Parsed CommandList::parse(std::string_view line) {
  Command command;
  const ParseStatus status = readCommand(line, command);
  Parsed out;
  out.head = static_cast<std::uint8_t>(status);
  if (status != ParseStatus::Ok) return out;
  bool wide = false;
  out.head |= static_cast<std::uint8_t>(static_cast<unsigned>(command.kind) << 3);
  for (std::size_t k = 0; k < command.numbers.size(); ++k) {
    if (command.numbers[k] < 0 || command.numbers[k] > 255) wide = true;
    out.bytes[k] = static_cast<std::uint8_t>(command.numbers[k]);
  }
  if (command.kind == CommandKind::Comp) {
    if (command.numbers[4] != 0) wide = true;
    out.bytes[4] = static_cast<std::uint8_t>(command.flag);
  } else if (command.flag != 0) {
    wide = true;
  }
  if (!command.text.empty()) {
    const std::ptrdiff_t start = command.text.data() - line.data();
    if (start < 0 || start > 255 || command.text.size() > 255 ||
        (command.kind != CommandKind::Comp && command.kind != CommandKind::Text)) {
      wide = true;
    }
    out.bytes[5] = static_cast<std::uint8_t>(start);
    out.bytes[6] = static_cast<std::uint8_t>(command.text.size());
  }
  if (wide) out.head |= 4;
  return out;
}

LineCommand CommandList::parseAgain(std::size_t i) const {
  const ParsedCommand again = parseCommand((*this)[i]);
  return {again.status, again.command};
}

CommandList CommandList::fromText(std::string_view text) {
  CommandList list;
  // Split as a read splits the whole of a file; the line ends stay in the buffer, unused.
  list.text_.append(text);
  list.takeLines(0, true, SIZE_MAX);
  return list;
}

std::size_t CommandList::takeLines(std::size_t from, bool atEnd, std::size_t maxLines) {
  const char* const begin = text_.data();
  const char* const end = begin + text_.size();
  auto find = [end](const char* at, char c) {
    const void* hit = std::memchr(at, c, static_cast<std::size_t>(end - at));
    return hit ? static_cast<const char*>(hit) : end;
  };
  const char* start = begin + from;
  // Room for every line this piece ends, counted first: a large file's lines get their places
  // in one allocation instead of a doubling series of fresh ones.
  const std::size_t ends = countLineFeeds(start, end);
  const std::size_t wanted = std::min(spans_.size() + ends + 1, maxLines);
  if (wanted > spans_.capacity()) spans_.reserve(std::max(wanted, spans_.capacity() * 2));
  // Each search runs once per hit, as in forEachLine, so a file of lone CRs stays linear.
  const char* cr = find(start, '\r');
  const char* lf = find(start, '\n');
  while (start < end && spans_.size() < maxLines) {
    if (cr < start) cr = find(start, '\r');
    if (lf < start) lf = find(start, '\n');
    const char* stop = std::min(cr, lf);
    // A line not yet ended, or a CR whose LF may come with the next piece, waits for it.
    if (!atEnd && (stop == end || (stop == cr && stop + 1 == end))) break;
    const std::string_view line(start, static_cast<std::size_t>(stop - start));
    // Field by field: a span built whole on the stack and copied costs a stalled load here.
    Span& span = spans_.emplace_back();
    span.start = static_cast<std::uint32_t>(start - begin);
    span.length = static_cast<std::uint32_t>(line.size());
    span.parsed = parse(line);
    if (stop == end) return text_.size();
    start = stop + (stop == cr && stop + 1 == lf ? 2 : 1);
  }
  return static_cast<std::size_t>(start - begin);
}

void CommandList::push_back(std::string_view line) {
  spans_.push_back(spanAtEnd(line));
  text_.append(line);
}

void CommandList::push_back(const CommandList& from, std::size_t i) {
  const std::string_view line = from[i];
  spans_.push_back({static_cast<std::uint32_t>(text_.size()),
                    static_cast<std::uint32_t>(line.size()), from.spans_[i].parsed});
  text_.append(line);
}

void CommandList::pop_back() {
  if (spans_.empty()) return;
  const Span last = spans_.back();
  spans_.pop_back();
  if (last.start + last.length == text_.size()) text_.resize(last.start);
}

void CommandList::clear() {
  text_.clear();
  spans_.clear();
}

void CommandList::replace(std::size_t i, std::string_view line) {
  spans_[i] = spanAtEnd(line);
  text_.append(line);
  compactIfWasteful();
}

void CommandList::erase(std::size_t i) {
  spans_.erase(spans_.begin() + static_cast<std::ptrdiff_t>(i));
  compactIfWasteful();
}

void CommandList::insert(std::size_t i, std::string_view line) {
  spans_.insert(spans_.begin() + static_cast<std::ptrdiff_t>(i), spanAtEnd(line));
  text_.append(line);
  compactIfWasteful();
}

// Replaced and erased lines leave their old text behind; once that is most of the buffer, the
// live lines are copied into a fresh one.
void CommandList::compactIfWasteful() {
  std::size_t live = 0;
  for (const Span& span : spans_) live += span.length;
  if (text_.size() < 4096 || live * 2 >= text_.size()) return;
  Bytes text;
  text.reserve(live);
  for (Span& span : spans_) {
    const std::uint32_t start = static_cast<std::uint32_t>(text.size());
    text.append(text_.data() + span.start, span.length);
    span.start = start;
  }
  text_ = std::move(text);
}

std::string CommandList::toText() const {
  return joinLinesCrLf(*this);
}

bool operator==(const CommandList& a, const CommandList& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

std::ostream& operator<<(std::ostream& out, const CommandList& list) {
  out << "{";
  for (const auto line : list) out << "\n  \"" << line << "\"";
  return out << "}";
}

}  // namespace ombrex
