// Circle geometry of curved walls: points on a circle by angle, sweeps,
// crossings with lines and circles, and distances to arcs. Angles are in
// degrees, counter-clockwise from +x. Every result comes from correctly
// rounded operations only (+ - * / sqrt), so that the native and the Windows
// builds write the same digits; axis-aligned input gives exact results where
// the true ones are representable.
#pragma once

#include "common/MyFunc.h"

namespace MyFunc {

// (cos, sin) of an angle in degrees, within about 1 ulp for any finite
// angle: the angle is reduced exactly, so 1e20 degrees is as accurate as 10.
// Multiples of 90 give exactly 0, 1 and -1 (never -0), 30, 45 and 60 degrees
// and their mirrors the correctly rounded roots. Not finite: (1, 0).
Point UnitAtDegrees(double degrees);

// The point at an angle on the circle about c of radius r: c + r
// UnitAtDegrees(degrees), one formula for every arc end so that all agree.
Point PointOnCircle(const Point& c, double r, double degrees);

// The counter-clockwise sweep from one angle to another, in [0, 360): equal
// angles give 0, and a sweep just short of a full turn that would round to
// 360 gives the largest double below 360. An angle not finite: 0.
double SweepDegrees(double from, double to);

// Crossings of the whole line through p along d (any length) with the circle
// about c of radius r, in order along d; returns how many were written. A
// line whose distance from c is within TangentTolerance of r touches: one
// crossing, the foot of c on the line. No crossing for: d shorter than
// NullVectorTolerance in both components, r <= 0, input or results not
// finite.
int LineCircleCrossings(const Point& p, const Point& d, const Point& c, double r, Point out[2]);

// Crossings of two circles; returns how many were written. None for: centres
// the same point (SamePoint, whatever the radii), circles apart or one inside
// the other by more than TangentTolerance, a radius <= 0, input or results
// not finite. Touching within TangentTolerance (outside or inside): one, on
// the line of the centres. Else two, the one left of c1 -> c2 first.
int CircleCircleCrossings(const Point& c1, double r1, const Point& c2, double r2, Point out[2]);

// The point nearest to `to`, the first of equally near ones. False, with out
// untouched, for no points (count <= 0, null array); points whose distance is
// not a number are skipped.
bool NearestPoint(const Point* points, int count, const Point& to, Point& out);

// True when angle lies within the counter-clockwise sweep from start, both
// ends included, across 0 as well: a sweep of 0 holds only start, one of 360
// or more every angle. A negative sweep or an input not finite: false.
bool AngleInSweep(double angle, double start, double sweep);

// Distance from p to the arc about c of radius r from start over the
// counter-clockwise sweep: |p - c| - r in magnitude where p's direction from
// c lies within the sweep, else the distance to the nearer end point. p at
// the centre: r. A sweep of 360 or more is the whole circle, a sweep of 0 its
// point at start, a negative one only its two end points. r <= 0 or an input
// not finite: infinity (nothing is near it).
double ArcDistance(const Point& p, const Point& c, double r, double start, double sweep);

// True when p lies strictly inside the ring about c between rhoIn and rhoOut,
// by more than tol from each circle: rhoIn + tol < |p - c| < rhoOut - tol. A
// ring with rhoIn <= 0 is a disc with no inner circle: then only the outer
// condition holds, and its centre is inside. Input not finite: false.
bool InRing(const Point& p, const Point& c, double rhoIn, double rhoOut, double tol);

} // namespace MyFunc
