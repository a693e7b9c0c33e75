// Plane and circle geometry: angles, crossings, chamfer points, arcs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <tuple>

#include "common/Circles.h"
#include "common/MyFunc.h"

using namespace MyFunc;

namespace {

constexpr double Pi = std::numbers::pi;

// Results stay in [0, 2π). The cases show that components as small as 5e-11 count as zero and give
// 0, while a dy of -2e-10 still gives 3π/2. A negative zero dy with dx = -1 gives π rather than a
// value wrapped up from -π.
TEST(VectorAngle, CounterClockwiseFromPlusXInZeroToTwoPi) {
  const struct {
    double Dx, Dy, Expected;
  } cases[] = {
      {1, 0, 0},
      {0, 1, Pi / 2},
      {-1, 0, Pi},
      {0, -1, 3 * Pi / 2},
      {1, -1, 7 * Pi / 4},
      {5e-11, -5e-11, 0},
      {0, -2e-10, 3 * Pi / 2},
      {-1, -0.0, Pi},
  };
  for (const auto& c : cases) {
    const double a = VectorAngle(c.Dx, c.Dy);
    EXPECT_NEAR(a, c.Expected, 1e-15) << "(" << c.Dx << ", " << c.Dy << ")";
    EXPECT_GE(a, 0.0);
    EXPECT_LT(a, 2 * Pi);
  }
}

// The tolerance is inclusive: a difference of 1e-8 in both coordinates still counts as the same
// point, but 2e-8 in one coordinate does not.
TEST(SamePointAndDistance, UseInclusiveTolerance) {
  EXPECT_TRUE(SamePoint(0, 0, 0.5e-8, -0.5e-8));
  EXPECT_TRUE(SamePoint(0, 0, 1e-8, 1e-8));
  EXPECT_FALSE(SamePoint(0, 0, 2e-8, 0));
  EXPECT_EQ(PointDistance(0, 0, 3, 4), 5.0);
}

// Result is the expected return code of IntersectLines; Crossing is the point it should write,
// even when the crossing lies off a segment.
struct CrossCase {
  const char* Name;
  Segment A, B;
  int Result;
  Point Crossing;
};

// In the window cases, A rises from x=0 to x=1e-8 or 1.4e-8 and is treated as vertical at its
// start, so the crossing is reported at x=0. At 1.6e-8 the true crossing x=8e-9 is computed
// instead.
TEST(IntersectLines, ReportsWhereTheCrossingLies) {
  const CrossCase cases[] = {
      {"diagonals", {{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}, CrossingOnBoth, {5, 5}},
      {"B vertical", {{0, 0}, {10, 0}}, {{5, -5}, {5, 5}}, CrossingOnBoth, {5, 0}},
      {"beyond A", {{0, 0}, {10, 0}}, {{20, -5}, {20, 5}}, CrossingOffSegment, {20, 0}},
      {"A vertical", {{5, -5}, {5, 5}}, {{0, 0}, {10, 0}}, CrossingOnBoth, {5, 0}},
      {"one-sided window", {{0, 0}, {1e-8, 10}}, {{-5, 5}, {5, 5}}, CrossingOnBoth, {0, 5}},
      {"the window's far side", {{0, 0}, {1.4e-8, 10}}, {{-5, 5}, {5, 5}}, CrossingOnBoth, {0, 5}},
      {"beyond the window: steep",
       {{0, 0}, {1.6e-8, 10}},
       {{-5, 5}, {5, 5}},
       CrossingOnBoth,
       {8e-9, 5}},
  };
  // p starts at -99 so each case shows that the point was written.
  for (const auto& c : cases) {
    Point p{-99, -99};
    EXPECT_EQ(IntersectLines(c.A, c.B, p), c.Result) << c.Name;
    EXPECT_NEAR(p.X, c.Crossing.X, 1e-12) << c.Name;
    EXPECT_NEAR(p.Y, c.Crossing.Y, 1e-12) << c.Name;
  }
}

// Parallel and collinear pairs return LinesParallel and must not touch the output point, so
// callers can keep their own default.
TEST(IntersectLines, ParallelLinesLeaveTheOutputAlone) {
  const Segment pairs[][2] = {
      {{{0, 0}, {10, 10}}, {{0, 1}, {10, 11}}},
      {{{0, 0}, {0, 10}}, {{5, 0}, {5, 10}}},
      {{{0, 0}, {10, 0}}, {{20, 0}, {30, 0}}}, // collinear
  };
  for (const auto& pr : pairs) {
    Point p{-99, -99};
    EXPECT_EQ(IntersectLines(pr[0], pr[1], p), LinesParallel);
    EXPECT_EQ(p.X, -99);
    EXPECT_EQ(p.Y, -99);
  }
}

TEST(IntersectLines, PositiveTinyDifferenceIsNotVertical) {
  // x difference +1e-8 lies outside the window: A is a very steep line.
  Point p{-99, -99};
  const int r = IntersectLines({{1e-8, 0}, {0, 10}}, {{-5, 5}, {5, 5}}, p);
  EXPECT_NE(r, LinesParallel);
  // 0.5e-8 is the steep line's true x at y=5, halfway from x=1e-8 at y=0 to x=0 at y=10.
  EXPECT_NEAR(p.X, 0.5e-8, 1e-12);
}

TEST(UnitDirection, UnitLengthAtEveryMagnitude) {
  // The squares of the extremes leave the double range unless scaled.
  const struct {
    double Dx, Dy, X, Y;
  } cases[] = {
      {3, 4, 0.6, 0.8},
      {-1e300, 1e300, -std::numbers::sqrt2 / 2, std::numbers::sqrt2 / 2},
      {3e-9, -4e-9, 0.6, -0.8},
      {1e-300, 0, 1, 0}, // a null vector: the direction angle 0
  };
  // The expected values are the input over its length: (3, 4) has length 5, giving (0.6, 0.8). The
  // 3e-9 case is the same ratio, so small vectors above the null limit are still normalised.
  for (const auto& c : cases) {
    const Point u = UnitDirection(c.Dx, c.Dy);
    EXPECT_NEAR(u.X, c.X, 1e-15) << c.Dx << " " << c.Dy;
    EXPECT_NEAR(u.Y, c.Y, 1e-15) << c.Dx << " " << c.Dy;
  }
}

// The corner is (90, 10), where A ends and B starts. Backward and forward are measured along each
// segment's own direction, so A gives x = 87 and 93 and B gives y = 7 and 13. A's forward point
// lies beyond A's end.
TEST(ChamferPoints, PointsAtDistanceCFromTheCorner) {
  ChamferCut cut;
  ASSERT_TRUE(ChamferPoints(3, {{0, 10}, {90, 10}}, {{90, 10}, {90, 100}}, cut));
  const Point expected[] = {{87, 10}, {93, 10}, {90, 7}, {90, 13}};
  const Point actual[] = {cut.BackwardA, cut.ForwardA, cut.BackwardB, cut.ForwardB};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(actual[i].X, expected[i].X, 1e-12) << "point " << i;
    EXPECT_NEAR(actual[i].Y, expected[i].Y, 1e-12) << "point " << i;
  }
}

// Neither segment reaches the lines' meeting point (10, 0), yet the cut is taken there: BackwardA
// is (9, 0) and ForwardB is (10, 1).
TEST(ChamferPoints, CornerOffTheSegmentsIsStillUsed) {
  ChamferCut cut;
  ASSERT_TRUE(ChamferPoints(1, {{0, 0}, {5, 0}}, {{10, 5}, {10, 10}}, cut));
  EXPECT_NEAR(cut.BackwardA.X, 9, 1e-12);
  EXPECT_NEAR(cut.ForwardB.Y, 1, 1e-12);
}

// A length of 0.5e-8 counts as none. Every output starts at 1, so the zero checks show that a
// failure clears the cut rather than leaving stale points.
TEST(ChamferPoints, DegenerateInputFailsWithZeroOutputs) {
  const Segment cases[][2] = {
      {{{0, 0}, {0.5e-8, 0}}, {{0, 0}, {0, 10}}}, // A has no length
      {{{0, 0}, {10, 0}}, {{3, 3}, {3, 3}}},      // B has no length
      {{{0, 0}, {10, 0}}, {{10, 0}, {20, 0}}},    // parallel: a point mid-run
  };
  for (const auto& c : cases) {
    ChamferCut cut{{1, 1}, {1, 1}, {1, 1}, {1, 1}};
    EXPECT_FALSE(ChamferPoints(3, c[0], c[1], cut));
    EXPECT_EQ(cut.BackwardA.X, 0);
    EXPECT_EQ(cut.ForwardB.Y, 0);
  }
}

// Mode 0 drops digits toward zero (1.25 → 1.2, -2.7 → -2). Mode 2 rounds a half on the magnitude
// away from zero (±1.25 → ±1.3). 2.5 gives 3 with 14 digits in mode 2 and 2 with -1 digits in mode
// 0.
TEST(RoundDigits, RoundsTheMagnitude) {
  const struct {
    double Value;
    int Digits, Mode;
    double Expected;
  } cases[] = {
      {1.25, 1, 0, 1.2}, {1.25, 1, 2, 1.3}, {-1.25, 1, 2, -1.3}, {1.125, 2, 1, 1.13},
      {2.0625, 0, 1, 2}, {2.0625, 0, 2, 2}, {2.5, 14, 2, 3},     {2.5, -1, 0, 2},
      {0.0, 3, 2, 0},    {-2.7, 0, 0, -2},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(RoundDigits(c.Value, c.Digits, c.Mode), c.Expected)
        << c.Value << " digits " << c.Digits << " mode " << c.Mode;
  }
}

} // namespace

