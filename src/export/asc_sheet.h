#pragma once

#include <compare>
#include <cstddef>
#include <map>
#include <string_view>
#include <vector>

// The geometry of an exported schematic: points and wires in LTspice units, and what touches
// what as LTspice joins it.
namespace ombrex::ascsheet {

struct Pt {
  long long x = 0;
  long long y = 0;
  friend bool operator==(const Pt&, const Pt&) = default;
  friend auto operator<=>(const Pt&, const Pt&) = default;
};

struct Segment {
  Pt a;
  Pt b;
  int net = -1;
};

// Whether p lies on the segment from a to b, its ends included.
bool onSegment(Pt p, Pt a, Pt b);

// LTspice's orientation tokens in the order they are tried, and what each does to an offset
// from the symbol's origin: turned clockwise on the screen (y grows downwards), then mirrored.
inline constexpr std::string_view kTokens[] = {"R0", "R90", "R180", "R270",
                                               "M0", "M90", "M180", "M270"};
Pt orient(Pt offset, std::size_t token);

// Everything placed so far, each point and wire with its net. LTspice joins a wire end, a pin or
// a flag with whatever lies at its point or runs through it; two wires that cross in their
// middles stay apart.
class Sheet {
 public:
  void addPoint(Pt p, int net);
  // A wire and its two ends.
  void addSegment(Pt a, Pt b, int net);
  // Whether a point of `net` there would touch another net.
  bool pointClashes(Pt p, int net) const;
  // Whether a straight (horizontal or vertical) wire of `net` would run through a point of
  // another net, its ends included.
  bool wireClashes(Pt a, Pt b, int net) const;

  const std::vector<Segment>& segments() const { return segments_; }

 private:
  std::vector<Segment> segments_;
  std::multimap<long long, std::size_t> byRow_;     // horizontal wires by y
  std::multimap<long long, std::size_t> byColumn_;  // vertical wires by x
  std::vector<std::size_t> slanted_;
  std::multimap<Pt, int> byX_;  // points by x, then y
  std::multimap<Pt, int> byY_;  // points by y, then x (stored as {y, x})
};

}  // namespace ombrex::ascsheet
