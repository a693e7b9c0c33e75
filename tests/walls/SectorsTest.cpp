// The bands of arcs and round walls, and of straight walls' segments: which
// points they hold strictly, which they cover, and where lines cross their
// edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "walls/Junctions.h"
#include "walls/Sectors.h"

namespace {

using MyFunc::Point;

// A quarter ring 90..110 about the origin from 0 to 90 degrees; its start
// edge an outer face, its end edge shared with the next part of the wall.
Walls::BandSector Quarter() {
  Walls::BandSector s;
  s.Inner = 90;
  s.Outer = 110;
  s.Start = 0;
  s.Sweep = 90;
  s.OuterStart = true;
  return s;
}

Walls::BandSector Disc() {
  Walls::BandSector s;
  s.Outer = 50;
  s.Ring = true;
  return s;
}

TEST(SectorBands, InsideAndCovered) {
  const struct {
    const char* Name;
    Walls::BandSector Sector;
    Point P;
    bool Inside, Covered;
  } cases[] = {
      {"in the ring and the sweep", Quarter(), {0, 100}, true, true},
      {"on the outer circle", Quarter(), {0, 110}, false, true},
      {"within the clip distance of the inner circle", Quarter(), {0, 90.0000005}, false, true},
      {"outside the sweep", Quarter(), {0, -100}, false, false},
      {"on the outer-face radial edge", Quarter(), {100, 0}, false, true},
      {"just across the shared radial edge", Quarter(), {-0.0000005, 100}, true, true},
      {"beyond the ring", Quarter(), {0, 120}, false, false},
      {"a full disc holds its centre", Disc(), {0, 0}, true, true},
      {"a ring has no radial edges", Disc(), {-30, -0.0000001}, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Walls::StrictlyInside(c.P, c.Sector), c.Inside) << c.Name;
    EXPECT_EQ(Walls::Covered(c.P, c.Sector), c.Covered) << c.Name;
  }
}

// A line is cut at both circles where they lie in the sweep, and at the
// radial edges; not where a circle crosses outside the sweep.
TEST(SectorBands, LinesAreCutAtTheEdges) {
  const Walls::BandSector s = Quarter();
  const struct {
    const char* Name;
    Point From, To;
    std::vector<double> Cuts;
  } cases[] = {
      {"across the ring along a radius", {0, 80}, {0, 120}, {0.25, 0.75}},
      {"across a radial edge", {-10, 100}, {10, 100}, {0.5}},
      {"a chord through both circles and both radial edges",
       {-10, 100},
       {110, -10},
       {0.0833333, 0.0909513, 0.8298034, 0.9090909}},
      {"through the ring outside the sweep", {-120, -100}, {120, -100}, {}},
      {"far away", {500, 500}, {600, 500}, {}},
  };
  for (const auto& c : cases) {
    std::vector<double> cuts;
    Walls::LineCuts(c.From, {c.To.X - c.From.X, c.To.Y - c.From.Y}, s, cuts);
    std::sort(cuts.begin(), cuts.end());
    ASSERT_EQ(cuts.size(), c.Cuts.size()) << c.Name;
    for (std::size_t i = 0; i < cuts.size(); ++i) EXPECT_NEAR(cuts[i], c.Cuts[i], 1e-6) << c.Name;
  }
}

} // namespace