namespace {

// The results are compared with EXPECT_EQ, not a tolerance, so the axes and diagonals must come
// out as exact whole degrees. A zero vector of either sign gives 0.
TEST(DirectionDegrees, ExactOnTheAxesAndDiagonalsAndInRange) {
  const struct {
    double Dx, Dy, Expected;
  } cases[] = {
      {1, 0, 0},     {0, 1, 90},   {-1, 0, 180}, {0, -1, 270}, {3, 3, 45},      {-3, 3, 135},
      {-3, -3, 225}, {3, -3, 315}, {0, 0, 0},    {-0.0, 0, 0}, {1, -1e-300, 0}, // a hair below the
                                                                                // axis is written
                                                                                // as 0, not 360
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DirectionDegrees(c.Dx, c.Dy), c.Expected) << c.Dx << ", " << c.Dy;
  }
}

// Within a few units in the last place of the C library's atan2, whose last
// bit differs between builds: the digits written are the true ones.
TEST(DirectionDegrees, AgreesWithAtan2) {
  double worst = 0;
  for (int i = 0; i < 20000; ++i) {
    // The 0.37 offset keeps the first angle above zero, so expected is never 0 and the relative
    // error below never divides by zero. Lengths run from 1 to 7 via i % 7.
    const double a = (i + 0.37) * 2 * Pi / 20000;
    const double dx = std::cos(a) * (1 + i % 7);
    const double dy = std::sin(a) * (1 + i % 7);
    double expected = std::atan2(dy, dx) * 180 / Pi;
    if (expected < 0) expected += 360;
    worst = std::max(worst, std::fabs(DirectionDegrees(dx, dy) - expected) / expected);
  }
  EXPECT_LT(worst, 1e-15);
}

} // namespace

