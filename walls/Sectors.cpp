#include "walls/Sectors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "common/Circles.h"

namespace Walls {

namespace {

using MyFunc::Point;

constexpr double Clip = MyFunc::ClipTolerance;

double Dot(const Point& a, const Point& b) { return a.X * b.X + a.Y * b.Y; }

double SegmentDistance(const Point& p, const Point& a, const Point& b) {
  const Point ab{b.X - a.X, b.Y - a.Y};
  const double length2 = Dot(ab, ab);
  double t = length2 > 0.0 ? Dot({p.X - a.X, p.Y - a.Y}, ab) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return MyFunc::PointDistance(p.X, p.Y, a.X + t * ab.X, a.Y + t * ab.Y);
}

double AngleOf(const Point& p, const Point& c) {
  return MyFunc::DirectionDegrees(p.X - c.X, p.Y - c.Y);
}

// True when the segment a-b cannot meet the circle: their boxes lie apart
// by more than any crossing's rounding (a cheap test before the exact one).
bool Apart(const Point& a, const Point& b, const Point& c, double rho) {
  const double reach =
      rho + MyFunc::ClipTolerance + 1e-12 * (std::fabs(c.X) + std::fabs(c.Y) + rho);
  return std::min(a.X, b.X) > c.X + reach || std::max(a.X, b.X) < c.X - reach ||
         std::min(a.Y, b.Y) > c.Y + reach || std::max(a.Y, b.Y) < c.Y - reach;
}

// A radial edge: from the inner to the outer circle at an angle.
struct Radial {
  Point A, B;
};

// The radial edge along unit direction u.
Radial RadialAlong(const BandSector& s, const Point& u) {
  return {{s.Centre.X + s.Inner * u.X, s.Centre.Y + s.Inner * u.Y},
          {s.Centre.X + s.Outer * u.X, s.Centre.Y + s.Outer * u.Y}};
}

Radial RadialAt(const BandSector& s, double angle) {
  return RadialAlong(s, MyFunc::UnitAtDegrees(angle));
}

double Cross(const Point& a, const Point& b) { return a.X * b.Y - a.Y * b.X; }

// Whether p's direction from the centre lies in the sweep, settled without
// an angle where the direction is clearly off both radial directions and
// their opposites (by a billionth of a radian, far beyond the rounding of
// any angle): a wedge of at most half a turn is the meet of two half
// planes, a larger one all but the wedge it leaves. Only the rest, along
// those lines, gets its angle.
bool InSweep(const Point& p, const BandSector& s) {
  if (s.Ring) return true;
  if (s.EdgesSet && std::isfinite(s.Start) && std::isfinite(s.Sweep) && s.Sweep >= 0.0) {
    const Point v{p.X - s.Centre.X, p.Y - s.Centre.Y};
    const double margin = 1e-9 * (std::fabs(v.X) + std::fabs(v.Y));
    const Point& first = s.Directions[0];
    const Point& last = s.Directions[1];
    if (s.Sweep <= 180.0) {
      const double afterFirst = Cross(first, v);
      const double beforeLast = Cross(v, last);
      if (afterFirst > margin && beforeLast > margin) return true;
      if (afterFirst < -margin || beforeLast < -margin) return false;
    } else {
      const double afterLast = Cross(last, v);
      const double beforeFirst = Cross(v, first);
      if (afterLast > margin && beforeFirst > margin) return false;
      if (afterLast < -margin || beforeFirst < -margin) return true;
    }
  }
  return MyFunc::AngleInSweep(AngleOf(p, s.Centre), s.Start, s.Sweep);
}

template <typename Visit>
void ForEachRadial(const BandSector& s, Visit visit) {
  if (s.Ring) return;
  if (s.EdgesSet) {
    visit(Radial{s.Edges[0], s.Edges[1]}, s.OuterStart);
    visit(Radial{s.Edges[2], s.Edges[3]}, s.OuterEnd);
    return;
  }
  visit(RadialAt(s, s.Start), s.OuterStart);
  visit(RadialAt(s, s.Start + s.Sweep), s.OuterEnd);
}

} // namespace

bool StrictlyInside(const Point& p, const BandSector& s) {
  const double rho = MyFunc::PointDistance(p.X, p.Y, s.Centre.X, s.Centre.Y);
  if (!(rho < s.Outer - Clip)) return false;
  if (s.Inner > 0.0 && !(rho > s.Inner + Clip)) return false;
  if (s.Ring) return true;
  bool inside = InSweep(p, s);
  bool onOuter = false;
  ForEachRadial(s, [&](const Radial& edge, bool outer) {
    if (!(SegmentDistance(p, edge.A, edge.B) <= Clip)) return;
    if (outer) {
      onOuter = true;
    } else {
      inside = true;
    }
  });
  return inside && !onOuter;
}

bool Covered(const Point& p, const BandSector& s) {
  const double rho = MyFunc::PointDistance(p.X, p.Y, s.Centre.X, s.Centre.Y);
  if (rho >= s.Inner - Clip && rho <= s.Outer + Clip && InSweep(p, s)) return true;
  bool near = false;
  ForEachRadial(s, [&](const Radial& edge, bool) {
    near = near || SegmentDistance(p, edge.A, edge.B) <= Clip;
  });
  return near;
}

void LineCuts(const Point& from, const Point& r, const BandSector& s, std::vector<double>& cuts) {
  const double length2 = Dot(r, r);
  if (!(length2 > 0.0)) return;
  const Point to{from.X + r.X, from.Y + r.Y};
  for (const double rho : {s.Inner, s.Outer}) {
    if (!(rho > 0.0) || Apart(from, to, s.Centre, rho)) continue;
    Point found[2];
    const int count = MyFunc::LineCircleCrossings(from, r, s.Centre, rho, found);
    for (int i = 0; i < count; ++i) {
      const double t = Dot({found[i].X - from.X, found[i].Y - from.Y}, r) / length2;
      if (t > 0.0 && t < 1.0 && InSweep(found[i], s)) cuts.push_back(t);
    }
  }
  ForEachRadial(s, [&](const Radial& edge, bool) {
    const Point e{edge.B.X - edge.A.X, edge.B.Y - edge.A.Y};
    const double denominator = r.X * e.Y - r.Y * e.X;
    if (denominator == 0.0) return;
    const Point w{edge.A.X - from.X, edge.A.Y - from.Y};
    const double u = (w.X * r.Y - w.Y * r.X) / denominator;
    if (!(u >= 0.0 && u <= 1.0)) return;
    const double t = (w.X * e.Y - w.Y * e.X) / denominator;
    if (t > 0.0 && t < 1.0) cuts.push_back(t);
  });
}

void CirclePoints(const Point& c, double rho, const BandSector& s, std::vector<Point>& points) {
  for (const double radius : {s.Inner, s.Outer}) {
    if (!(radius > 0.0)) continue;
    Point found[2];
    const int count = MyFunc::CircleCircleCrossings(c, rho, s.Centre, radius, found);
    for (int i = 0; i < count; ++i) {
      if (InSweep(found[i], s)) points.push_back(found[i]);
    }
  }
  ForEachRadial(s, [&](const Radial& edge, bool) {
    const Point e{edge.B.X - edge.A.X, edge.B.Y - edge.A.Y};
    const double length2 = Dot(e, e);
    if (!(length2 > 0.0)) return;
    Point found[2];
    const int count = MyFunc::LineCircleCrossings(edge.A, e, c, rho, found);
    for (int i = 0; i < count; ++i) {
      const double u = Dot({found[i].X - edge.A.X, found[i].Y - edge.A.Y}, e) / length2;
      if (u >= 0.0 && u <= 1.0) points.push_back(found[i]);
    }
  });
}

void CirclePoints(const Point& c, double rho, const BandQuad& q, std::vector<Point>& points) {
  const Point corners[4] = {q.A, q.B, q.C, q.D};
  // A corner well inside the circle (by far more than any crossing's
  // rounding): an edge between two such lies inside it and crosses nothing.
  const double within = rho - Clip - 1e-9 * (1.0 + std::fabs(c.X) + std::fabs(c.Y) + rho);
  bool inside[4] = {};
  for (int i = 0; i < 4; ++i) {
    const double dx = corners[i].X - c.X;
    const double dy = corners[i].Y - c.Y;
    inside[i] = within > 0.0 && dx * dx + dy * dy < within * within;
  }
  for (int i = 0; i < 4; ++i) {
    const Point& a = corners[i];
    const Point& b = corners[(i + 1) % 4];
    if ((inside[i] && inside[(i + 1) % 4]) || Apart(a, b, c, rho)) continue;
    const Point e{b.X - a.X, b.Y - a.Y};
    const double length2 = Dot(e, e);
    if (!(length2 > 0.0)) continue;
    Point found[2];
    const int count = MyFunc::LineCircleCrossings(a, e, c, rho, found);
    for (int k = 0; k < count; ++k) {
      const double u = Dot({found[k].X - a.X, found[k].Y - a.Y}, e) / length2;
      if (u >= 0.0 && u <= 1.0) points.push_back(found[k]);
    }
  }
}

bool PrepareSector(BandSector& s, Box& box) {
  const double reach = s.Outer + Clip;
  if (!(std::isfinite(s.Centre.X) && std::isfinite(s.Centre.Y) && std::isfinite(reach))) {
    return false;
  }
  box = {s.Centre.X - reach, s.Centre.Y - reach, s.Centre.X + reach, s.Centre.Y + reach};
  if (!s.Ring) {
    s.Directions[0] = MyFunc::UnitAtDegrees(s.Start);
    s.Directions[1] = MyFunc::UnitAtDegrees(s.Start + s.Sweep);
    const Radial start = RadialAlong(s, s.Directions[0]);
    const Radial end = RadialAlong(s, s.Directions[1]);
    s.Edges[0] = start.A;
    s.Edges[1] = start.B;
    s.Edges[2] = end.A;
    s.Edges[3] = end.B;
    s.EdgesSet = true;
    // A part of a ring is boxed by its radial edges' ends and the outer
    // circle's extremes within its sweep (and the centre when it holds
    // it), so that a door swing's quarter finds the walls about it only.
    // The box is grown by the clip distance and far more than the rounding
    // of any point of the sector: every test on it stays inside.
    if (std::isfinite(s.Start) && std::isfinite(s.Sweep) && s.Sweep >= 0.0 &&
        std::isfinite(s.Inner)) {
      Box tight{s.Centre.X, s.Centre.Y, s.Centre.X, s.Centre.Y};
      const auto take = [&](const Point& p) {
        tight = {std::min(tight.MinX, p.X), std::min(tight.MinY, p.Y), std::max(tight.MaxX, p.X),
                 std::max(tight.MaxY, p.Y)};
      };
      if (s.Inner > 0.0) tight = {start.A.X, start.A.Y, start.A.X, start.A.Y};
      for (const Point& p : s.Edges) take(p);
      const double extremes[4][3] = {{0.0, s.Outer, 0.0},
                                     {90.0, 0.0, s.Outer},
                                     {180.0, -s.Outer, 0.0},
                                     {270.0, 0.0, -s.Outer}};
      for (const auto& [angle, dx, dy] : extremes) {
        if (MyFunc::AngleInSweep(angle, s.Start, s.Sweep)) {
          take({s.Centre.X + dx, s.Centre.Y + dy});
        }
      }
      const double grow =
          Clip + 1e-9 * (1.0 + std::fabs(s.Centre.X) + std::fabs(s.Centre.Y) + s.Outer);
      box = {std::max(box.MinX, tight.MinX - grow), std::max(box.MinY, tight.MinY - grow),
             std::min(box.MaxX, tight.MaxX + grow), std::min(box.MaxY, tight.MaxY + grow)};
    }
  }
  return true;
}

} // namespace Walls
