// Chains of selected lines: the lines a drafter drew as centre lines,
// joined end to end into the paths that walls are drawn along.
//
// End points within JoinTolerance of an earlier node join it; a line whose
// ends join one node, or that repeats the nodes of an earlier line, is
// dropped. Every line has a type (the preset that draws it), and only lines
// of one type continue each other: where a node has two lines of a type
// the chain turns whatever the angle; where it has three or more, lines of
// that type in opposite directions continue each other (one wall drawn as
// two lines) and every other line ends there. A chain that comes back to
// where it began is closed and turned counter-clockwise, so that a positive
// offset lies inside it.
#pragma once

#include <cstddef>
#include <vector>

#include "common/Circles.h"
#include "common/MyFunc.h"

namespace Walls {

// A selected arc as a chain step: counter-clockwise from Start to End
// (degrees) about Centre.
struct ArcElement {
  MyFunc::Point Centre;
  double Radius = 0.0;
  double Start = 0.0;
  double End = 0.0;
};

// A chain's step along an arc, in the chain's direction.
struct ArcStep {
  int Arc = -1;    // index into the arcs given, or -1 for a line
  bool Ccw = true; // runs counter-clockwise round the arc's centre
};

struct Chain {
  // Node positions in drawing order; a closed chain ends on its first point.
  std::vector<MyFunc::Point> Points;
  bool Closed = false;
  // An open chain's end at a node of that one line only: a free wall end.
  bool FreeStart = false;
  bool FreeEnd = false;
  int Type = 0;
  // An open chain's end nodes (numbers shared by every chain of one call)
  // and how many lines of any type meet there.
  int StartNode = -1;
  int EndNode = -1;
  int StartArms = 0;
  int EndArms = 0;
  // One entry per step when some step is an arc; empty for lines only.
  std::vector<ArcStep> Steps;
};

// Segments read where they lie: a list of them, or the segment in each of
// a list of larger records (every stride bytes), so that a caller's records
// need no copy.
class SegmentView {
 public:
  SegmentView(const std::vector<MyFunc::Segment>& segments)
      : first_(segments.data()), stride_(sizeof(MyFunc::Segment)), count_(segments.size()) {}
  // The member segment of each record in records.
  template <typename Record>
  SegmentView(const std::vector<Record>& records, MyFunc::Segment Record::*member)
      : first_(records.empty() ? nullptr : &(records.front().*member)),
        stride_(sizeof(Record)),
        count_(records.size()) {}

  std::size_t size() const { return count_; }
  const MyFunc::Segment& operator[](std::size_t i) const {
    return *reinterpret_cast<const MyFunc::Segment*>(reinterpret_cast<const char*>(first_) +
                                                     i * stride_);
  }

 private:
  const MyFunc::Segment* first_;
  std::size_t stride_;
  std::size_t count_;
};

// The chains of segments, in the order of their first (seed) segments.
// Segments of any coordinates are taken; none is an empty result. types
// gives each segment's type; without it all are of type 0.
std::vector<Chain> ChainSegments(const std::vector<MyFunc::Segment>& segments,
                                 const std::vector<int>& types = {});

// The same with arcs as steps: their end points join nodes after all the
// lines' (start, then end, arc by arc); each end gives an arm along the
// arc's tangent there, and arcs are never dropped as repeats. Seeds are the
// lines, then the arcs. An arc whose ends join one node is no step: when it
// sweeps more than half a turn its index goes to circles (a round wall),
// else it is a speck and left out. A closed chain's orientation counts the
// area between each arc and its chord.
std::vector<Chain> ChainElements(SegmentView segments, const std::vector<int>& types,
                                 const std::vector<ArcElement>& arcs,
                                 const std::vector<int>& arcTypes, std::vector<int>& circles);

} // namespace Walls