namespace {

constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
// H2 and H3 are the doubles nearest to cos 45° and cos 30°, and the first loop demands exactly
// these bits at 30, 45, 60, 150, 225 and -30 degrees.
const double H2 = std::sqrt(0.5), H3 = std::sqrt(0.75);

// Bit for bit where known (no -0, 9e20 reduced exactly), else within 1 ulp of long
// double (2 if the radians lost their low part) on r + 90 k, an exact reference.
TEST(UnitAtDegrees, ExactWhereKnownAndWithinAnUlpElsewhere) {
  // 9e20 is a whole multiple of 360 and must reduce to (1, 0) exactly. NaN and -Inf also give (1,
  // 0), and -0.0 must not yield a negative zero component.
  const std::tuple<double, double, double> cases[] = {
      {0, 1, 0},       {-0.0, 1, 0}, {90, 0, 1},      {180, -1, 0},  {270, 0, -1},
      {450, 0, 1},     {9e20, 1, 0}, {30, H3, 0.5},   {60, 0.5, H3}, {150, -H3, 0.5},
      {-30, H3, -0.5}, {45, H2, H2}, {225, -H2, -H2}, {Nan, 1, 0},   {-Inf, 1, 0},
  };
  for (const auto& [degrees, x, y] : cases) {
    const Point u = UnitAtDegrees(degrees);
    EXPECT_TRUE(u.X == x && u.Y == y && std::signbit(u.X) == std::signbit(x) &&
                std::signbit(u.Y) == std::signbit(y))
        << degrees << ": " << u.X << ", " << u.Y;
  }
  double worst = 0;
  for (int i = 0; i < 100000; ++i) {
    // k runs from -8 to 8 quarter turns over a base angle in [-45, 45). (k + 8) % 4 picks the
    // rotated pair; for example, k = 1 gives (-sin, cos), that is, cos(r + 90°) = -sin r.
    const int k = i % 17 - 8;
    const double degrees = std::fmod(i * 0.6180339887, 1.0) * 90 - 45 + 90.0 * k;
    const long double x = (degrees - 90.0 * k) * 3.141592653589793238462643383279502884L / 180;
    const long double c = std::cos(x), s = std::sin(x);
    const long double ref[4][2] = {{c, s}, {-s, c}, {-c, -s}, {s, -c}};
    const Point u = UnitAtDegrees(degrees);
    for (int j = 0; j < 2; ++j) {
      const double r = static_cast<double>(ref[(k + 8) % 4][j]), got = j == 0 ? u.X : u.Y;
      // The error is scaled by the gap from |r| to the next double above it, so 1.0 means one unit
      // in the last place of the reference.
      worst =
          std::max(worst, std::fabs(got - r) / (std::nextafter(std::fabs(r), Inf) - std::fabs(r)));
    }
  }
  EXPECT_LE(worst, 1.0);
}

// The sweep runs counterclockwise from `from` to `to` in [0, 360) and is never negative zero; NaN
// gives 0. A step back of 1e-14 gives just under 360, not 0.
TEST(SweepAndAngleInSweep, CounterClockwiseWithWrapAndInclusiveEnds) {
  const std::tuple<double, double, double> sweeps[] = {
      {10, 30, 20}, {30, 10, 340}, {350, 10, 20}, {720, 0, 0},
      {0, -0.0, 0}, {Nan, 0, 0},   {10, 10, 0},   {10, 10 - 1e-14, 360 - 0x1p-44},
  };
  for (const auto& [from, to, sweep] : sweeps) {
    const double s = SweepDegrees(from, to);
    EXPECT_TRUE(s == sweep && !std::signbit(s)) << from << " -> " << to << ": " << s;
  }
  // Both ends of a sweep are inclusive, a sweep of 360 contains every angle, and a sweep of 0
  // contains only its start. A negative sweep or a NaN angle contains nothing.
  const std::tuple<double, double, double, bool> angles[] = {
      {30, 10, 20, true}, {31, 10, 20, false},  {10, 350, 20, true}, {123, 0, 360, true},
      {10, 10, 0, true},  {10.5, 10, 0, false}, {10, 10, -1, false}, {Nan, 0, 90, false},
  };
  for (const auto& [angle, start, sweep, in] : angles) {
    EXPECT_EQ(AngleInSweep(angle, start, sweep), in) << angle << " " << start << " " << sweep;
  }
}

// Lines through A along B, circle C, R1; circles A, R1 and B, R2. Exact unless Eps.
TEST(Crossings, LinesInOrderAlongTheLineCirclesLeftOfTheCentresLineFirst) {
  // Eps defaults to 0, so most crossings must match exactly. B is a direction for lines but a
  // second centre for circles.
  const struct {
    bool Line;
    Point A, B, C;
    double R1, R2;
    int Count;
    Point Out[2];
    double Eps = 0;
  } cases[] = {
      {true, {-10, 3}, {20, 0}, {0, 0}, 5, 0, 2, {{-4, 3}, {4, 3}}},
      {true, {7, 100}, {0, -2}, {4, 1}, 5, 0, 2, {{7, 5}, {7, -3}}},
      {true, {-1, -1}, {3, 3}, {0, 0}, std::sqrt(2.0), 0, 2, {{-1, -1}, {1, 1}}, 1e-15},
      {true, {-10, 5 + 5e-10}, {1, 0}, {0, 0}, 5, 0, 1, {{0, 5 + 5e-10}}},
      {true, {-10, 5 - 5e-10}, {1, 0}, {0, 0}, 5, 0, 1, {{0, 5 - 5e-10}}},
      {true, {-10, 5 + 2e-9}, {1, 0}, {0, 0}, 5, 0, 0, {}},
      {true, {-10, 3}, {1e-11, 0}, {0, 0}, 5, 0, 0, {}},
      {true, {-10, 0}, {1, 0}, {0, 0}, 0, 0, 0, {}},
      {true, {Nan, 0}, {1, 0}, {0, 0}, 5, 0, 0, {}},
      {false, {0, 0}, {8, 0}, {}, 5, 5, 2, {{4, 3}, {4, -3}}},
      {false, {8, 0}, {0, 0}, {}, 5, 5, 2, {{4, -3}, {4, 3}}},
      {false, {0, 0}, {1, 1}, {}, 1, 1, 2, {{0, 1}, {1, 0}}, 1e-15},
      {false, {0, 0}, {5, 0}, {}, 2, 3, 1, {{2, 0}}},
      {false, {2, 0}, {0, 0}, {}, 3, 5, 1, {{5, 0}}},
      {false, {0, 0}, {5.1, 0}, {}, 2, 3, 0, {}},
      {false, {0, 0}, {1, 0}, {}, 5, 3, 0, {}},
      {false, {1, 1}, {1 + 1e-9, 1}, {}, 5, 5, 0, {}},
      {false, {0, 0}, {8, 0}, {}, 5, 0, 0, {}},
  };
  // The count is asserted first, so only the crossings the call reports are compared.
  for (const auto& c : cases) {
    Point out[2];
    const int n = c.Line ? LineCircleCrossings(c.A, c.B, c.C, c.R1, out)
                         : CircleCircleCrossings(c.A, c.R1, c.B, c.R2, out);
    ASSERT_EQ(n, c.Count) << c.A.X << " " << c.A.Y << ", " << c.B.X << " " << c.B.Y;
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(out[i].X, c.Out[i].X, c.Eps) << c.A.X << " " << c.A.Y << " crossing " << i;
      EXPECT_NEAR(out[i].Y, c.Out[i].Y, c.Eps) << c.A.X << " " << c.A.Y << " crossing " << i;
    }
  }
}

