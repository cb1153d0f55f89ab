#include "document/history.h"

#include <algorithm>
#include <utility>

namespace ombrex {
namespace {

CommandList slice(const CommandList& list, std::size_t from, std::size_t to) {
  CommandList out;
  for (std::size_t i = from; i < to; ++i) out.push_back(list, i);
  return out;
}

// A line of a list, or none.
struct LineOf {
  const CommandList* list = nullptr;
  std::size_t i = 0;
  explicit operator bool() const { return list != nullptr; }
};

// Adds one line to the last edit when it continues it, else starts a new edit at `at`. The
// lines keep their parsed commands.
void extend(ListDiff& diff, std::size_t at, LineOf removed, LineOf inserted) {
  const bool continues = !diff.empty() && diff.back().at + diff.back().removed.size() == at &&
                         static_cast<bool>(removed) == !diff.back().removed.empty() &&
                         static_cast<bool>(inserted) == !diff.back().inserted.empty();
  if (!continues) diff.push_back({at, {}, {}});
  if (removed) diff.back().removed.push_back(*removed.list, removed.i);
  if (inserted) diff.back().inserted.push_back(*inserted.list, inserted.i);
}

// The middle of `shorter` is `longer`'s middle without some lines: the lines left out, or
// nothing when it is not so.
std::optional<std::vector<std::size_t>> leftOut(const CommandList& longer, std::size_t longFrom,
                                                std::size_t longTo, const CommandList& shorter,
                                                std::size_t shortFrom, std::size_t shortTo) {
  std::vector<std::size_t> out;
  std::size_t j = shortFrom;
  for (std::size_t i = longFrom; i < longTo; ++i) {
    if (j < shortTo && longer[i] == shorter[j]) {
      ++j;
    } else {
      out.push_back(i);
    }
  }
  if (j != shortTo) return std::nullopt;
  return out;
}

// Rebuilds `list` with the edits applied forward or backward.
void rebuild(CommandList& list, const ListDiff& diff, bool forward) {
  CommandList out;
  std::size_t i = 0;
  std::ptrdiff_t shift = 0;
  for (const ListEdit& edit : diff) {
    const CommandList& drop = forward ? edit.removed : edit.inserted;
    const CommandList& put = forward ? edit.inserted : edit.removed;
    const std::size_t at =
        forward ? edit.at : static_cast<std::size_t>(static_cast<std::ptrdiff_t>(edit.at) + shift);
    for (; i < at && i < list.size(); ++i) out.push_back(list, i);
    for (std::size_t k = 0; k < put.size(); ++k) out.push_back(put, k);
    i += drop.size();
    shift += static_cast<std::ptrdiff_t>(edit.inserted.size()) -
             static_cast<std::ptrdiff_t>(edit.removed.size());
  }
  for (; i < list.size(); ++i) out.push_back(list, i);
  list = std::move(out);
}

}  // namespace

ListDiff diffLists(const CommandList& before, const CommandList& after) {
  const std::size_t common = std::min(before.size(), after.size());
  std::size_t prefix = 0;
  while (prefix < common && before[prefix] == after[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < common - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  const std::size_t beforeEnd = before.size() - suffix;
  const std::size_t afterEnd = after.size() - suffix;
  ListDiff diff;
  if (prefix == beforeEnd && prefix == afterEnd) return diff;

  if (beforeEnd - prefix == afterEnd - prefix) {
    // Lines rewritten in place (a selection move).
    for (std::size_t i = prefix; i < beforeEnd; ++i) {
      if (before[i] == after[i]) continue;
      extend(diff, i, {&before, i}, {&after, i});
    }
    return diff;
  }
  if (beforeEnd - prefix > afterEnd - prefix) {
    // Lines deleted here and there (a pick, a selection delete).
    if (auto gone = leftOut(before, prefix, beforeEnd, after, prefix, afterEnd)) {
      for (const std::size_t i : *gone) extend(diff, i, {&before, i}, {});
      return diff;
    }
  } else if (auto added = leftOut(after, prefix, afterEnd, before, prefix, beforeEnd)) {
    // Lines added here and there; each goes in before the first old line that follows it.
    std::size_t old = prefix;
    std::size_t next = 0;
    for (std::size_t i = prefix; i < afterEnd; ++i) {
      if (next < added->size() && (*added)[next] == i) {
        extend(diff, old, {}, {&after, i});
        ++next;
      } else {
        ++old;
      }
    }
    return diff;
  }
  diff.push_back({prefix, slice(before, prefix, beforeEnd), slice(after, prefix, afterEnd)});
  return diff;
}

void applyForward(CommandList& list, const ListDiff& diff) {
  // The usual step appends at the end, and undoing it takes those lines off again.
  if (diff.size() == 1 && diff[0].removed.empty() && diff[0].at == list.size()) {
    const CommandList& inserted = diff[0].inserted;
    for (std::size_t i = 0; i < inserted.size(); ++i) list.push_back(inserted, i);
    return;
  }
  rebuild(list, diff, true);
}

void applyBackward(CommandList& list, const ListDiff& diff) {
  if (diff.size() == 1 && diff[0].removed.empty() &&
      diff[0].at + diff[0].inserted.size() == list.size()) {
    for (std::size_t i = 0; i < diff[0].inserted.size(); ++i) list.pop_back();
    return;
  }
  rebuild(list, diff, false);
}

void History::reset(const Grid& grid) {
  steps_.clear();
  done_ = 0;
  base_ = grid;
}

void History::record(ListDiff diff, const Grid* grid) {
  // An action that left the list as it was is nothing to undo.
  if (diff.empty()) return;
  steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
  steps_.push_back({std::move(diff), grid ? std::optional<Grid>(*grid) : std::nullopt});
  if (steps_.size() > kMaxSteps) {
    base_ = std::move(steps_.front().gridAfter);
    steps_.pop_front();
  }
  done_ = steps_.size();
}

void History::joinLast(const ListDiff& more, const CommandList& list, const Grid* grid) {
  if (done_ == 0 || done_ != steps_.size()) {
    record(more, grid);
    return;
  }
  CommandList before = list;
  applyBackward(before, more);
  applyBackward(before, steps_.back().diff);
  steps_.back().diff = diffLists(before, list);
  if (steps_.back().diff.empty()) {
    // An item put back where it was picked: undo takes back the step before.
    steps_.pop_back();
    --done_;
    return;
  }
  steps_.back().gridAfter = grid ? std::optional<Grid>(*grid) : std::nullopt;
}

void History::prependDone(ListDiff diff) {
  steps_.push_front({std::move(diff), std::move(base_)});
  base_.reset();
  ++done_;
  if (steps_.size() > kMaxSteps) {
    if (done_ == steps_.size()) --done_;
    steps_.pop_back();
  }
}

History::Moved History::undo(CommandList& list) {
  if (!canUndo()) return {};
  applyBackward(list, steps_[done_ - 1].diff);
  --done_;
  return {true, gridOfState(done_)};
}

History::Moved History::redo(CommandList& list) {
  if (!canRedo()) return {};
  applyForward(list, steps_[done_].diff);
  ++done_;
  return {true, gridOfState(done_)};
}

void History::forgetGrids() {
  base_.reset();
  for (Step& step : steps_) step.gridAfter.reset();
}

void History::keepGrid(const Grid& grid) {
  gridOfState(done_) = grid;
}

std::size_t History::memoryBytes() const {
  std::size_t bytes = sizeof(*this);
  for (const Step& step : steps_) {
    bytes += sizeof(step) + step.diff.capacity() * sizeof(ListEdit);
    for (const ListEdit& edit : step.diff) {
      bytes += edit.removed.memoryBytes() + edit.inserted.memoryBytes();
    }
  }
  return bytes;
}

}  // namespace ombrex
