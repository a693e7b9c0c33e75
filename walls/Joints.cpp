#include "walls/Joints.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace Walls {

namespace {

using MyFunc::Point;

double Cross(const Point& a, const Point& b) { return a.X * b.Y - a.Y * b.X; }

bool OnLine(const MyFunc::Segment& row, const JointLine& line, Point& at) {
  if (!line.Set) return false;
  if (line.AtP) {
    at = line.P;
    return true;
  }
  return MyFunc::IntersectLines(row, {line.P, line.Q}, at) != MyFunc::LinesParallel;
}

// One chain's end at a joint node: the arm's unit direction away from the
// node and the offsets of its faces to the arm's left; along an arc, its
// faces are the circles of its rows at those offsets.
struct Arm {
  int Chain = 0;
  bool AtStart = false;
  Point Node, U;
  double Low = 0.0;  // right face
  double High = 0.0; // left face
  bool Arc = false;
  Point Centre;
  double Radius = 0.0;
  double Sigma = 1.0; // +1 where the chain runs counter-clockwise round it
};

Arm ArmOf(const Chain& chain, int index, bool atStart, const Extent& extent,
          const std::vector<ArcElement>& arcs) {
  const std::vector<Point>& p = chain.Points;
  const std::size_t n = p.size();
  Arm arm;
  arm.Chain = index;
  arm.AtStart = atStart;
  arm.Node = atStart ? p[0] : p[n - 1];
  const ArcStep step =
      chain.Steps.empty() ? ArcStep{} : (atStart ? chain.Steps.front() : chain.Steps.back());
  if (step.Arc >= 0) {
    const ArcElement& a = arcs[static_cast<std::size_t>(step.Arc)];
    arm.Arc = true;
    arm.Centre = a.Centre;
    arm.Radius = a.Radius;
    arm.Sigma = step.Ccw ? 1.0 : -1.0;
    const Point t = MyFunc::UnitAtDegrees(atStart == step.Ccw ? a.Start : a.End);
    // The chain's direction there, reversed where it arrives.
    const double s = step.Ccw == atStart ? 1.0 : -1.0;
    arm.U = {-t.Y * s, t.X * s};
  } else {
    const Point& next = atStart ? p[1] : p[n - 2];
    const double dx = next.X - arm.Node.X;
    const double dy = next.Y - arm.Node.Y;
    const double length = std::sqrt(dx * dx + dy * dy);
    arm.U = {dx / length, dy / length};
  }
  // Leaving along the chain, its offsets lie to the left as they are;
  // arriving, the arm points against the chain and they change sides.
  arm.Low = atStart ? extent.Min : -extent.Max;
  arm.High = atStart ? extent.Max : -extent.Min;
  return arm;
}

// The crossing of the line through a + s n(u) along u with the line
// through a + t n(v) along v (the directions are not parallel).
Point FaceCrossing(const Point& a, const Point& u, double s, const Point& v, double t) {
  const Point p{a.X - s * u.Y, a.Y + s * u.X};
  const Point q{a.X - t * v.Y, a.Y + t * v.X};
  const double k = Cross({q.X - p.X, q.Y - p.Y}, v) / Cross(u, v);
  return {p.X + k * u.X, p.Y + k * u.Y};
}

// The face of an arm at offset s to its left: a line, or its row's circle.
struct Face {
  bool Circle = false;
  Point A, D; // the line through A along D
  Point Centre;
  double Radius = 0.0;
};

Face FaceOf(const Arm& arm, double s) {
  Face f;
  if (!arm.Arc) {
    f.A = {arm.Node.X - s * arm.U.Y, arm.Node.Y + s * arm.U.X};
    f.D = arm.U;
    return f;
  }
  // Offsets to the arm's left are the chain's own leaving, negated arriving.
  const double d = arm.AtStart ? s : -s;
  f.Circle = true;
  f.Centre = arm.Centre;
  f.Radius = arm.Radius - arm.Sigma * d;
  return f;
}

// The crossing of two faces nearest to near, at least one of them a circle.
bool FaceCrossing(const Face& a, const Face& b, const Point& near, Point& out) {
  Point found[2];
  int count = 0;
  if ((a.Circle && !(a.Radius > MyFunc::TinyPieceTolerance)) ||
      (b.Circle && !(b.Radius > MyFunc::TinyPieceTolerance))) {
    return false;
  }
  if (a.Circle && b.Circle) {
    count = MyFunc::CircleCircleCrossings(a.Centre, a.Radius, b.Centre, b.Radius, found);
  } else {
    const Face& line = a.Circle ? b : a;
    const Face& circle = a.Circle ? a : b;
    count = MyFunc::LineCircleCrossings(line.A, line.D, circle.Centre, circle.Radius, found);
  }
  return MyFunc::NearestPoint(found, count, near, out);
}

void Join(const Arm& a, const Arm& b, const std::vector<Extent>& extents,
          std::vector<JointEnds>& ends) {
  const Extent& ea = extents[static_cast<std::size_t>(a.Chain)];
  const Extent& eb = extents[static_cast<std::size_t>(b.Chain)];
  if (!ea.Rows || !eb.Rows) return;
  if (std::fabs(Cross(a.U, b.U)) <= MyFunc::ParallelArmTolerance) return;
  const double limit = LimitFactor * std::max({std::fabs(ea.Min), std::fabs(ea.Max),
                                               std::fabs(eb.Min), std::fabs(eb.Max)});
  JointLine line;
  line.Set = true;
  if (!a.Arc && !b.Arc) {
    line.P = FaceCrossing(a.Node, a.U, a.High, b.U, b.Low);
    line.Q = FaceCrossing(a.Node, b.U, b.High, a.U, a.Low);
  } else if (!FaceCrossing(FaceOf(a, a.High), FaceOf(b, b.Low), a.Node, line.P) ||
             !FaceCrossing(FaceOf(b, b.High), FaceOf(a, a.Low), a.Node, line.Q)) {
    return;
  }
  const auto far = [&](const Point& x) {
    return !(MyFunc::PointDistance(x.X, x.Y, a.Node.X, a.Node.Y) <= limit);
  };
  if (far(line.P) || far(line.Q)) return;
  line.AtP = MyFunc::PointDistance(line.P.X, line.P.Y, line.Q.X, line.Q.Y) <= MyFunc::JoinTolerance;
  const auto set = [&](const Arm& arm, bool otherBand) {
    JointEnds& e = ends[static_cast<std::size_t>(arm.Chain)];
    JointLine& end = arm.AtStart ? e.Start : e.End;
    end = line;
    end.OtherBand = otherBand;
  };
  // A wall without a band ends on the common line by itself.
  if (line.AtP || ea.Band) set(a, eb.Band);
  if (line.AtP || eb.Band) set(b, ea.Band);
}

} // namespace

