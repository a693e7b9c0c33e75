// Sector bands: the bands of arc steps and round walls, beside the quads of
// straight runs. A line or arc of another wall is cut where it crosses a
// sector's edges (its circles within the sweep, its radial edges) and loses
// what lies strictly inside; a wall's end edge is written where no sector
// covers it.
#pragma once

#include <vector>

#include "common/MyFunc.h"
#include "walls/BoxIndex.h"
#include "walls/Junctions.h"

namespace Walls {

// Strictly inside: between the circles by more than ClipTolerance (only
// within the outer one when the inner radius is 0, so that a full disc's
// centre is inside), within the sweep or within ClipTolerance of a radial
// edge the band goes on across, and farther than ClipTolerance from each
// radial edge that is an outer face.
bool StrictlyInside(const MyFunc::Point& p, const BandSector& s);

// Covered: within ClipTolerance of the ring and in the sweep, or within
// ClipTolerance of an edge.
bool Covered(const MyFunc::Point& p, const BandSector& s);

// Appends the parameters t in (0, 1) where from + t r crosses the sector's
// edges.
void LineCuts(const MyFunc::Point& from, const MyFunc::Point& r, const BandSector& s,
              std::vector<double>& cuts);

// Appends the points where the whole circle (c, rho) crosses the sector's
// edges.
void CirclePoints(const MyFunc::Point& c, double rho, const BandSector& s,
                  std::vector<MyFunc::Point>& points);

// Appends the points where the whole circle (c, rho) crosses the quad's
// edges.
void CirclePoints(const MyFunc::Point& c, double rho, const BandQuad& q,
                  std::vector<MyFunc::Point>& points);

// Works out the sector's radial edges once, for the tests above; false for
// a sector that bounds nothing that can be drawn (a centre or radius not
// finite). box is its bounding box grown by ClipTolerance.
bool PrepareSector(BandSector& s, Box& box);

} // namespace Walls