// A sector the index has prepared settles most points' side of its sweep
// without their angles: it must answer exactly as one that works out every
// angle, for sweeps of nothing, of half a turn and a hair either side, of
// more than half a turn and of all but a hair, and for points on, just off
// and opposite the radial directions as well as anywhere else.
TEST(SectorBands, PreparedSweepsAnswerAsAngles) {
  const double eps = 1e-9;
  const double sweeps[] = {0.0, eps, 45.0, 180.0 - eps, 180.0, 180.0 + eps, 270.0, 360.0 - eps};
  for (const double start : {0.0, 30.0, 123.456, 350.0}) {
    for (const double sweep : sweeps) {
      Walls::BandSector exact;
      exact.Centre = {1000.0, -2000.0};
      exact.Inner = 90;
      exact.Outer = 110;
      exact.Start = start;
      exact.Sweep = sweep;
      Walls::BandSector prepared = exact;
      Walls::Box box;
      ASSERT_TRUE(Walls::PrepareSector(prepared, box));
      std::vector<double> angles;
      for (double a = 0.0; a < 360.0; a += 7.5) angles.push_back(start + a);
      for (const double edge : {start, start + sweep, start + 180.0, start + sweep + 180.0}) {
        for (const double off : {-1e-6, -1e-12, 0.0, 1e-12, 1e-6}) angles.push_back(edge + off);
      }
      for (const double angle : angles) {
        const Point p = MyFunc::PointOnCircle(exact.Centre, 100.0, angle);
        EXPECT_EQ(Walls::StrictlyInside(p, prepared), Walls::StrictlyInside(p, exact))
            << "start " << start << " sweep " << sweep << " angle " << angle;
        EXPECT_EQ(Walls::Covered(p, prepared), Walls::Covered(p, exact))
            << "start " << start << " sweep " << sweep << " angle " << angle;
      }
    }
  }
}

// A part of a ring is boxed tightly (a door swing's quarter finds only the
// walls about it), yet every point of it lies in its box.
TEST(SectorBands, BoxesHoldTheirSectorsTightly) {
  const struct {
    double Start, Sweep, Inner;
    Point Outside; // a point of the whole circle's box outside the sweep's
  } cases[] = {
      {0.0, 90.0, 740.0, {-500, -500}},   {80.0, 20.0, 740.0, {0, -860}},
      {350.0, 200.0, 0.0, {-500, -500}},  {135.0, 270.0, 100.0, {0, 860}},
      {0.0, 360.0 - 1e-9, 740.0, {0, 0}},
  };
  for (const auto& c : cases) {
    Walls::BandSector s;
    s.Inner = c.Inner;
    s.Outer = 860;
    s.Start = c.Start;
    s.Sweep = c.Sweep;
    Walls::Box box;
    ASSERT_TRUE(Walls::PrepareSector(s, box));
    const auto inBox = [&](const Point& p) {
      return p.X >= box.MinX && p.X <= box.MaxX && p.Y >= box.MinY && p.Y <= box.MaxY;
    };
    for (int a = 0; a <= 100; ++a) {
      for (const double rho : {c.Inner, (c.Inner + 860.0) / 2, 860.0}) {
        const Point p = MyFunc::PointOnCircle(s.Centre, rho, c.Start + c.Sweep * a / 100);
        EXPECT_TRUE(inBox(p)) << c.Start << " " << c.Sweep << " " << a << " " << rho;
      }
    }
    if (c.Sweep < 360.0 - 1e-6) {
      EXPECT_FALSE(inBox(c.Outside)) << c.Start << " " << c.Sweep;
    } else {
      EXPECT_TRUE(inBox(c.Outside)) << "a whole turn keeps the whole box";
    }
  }
}

// A band quad holds a point strictly when it lies inside and off its faces
// (the inner and outer rows always, an end face only at the chain's own
// end); a shared end face holds what lies within the clip distance beyond
// it. The same answers far from the origin, where a point's box test must
// leave room for the rounding of the distance.
TEST(QuadBands, StrictlyInside) {
  const struct {
    const char* Name;
    Point P;
    bool Inside;
  } cases[] = {
      {"the middle", {50, 60}, true},
      {"on the inner row", {50, 0}, false},
      {"within the clip distance of the outer row", {50, 120 - 5e-7}, false},
      {"just past the clip distance", {50, 120 - 2e-6}, true},
      {"on the chain's own end face", {0, 60}, false},
      {"just beyond the shared end face", {100 + 5e-7, 60}, true},
      {"beyond the shared end face by more", {100 + 2e-6, 60}, false},
      {"outside", {50, 200}, false},
  };
  for (const double offset : {0.0, 1e9}) {
    Walls::BandQuad q;
    q.A = {offset, offset};
    q.B = {offset + 100, offset};
    q.C = {offset + 100, offset + 120};
    q.D = {offset, offset + 120};
    q.OuterDA = true;
    for (const auto& c : cases) {
      const Point p{offset + c.P.X, offset + c.P.Y};
      EXPECT_EQ(Walls::StrictlyInside(p, q), c.Inside) << c.Name << " at " << offset;
    }
  }
}
