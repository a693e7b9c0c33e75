#include "common/Circles.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace MyFunc {

namespace {

bool AllFinite(std::initializer_list<double> values) {
  for (const double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// pi/180 as an unevaluated sum of two doubles: with the exact product below,
// the radians of an angle carry no rounding worth an ulp of the result.
constexpr double DegreeHi = 0x1.1df46a2529d39p-6;
constexpr double DegreeLo = 0x1.5c1d8becdd291p-62;

// a = hi + lo exactly, hi with the upper 26 bits (Veltkamp's split).
void Split(double a, double& hi, double& lo) {
  const double t = 134217729.0 * a; // 2^27 + 1
  hi = t - (t - a);
  lo = a - hi;
}

// (cos, sin) of r degrees, 0 <= r <= 45 (a hair more after rounding).
Point UnitInOctant(double r) {
  if (r == 45.0) return {std::sqrt(0.5), std::sqrt(0.5)};
  if (r == 30.0) return {std::sqrt(0.75), 0.5};
  // x + dx = r pi/180: Dekker's exact product with the upper part, plus the rest.
  const double x = r * DegreeHi;
  double rh = 0.0, rl = 0.0, kh = 0.0, kl = 0.0;
  Split(r, rh, rl);
  Split(DegreeHi, kh, kl);
  const double dx = (((rh * kh - x) + rh * kl + rl * kh) + rl * kl) + r * DegreeLo;
  // Taylor series in nested form up to x^17 and x^16: below pi/4 the rest is
  // under 0.02 ulp. The leading 1 and x are added last, so each result has
  // one rounding of its own and a small share of the tail's.
  const double x2 = x * x;
  double s = 1.0;
  double c = 1.0;
  for (int m = 8; m >= 2; --m) {
    s = 1.0 - x2 / ((2 * m) * (2 * m + 1)) * s;
    c = 1.0 - x2 / ((2 * m - 1) * (2 * m)) * c;
  }
  const double sinX = x + x * (-x2 / 6.0 * s);
  const double cosX = 1.0 + -x2 / 2.0 * c;
  return {cosX - dx * sinX, sinX + dx * cosX};
}

// fmod by 360, which leaves a value of magnitude below 360 as it is: the
// common case skips the library call.
double Mod360(double v) { return std::fabs(v) < 360.0 ? v : std::fmod(v, 360.0); }

// The largest double below 360: the ulp of [256, 512) is 2^-44.
constexpr double LastBelow360 = 360.0 - 0x1p-44;

} // namespace

Point UnitAtDegrees(double degrees) {
  if (!std::isfinite(degrees)) return {1.0, 0.0};
  // fmod is exact, and so is the step to the nearest multiple of 90: r is a
  // multiple of a's ulp and no larger than a, so it keeps every bit.
  const double a = Mod360(degrees);
  const double q = std::round(a / 90.0);
  const double r = a - 90.0 * q;
  const Point u = UnitInOctant(std::fabs(r));
  const double s = r < 0 ? -u.Y : u.Y;
  // Turned by q quarter turns; + 0.0 makes -0 a 0.
  const int k = (static_cast<int>(q) % 4 + 4) % 4;
  const double cosines[4] = {u.X, -s, -u.X, s};
  const double sines[4] = {s, u.X, -s, -u.X};
  return {cosines[k] + 0.0, sines[k] + 0.0};
}

Point PointOnCircle(const Point& c, double r, double degrees) {
  const Point u = UnitAtDegrees(degrees);
  return {c.X + r * u.X, c.Y + r * u.Y};
}

double SweepDegrees(double from, double to) {
  if (!std::isfinite(from) || !std::isfinite(to)) return 0.0;
  double s = Mod360(Mod360(to) - Mod360(from));
  if (s < 0.0) s += 360.0;
  return s < 360.0 ? s + 0.0 : LastBelow360;
}

int LineCircleCrossings(const Point& p, const Point& d, const Point& c, double r, Point out[2]) {
  if (!AllFinite({p.X, p.Y, d.X, d.Y, c.X, c.Y, r}) || !(r > 0.0)) return 0;
  if (std::fabs(d.X) < NullVectorTolerance && std::fabs(d.Y) < NullVectorTolerance) return 0;
  const Point u = UnitDirection(d.X, d.Y);
  const Point n{-u.Y, u.X};
  const double h = std::fabs((p.X - c.X) * n.X + (p.Y - c.Y) * n.Y);
  if (h > r + TangentTolerance) return 0;
  // The foot of c on the line has c's coordinate along u and the line's
  // across it, so an axis-parallel line gives it exactly.
  const double along = c.X * u.X + c.Y * u.Y;
  const double across = p.X * n.X + p.Y * n.Y;
  const Point f{along * u.X + across * n.X, along * u.Y + across * n.Y};
  Point found[2] = {f, f};
  int count = 1;
  if (h < r - TangentTolerance) {
    const double s = std::sqrt((r - h) * (r + h));
    found[0] = {f.X - s * u.X, f.Y - s * u.Y};
    found[1] = {f.X + s * u.X, f.Y + s * u.Y};
    count = 2;
  }
  if (!AllFinite({found[0].X, found[0].Y, found[1].X, found[1].Y})) return 0;
  for (int i = 0; i < count; ++i) out[i] = found[i];
  return count;
}

int CircleCircleCrossings(const Point& c1, double r1, const Point& c2, double r2, Point out[2]) {
  if (!AllFinite({c1.X, c1.Y, r1, c2.X, c2.Y, r2}) || !(r1 > 0.0) || !(r2 > 0.0)) return 0;
  if (SamePoint(c1.X, c1.Y, c2.X, c2.Y)) return 0;
  const double dist = PointDistance(c1.X, c1.Y, c2.X, c2.Y);
  const double apart = dist - (r1 + r2);
  const double inside = std::fabs(r1 - r2) - dist;
  if (apart > TangentTolerance || inside > TangentTolerance) return 0;
  // a: from c1 along the centres' line to the common chord.
  const Point u = UnitDirection(c2.X - c1.X, c2.Y - c1.Y);
  const double a = (dist + (r1 - r2) * (r1 + r2) / dist) / 2.0;
  const Point f{c1.X + a * u.X, c1.Y + a * u.Y};
  const double h2 = (r1 - a) * (r1 + a);
  Point found[2] = {f, f};
  int count = 1;
  if (apart < -TangentTolerance && inside < -TangentTolerance && h2 > 0.0) {
    const double h = std::sqrt(h2);
    found[0] = {f.X - h * u.Y, f.Y + h * u.X};
    found[1] = {f.X + h * u.Y, f.Y - h * u.X};
    count = 2;
  }
  if (!AllFinite({found[0].X, found[0].Y, found[1].X, found[1].Y})) return 0;
  for (int i = 0; i < count; ++i) out[i] = found[i];
  return count;
}

bool NearestPoint(const Point* points, int count, const Point& to, Point& out) {
  int best = -1;
  double bestSquare = 0.0;
  for (int i = 0; points != nullptr && i < count; ++i) {
    const double dx = points[i].X - to.X;
    const double dy = points[i].Y - to.Y;
    const double square = dx * dx + dy * dy;
    if (std::isnan(square) || (best >= 0 && !(square < bestSquare))) continue;
    best = i;
    bestSquare = square;
  }
  if (best < 0) return false;
  out = points[best];
  return true;
}

bool AngleInSweep(double angle, double start, double sweep) {
  if (!AllFinite({angle, start, sweep}) || sweep < 0.0) return false;
  return SweepDegrees(start, angle) <= sweep; // below 360: a full turn holds every angle
}

double ArcDistance(const Point& p, const Point& c, double r, double start, double sweep) {
  if (!AllFinite({p.X, p.Y, c.X, c.Y, r, start, sweep}) || !(r > 0.0)) {
    return std::numeric_limits<double>::infinity();
  }
  const double dx = p.X - c.X;
  const double dy = p.Y - c.Y;
  if (dx == 0.0 && dy == 0.0) return r;
  if (AngleInSweep(DirectionDegrees(dx, dy), start, sweep)) {
    return std::fabs(PointDistance(c.X, c.Y, p.X, p.Y) - r);
  }
  const Point a = PointOnCircle(c, r, start);
  const Point b = PointOnCircle(c, r, start + sweep);
  return std::fmin(PointDistance(p.X, p.Y, a.X, a.Y), PointDistance(p.X, p.Y, b.X, b.Y));
}

bool InRing(const Point& p, const Point& c, double rhoIn, double rhoOut, double tol) {
  if (!AllFinite({p.X, p.Y, c.X, c.Y, rhoIn, rhoOut, tol})) return false;
  const double rho = PointDistance(c.X, c.Y, p.X, p.Y);
  return rho < rhoOut - tol && (rhoIn <= 0.0 || rhoIn + tol < rho);
}

} // namespace MyFunc
