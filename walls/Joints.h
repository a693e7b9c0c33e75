// Joints: where a wall meets a wall of another kind at a node of just those
// two lines, both end on one common line through the crossings of their
// faces (P, where the first wall's left face meets the second's right face,
// and Q, the other way round), so that their outlines meet as one.
//
// The joint is a butt joint (each wall ends square, as drawn alone) when the
// two run on in one straight line, when a face crossing lies farther than
// LimitFactor times the widest offset from the node (a very acute angle),
// or when one wall has no enabled row. A wall without a band (one offset
// only) keeps its own ends, which lie on the common line already, and the
// other wall ends on it.
#pragma once

#include <vector>

#include "common/Circles.h"
#include "common/MyFunc.h"
#include "multiline/MultiLine.h"
#include "walls/Chains.h"

namespace Walls {

// How far from the node a face crossing may lie, in widest offsets.
inline constexpr double LimitFactor = 4.0;

// The offsets a chain's preset spans: Rows false for a preset with no
// enabled row; Band when the rows span more than TinyPieceTolerance.
struct Extent {
  bool Rows = false;
  bool Band = false;
  double Min = 0.0;
  double Max = 0.0;
};

// Where a chain's rows end at a joint: on the line through P and Q, or at
// P itself when the two lie within JoinTolerance of each other.
struct JointLine {
  bool Set = false;
  bool AtP = false;
  MyFunc::Point P, Q;
  // The other wall has a band, which ends on the line too: this end needs
  // no end edge.
  bool OtherBand = false;
};

class JointEnds final : public MultiLine::IEndPoints {
 public:
  JointLine Start;
  JointLine End;
  bool StartPoint(double d, const MyFunc::Segment& first, MyFunc::Point& at) const override;
  bool EndPoint(double d, const MyFunc::Segment& last, MyFunc::Point& at) const override;
  // Where a row along an arc at the chain's start or end ends on the joint
  // line: the crossing of its circle with the line nearest to its own end;
  // false where there is no joint or they do not cross.
  bool ArcPoint(bool atStart, const MyFunc::Point& centre, double radius, const MyFunc::Point& own,
                MyFunc::Point& at) const;
};

// The joint ends of every chain, by the chains' ends at nodes of exactly two
// lines (which are then of two types: lines of one type continue).
std::vector<JointEnds> FindJoints(const std::vector<Chain>& chains,
                                  const std::vector<Extent>& extents,
                                  const std::vector<ArcElement>& arcs = {});

} // namespace Walls
