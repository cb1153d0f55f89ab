#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "base/grid.h"
#include "document/command_list.h"

namespace ombrex {

// One run of lines replaced at its place: `removed` starts at line `at` of the list before the
// edit, `inserted` takes its place.
struct ListEdit {
  std::size_t at = 0;
  CommandList removed;
  CommandList inserted;
};
// Edits in ascending order of `at`, none overlapping another.
using ListDiff = std::vector<ListEdit>;

// The edits that turn `before` into `after`. Lines both lists share at their start and end are
// left out, and a middle of equal length, or one that only lost or only gained lines, is split
// into the lines that really changed, so a step keeps little more than what the action changed.
ListDiff diffLists(const CommandList& before, const CommandList& after);
// Turns the list the diff was made from into the list it was made to, and back.
void applyForward(CommandList& list, const ListDiff& diff);
void applyBackward(CommandList& list, const ListDiff& diff);

// The undo history: one step per user action, each the diff of the command list and the grid as
// the action left it. Unchanged lines are not stored, and the grid lets undo and redo restore the
// drawing without replaying from the start.
class History {
 public:
  static constexpr std::size_t kMaxSteps = 1000;

  // Forgets every step; `grid` is the drawing of the list as it is now.
  void reset(const Grid& grid);
  // One new action; the steps that were undone are dropped, and the oldest step when there are
  // more than kMaxSteps. `grid` is the drawing the action left, or nullptr when the grid is no
  // drawing of the list (undo and redo then replay to reach this state).
  void record(ListDiff diff, const Grid* grid);
  // The last step grows by the change `more` (made after it), so both undo as one action.
  // `list` is the list after both.
  void joinLast(const ListDiff& more, const CommandList& list, const Grid* grid);

  // A step older than every other, in effect now: what undo takes back when the history has
  // nothing older (the last line of an opened circuit).
  void prependDone(ListDiff diff);

  bool canUndo() const { return done_ > 0; }
  bool canRedo() const { return done_ < steps_.size(); }
  // Moves one step back or forward: changes the list and returns the grid of the state reached
  // when one is kept (none after forgetGrids), or nothing when there is no step.
  struct Moved {
    bool moved = false;
    std::optional<Grid> grid;
  };
  Moved undo(CommandList& list);
  Moved redo(CommandList& list);

  // The kept grids no longer match a replay (the symbol or MagLine table changed): undo and redo
  // replay instead until new steps are made.
  void forgetGrids();
  // Keeps the grid of the current state (after a replay reached it).
  void keepGrid(const Grid& grid);

  std::size_t steps() const { return steps_.size(); }
  // Bytes the history holds, roughly: lines, spans and grids.
  std::size_t memoryBytes() const;

 private:
  struct Step {
    ListDiff diff;
    std::optional<Grid> gridAfter;
  };
  std::optional<Grid>& gridOfState(std::size_t state) {
    return state == 0 ? base_ : steps_[state - 1].gridAfter;
  }

  std::deque<Step> steps_;
  std::size_t done_ = 0;  // steps_[0, done_) are in effect
  std::optional<Grid> base_;
};

}  // namespace ombrex