// NearestPoint: the first of equals; ArcDistance: radial in the sweep, else the nearer end.
TEST(Distances, NearestPointArcDistanceAndInRing) {
  // (0, 3), (3, 0) and (0, -3) are all 3 away, and the first of them wins. The NaN point is never
  // chosen.
  const Point points[] = {{5, 0}, {Nan, 0}, {0, 3}, {3, 0}, {0, -3}};
  Point out{-1, -1};
  EXPECT_TRUE(NearestPoint(points, 5, {0, 0}, out) && out.X == 0 && out.Y == 3);
  // A NaN-only list, a zero count and a null array all return false and leave out as the first
  // call set it, with Y still 3.
  EXPECT_FALSE(NearestPoint(points + 1, 1, {0, 0}, out) || NearestPoint(points, 0, {0, 0}, out) ||
               NearestPoint(nullptr, 3, {0, 0}, out) || out.Y != 3);
  // Each tuple is point, radius, start, sweep and expected distance. (3, 4) inside the 0–90 sweep
  // is |5 - 10| = 5 from the arc; (10, -5) lies outside it, so it is measured to the nearer end
  // (10, 0), giving 5. A zero radius or a NaN point gives infinity.
  const std::tuple<Point, double, double, double, double> arcs[] = {
      {{20, 0}, 10, 300, 120, 10}, {{3, 4}, 10, 0, 90, 5},     {{0, 0}, 10, 0, 90, 10},
      {{10, -5}, 10, 0, 90, 5},    {{-10, 10}, 10, 0, 90, 10}, {{-20, 0}, 10, 0, 360, 10},
      {{10, 10}, 10, 90, 0, 10},   {{3, 4}, 0, 0, 90, Inf},    {{Nan, 0}, 10, 0, 90, Inf},
  };
  for (const auto& [p, r, start, sweep, distance] : arcs) {
    EXPECT_EQ(ArcDistance(p, {0, 0}, r, start, sweep), distance) << p.X << " " << p.Y << " " << r;
  }
  // With outer radius 5 and margin 0.1, the cases place the bounds 0.1 inside the ring: for inner
  // radius 2, x = 2.05 is out and 3 is in, while 4.85 is in and 4.95 is out. With inner radius 0,
  // the centre itself counts.
  const std::tuple<double, double, bool> rings[] = {
      {3, 2, true},  {2.05, 2, false}, {4.85, 2, true},  {4.95, 2, false},
      {1, 2, false}, {0, 0, true},     {4.95, 0, false}, {Nan, 0, false}};
  for (const auto& [x, rhoIn, in] : rings) {
    EXPECT_EQ(InRing({x, 0}, {0, 0}, rhoIn, 5, 0.1), in) << x << " in " << rhoIn;
  }
}

} // namespace