bool JointEnds::ArcPoint(bool atStart, const Point& centre, double radius, const Point& own,
                         Point& at) const {
  const JointLine& line = atStart ? Start : End;
  if (!line.Set) return false;
  if (line.AtP) {
    at = line.P;
    return true;
  }
  Point found[2];
  const int count = MyFunc::LineCircleCrossings(line.P, {line.Q.X - line.P.X, line.Q.Y - line.P.Y},
                                                centre, radius, found);
  return MyFunc::NearestPoint(found, count, own, at);
}

bool JointEnds::StartPoint(double /*d*/, const MyFunc::Segment& first, Point& at) const {
  return OnLine(first, Start, at);
}

bool JointEnds::EndPoint(double /*d*/, const MyFunc::Segment& last, Point& at) const {
  return OnLine(last, End, at);
}

std::vector<JointEnds> FindJoints(const std::vector<Chain>& chains,
                                  const std::vector<Extent>& extents,
                                  const std::vector<ArcElement>& arcs) {
  std::vector<JointEnds> ends(chains.size());
  // (node, chain, at start) of every open end at a node of two lines;
  // sorted, the two ends at one node are neighbours.
  std::vector<std::tuple<int, int, bool>> atTwo;
  for (std::size_t c = 0; c < chains.size(); ++c) {
    const Chain& chain = chains[c];
    if (chain.Closed || chain.Points.size() < 2) continue;
    if (chain.StartArms == 2) atTwo.emplace_back(chain.StartNode, static_cast<int>(c), true);
    if (chain.EndArms == 2) atTwo.emplace_back(chain.EndNode, static_cast<int>(c), false);
  }
  std::sort(atTwo.begin(), atTwo.end());
  for (std::size_t i = 0; i + 1 < atTwo.size(); ++i) {
    const auto& [node, c1, start1] = atTwo[i];
    const auto& [next, c2, start2] = atTwo[i + 1];
    if (node != next || c1 == c2) continue;
    const auto i1 = static_cast<std::size_t>(c1);
    const auto i2 = static_cast<std::size_t>(c2);
    ++i;
    Join(ArmOf(chains[i1], c1, start1, extents[i1], arcs),
         ArmOf(chains[i2], c2, start2, extents[i2], arcs), extents, ends);
  }
  return ends;
}

} // namespace Walls
