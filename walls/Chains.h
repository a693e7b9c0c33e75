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
#include <cstring>
#include <type_traits>
#include <utility>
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

// Segments read where they lie: a list of them, the segment in each of a
// list of larger records (every stride bytes), or the records of a list
// kept in blocks, so that a caller's records need no copy. A segment is
// read as its four coordinates, one after the other in a record; every
// list is read as blocks of BlockRecords records.
class SegmentView {
 public:
  static constexpr std::size_t BlockRecords = 1000;

  SegmentView(const std::vector<MyFunc::Segment>& segments)
      : SegmentView(reinterpret_cast<const char*>(segments.data()), sizeof(MyFunc::Segment),
                    segments.size()) {}
  // The member segment of each record in records.
  template <typename Record>
  SegmentView(const std::vector<Record>& records, MyFunc::Segment Record::*member)
      : SegmentView(
            records.empty() ? nullptr : reinterpret_cast<const char*>(&(records.front().*member)),
            sizeof(Record), records.size()) {}
  // count records kept in blocks of BlockRecords each (a list grown block
  // by block), every stride bytes in a block; blocks[b] is where the first
  // coordinate of block b's first record lies.
  SegmentView(std::vector<const char*> blocks, std::size_t stride, std::size_t count)
      : stride_(stride), count_(count), blocks_(std::move(blocks)) {}

  std::size_t size() const { return count_; }
  MyFunc::Segment operator[](std::size_t i) const {
    MyFunc::Segment s;
    std::memcpy(&s, Record(i), sizeof s);
    return s;
  }
  // End e of the segments in turn: the start of segment e / 2 where e is
  // even, else its end.
  MyFunc::Point End(std::size_t e) const {
    MyFunc::Point p;
    std::memcpy(&p, Record(e / 2) + e % 2 * sizeof(MyFunc::Point), sizeof p);
    return p;
  }

 private:
  static_assert(sizeof(MyFunc::Segment) == 2 * sizeof(MyFunc::Point) &&
                sizeof(MyFunc::Point) == 2 * sizeof(double) &&
                std::is_trivially_copyable_v<MyFunc::Segment>);
  // count records from first, every stride bytes, as blocks.
  SegmentView(const char* first, std::size_t stride, std::size_t count)
      : stride_(stride), count_(count) {
    blocks_.reserve((count + BlockRecords - 1) / BlockRecords);
    for (std::size_t i = 0; i < count; i += BlockRecords) blocks_.push_back(first + i * stride);
  }
  const char* Record(std::size_t i) const {
    return blocks_[i / BlockRecords] + i % BlockRecords * stride_;
  }

  std::size_t stride_;
  std::size_t count_;
  std::vector<const char*> blocks_;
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
