// The bands of arcs and round walls: which points they hold strictly, which
// they cover, and where lines cross their edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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
