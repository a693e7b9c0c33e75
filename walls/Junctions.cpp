// Candidate bands of a line come from one index over the quads' and the
// sectors' bounding boxes (grown by ClipTolerance, so that a point on a face
// still finds its band). Every test on the candidates is order-free (the
// cuts are sorted, "inside" is "inside any"), so the bytes do not depend on
// the order in which the index hands them out. The scratch arrays live in
// the sink and are reused line after line.
//
// Round corners among quads only are handled without trigonometry: a cut is
// a point on the circle, pieces are ordered by their angle from the arc's
// start through a cosine (a round corner turns less than half a circle) and
// the middle of a piece is the normalised sum of its ends' radii. Arcs of
// any sweep, and whole circles, once sectors are about: cuts ordered by
// their angle from the start. Only DirectionDegrees and UnitAtDegrees make
// angles, so every build writes the same digits.
#include "walls/Junctions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>

#include "walls/BoxIndex.h"
#include "walls/Parallel.h"
#include "walls/Sectors.h"

namespace Walls {

namespace {

using MyFunc::Point;

Point Minus(const Point& a, const Point& b) { return {a.X - b.X, a.Y - b.Y}; }
double Cross(const Point& a, const Point& b) { return a.X * b.Y - a.Y * b.X; }
double Dot(const Point& a, const Point& b) { return a.X * b.X + a.Y * b.Y; }

bool Finite(const Point& p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

double SegmentDistance(const Point& p, const Point& a, const Point& b) {
  const Point ab = Minus(b, a);
  const double length2 = Dot(ab, ab);
  double t = length2 > 0.0 ? Dot(Minus(p, a), ab) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return MyFunc::PointDistance(p.X, p.Y, a.X + t * ab.X, a.Y + t * ab.Y);
}

bool EvenOddInside(const Point& p, const Point (&ring)[4]) {
  bool inside = false;
  for (int i = 0, j = 3; i < 4; j = i++) {
    const Point& a = ring[i];
    const Point& b = ring[j];
    if ((a.Y > p.Y) != (b.Y > p.Y) && p.X < (b.X - a.X) * (p.Y - a.Y) / (b.Y - a.Y) + a.X) {
      inside = !inside;
    }
  }
  return inside;
}

// The parameter along from + t r where it crosses the edge e0-e1 (the edge
// taken from end to end), or -1 when the lines are parallel or the crossing
// is off the edge.
double CrossingParameter(const Point& from, const Point& r, const Point& e0, const Point& e1) {
  const Point s = Minus(e1, e0);
  const double denominator = Cross(r, s);
  if (denominator == 0.0) return -1.0;
  const Point w = Minus(e0, from);
  const double u = Cross(w, r) / denominator;
  if (!(u >= 0.0 && u <= 1.0)) return -1.0;
  return Cross(w, s) / denominator;
}

// The quad's bounding box grown by ClipTolerance: no point outside it is
// inside the quad or on one of its edges.
Box GrownBox(const BandQuad& q) {
  constexpr double grow = MyFunc::ClipTolerance;
  return {
      std::min({q.A.X, q.B.X, q.C.X, q.D.X}) - grow, std::min({q.A.Y, q.B.Y, q.C.Y, q.D.Y}) - grow,
      std::max({q.A.X, q.B.X, q.C.X, q.D.X}) + grow, std::max({q.A.Y, q.B.Y, q.C.Y, q.D.Y}) + grow};
}

Box BoxOf(const Point& from, const Point& to) {
  return {std::min(from.X, to.X), std::min(from.Y, to.Y), std::max(from.X, to.X),
          std::max(from.Y, to.Y)};
}

template <typename Quad, typename Visit>
void ForEachEdge(const Quad& q, Visit visit) {
  visit(q.A, q.B);
  visit(q.B, q.C);
  visit(q.C, q.D);
  visit(q.D, q.A);
}

// Inclusive ranges [first, last] of kept pieces, merged.
void KeptRuns(const std::vector<char>& removed,
              std::vector<std::pair<std::size_t, std::size_t>>& runs) {
  runs.clear();
  for (std::size_t i = 0; i < removed.size(); ++i) {
    if (removed[i]) continue;
    if (!runs.empty() && runs.back().second + 1 == i) {
      runs.back().second = i;
    } else {
      runs.emplace_back(i, i);
    }
  }
}

// The middle of the arc from a to b about c (turning less than half a
// circle) from its ends' radii, without trigonometry; false where the
// radii cancel.
bool ArcMiddle(const Point& c, double radius, const Point& a, const Point& b, Point& middle) {
  const Point sum{a.X + b.X - 2.0 * c.X, a.Y + b.Y - 2.0 * c.Y};
  const double length = std::sqrt(Dot(sum, sum));
  if (!(length > 0.0)) return false;
  middle = {c.X + radius * sum.X / length, c.Y + radius * sum.Y / length};
  return true;
}

// What is left of an arc about c from a to b, counter-clockwise from
// StartDegrees to EndDegrees.
MultiLine::CornerArc ArcPiece(const Point& c, double radius, double from, double to, const Point& a,
                              const Point& b) {
  MultiLine::CornerArc piece;
  piece.Centre = c;
  piece.Radius = radius;
  piece.StartDegrees = from;
  piece.EndDegrees = to;
  piece.From = a;
  piece.To = b;
  return piece;
}

} // namespace

void AppendBand(std::vector<BandQuad>& quads, int chain, const std::vector<Point>& inner,
                const std::vector<Point>& outer, bool closed) {
  for (std::size_t k = 0; k + 1 < inner.size(); ++k) {
    BandQuad q;
    q.A = inner[k];
    q.B = inner[k + 1];
    q.C = outer[k + 1];
    q.D = outer[k];
    q.Chain = chain;
    q.OuterDA = !closed && k == 0;
    q.OuterBC = !closed && k + 2 == inner.size();
    quads.push_back(q);
  }
}

std::vector<BandQuad> BandQuads(const std::vector<Chain>& chains,
                                const Settings::TLineTable& preset, double scale) {
  double dmin = 0.0;
  double dmax = 0.0;
  const bool any = MultiLine::RowExtent(preset, scale, dmin, dmax);
  std::vector<BandQuad> quads;
  if (!any || !(dmax - dmin > MyFunc::TinyPieceTolerance)) return quads;
  for (std::size_t c = 0; c < chains.size(); ++c) {
    const Chain& chain = chains[c];
    AppendBand(quads, static_cast<int>(c), MultiLine::MitredVertices(chain.Points, dmin),
               MultiLine::MitredVertices(chain.Points, dmax), chain.Closed);
  }
  return quads;
}

namespace {

// StrictlyInside with the quad's grown box already at hand.
template <typename Quad>
bool StrictlyInsideBoxed(const Point& p, const Quad& q, bool outerDA, bool outerBC,
                         const Box& box) {
  constexpr double clip = MyFunc::ClipTolerance;
  // Far outside the quad's box: neither inside nor near an edge.
  if (p.X < box.MinX || p.X > box.MaxX || p.Y < box.MinY || p.Y > box.MaxY) return false;
  // A point off an edge's box by more than the clip distance and any
  // rounding of the distance (far below a billionth of the largest
  // coordinate about, which bounds p too) is not near the edge: most
  // middles are settled so, without a distance.
  const double reach = clip + 1e-9 * (1.0 + std::max({std::fabs(box.MinX), std::fabs(box.MaxX),
                                                      std::fabs(box.MinY), std::fabs(box.MaxY)}));
  const auto near = [&](const Point& a, const Point& b) {
    if (p.X < std::min(a.X, b.X) - reach || p.X > std::max(a.X, b.X) + reach ||
        p.Y < std::min(a.Y, b.Y) - reach || p.Y > std::max(a.Y, b.Y) + reach) {
      return false;
    }
    return SegmentDistance(p, a, b) <= clip;
  };
  const Point ring[4] = {q.A, q.B, q.C, q.D};
  const bool inside = EvenOddInside(p, ring);
  // Outside and off both end faces: not inside, whatever the faces say
  // (most middles that reach here are such, so the test comes first).
  const bool nearBC = !inside && near(q.B, q.C);
  if (!inside && !nearBC && !near(q.D, q.A)) return false;
  if (near(q.A, q.B) || near(q.C, q.D) || (outerDA && near(q.D, q.A)) ||
      (outerBC && (nearBC || near(q.B, q.C)))) {
    return false;
  }
  return true;
}

// Inside the quad or within ClipTolerance of any of its edges.
bool Covered(const Point& p, const BandQuad& q) {
  constexpr double clip = MyFunc::ClipTolerance;
  const Point ring[4] = {q.A, q.B, q.C, q.D};
  return EvenOddInside(p, ring) || SegmentDistance(p, q.A, q.B) <= clip ||
         SegmentDistance(p, q.B, q.C) <= clip || SegmentDistance(p, q.C, q.D) <= clip ||
         SegmentDistance(p, q.D, q.A) <= clip;
}

} // namespace

bool StrictlyInside(const Point& p, const BandQuad& q) {
  return StrictlyInsideBoxed(p, q, q.OuterDA, q.OuterBC, GrownBox(q));
}

// The buffers of one sink's tests, reused line after line.
struct ClippingSink::Work {
  std::vector<std::uint32_t> Found;
  std::vector<std::uint32_t> Near;
  // The sectors of other chains met by the last Near, in index order.
  std::vector<const BandSector*> NearSectors;
  std::vector<double> Cuts;
  // One flag per piece between neighbouring cuts, and the kept runs; the
  // cuts with those of sectors added.
  std::vector<char> Removed;
  std::vector<double> Merged;
  std::vector<MyFunc::Point> Points;
  std::vector<std::pair<double, MyFunc::Point>> ArcCuts;
  std::vector<std::pair<std::size_t, std::size_t>> Runs;
  // The quads of the chain last asked about, where they lie together.
  int OwnChain = -1;
  std::uint32_t OwnFirst = 0;
  std::uint32_t OwnLast = 0;
  // For each of that chain's quads, its grown box and the slots of the
  // bands of other chains that meet it: SegmentSlots[SegmentStart[k] ..
  // SegmentStart[k + 1]). Made when the chain's first line is asked about;
  // Segment is the quad the last line lay in.
  int SegmentsOf = -1;
  std::vector<Box> SegmentBoxes;
  std::vector<std::uint32_t> SegmentStart;
  std::vector<std::uint32_t> SegmentSlots;
  std::size_t Segment = 0;
};

namespace {

// A quad's corners in one cache line: the clipping reads each candidate's
// corners, mostly from memory not read before. Its outer faces are kept
// apart, by slot.
struct alignas(64) Corners {
  Point A, B, C, D;
};
constexpr std::uint8_t OuterDAFace = 1;
constexpr std::uint8_t OuterBCFace = 2;

// The id of a quad that has no entry in the index.
constexpr std::uint32_t NoEntry = ~std::uint32_t{0};
// Below this many sectors one thread prepares them.
constexpr std::size_t SectorsWorthThreads = 1024;

} // namespace

// The bands, fixed once made: sinks on several threads share them. The
// quads are kept in the index's slots, in chain order: a line's
// candidates, and the next line's, lie close together in memory.
class ClippingSink::Index {
 public:
  // Quads and sectors in one index: quad i has id i, sector k id
  // quads.size() + k; every other use goes by slot.
  // The quads may come in parts (made on several threads), numbered as if
  // put together: each goes straight to its slot, never into one list first.
  Index(std::vector<std::vector<BandQuad>> quadParts, std::vector<BandSector> sectors)
      : sectors_(std::move(sectors)) {
    std::size_t quads = 0;
    for (const auto& part : quadParts) quads += part.size();
    quadCount_ = static_cast<std::uint32_t>(quads);
    std::vector<std::uint32_t> firstId(quadParts.size() + 1, 0);
    for (std::size_t k = 0; k < quadParts.size(); ++k) {
      firstId[k + 1] = firstId[k] + static_cast<std::uint32_t>(quadParts[k].size());
    }
    // Each quad's entry at its id, a part's on a thread of its own, into
    // memory first touched there; a band with a corner at infinity bounds
    // nothing that can be drawn and leaves a gap, closed up afterwards.
    UnwrittenVector<BoxIndex::Entry> entries;
    entries.reserve(quads + sectors_.size());
    entries.resize(quads);
    chains_.resize(quads);
    std::vector<char> gaps(quadParts.size(), 0);
    OnThreads(quadParts.size(), [&](std::size_t k) {
      std::uint32_t id = firstId[k];
      for (const BandQuad& q : quadParts[k]) {
        chains_[id] = q.Chain;
        if (Finite(q.A) && Finite(q.B) && Finite(q.C) && Finite(q.D)) {
          entries[id] = {GrownBox(q), id};
        } else {
          entries[id].Id = NoEntry;
          gaps[k] = 1;
        }
        ++id;
      }
    });
    if (std::find(gaps.begin(), gaps.end(), 1) != gaps.end()) {
      entries.erase(std::remove_if(entries.begin(), entries.end(),
                                   [](const BoxIndex::Entry& e) { return e.Id == NoEntry; }),
                    entries.end());
    }
    // The sectors prepared in ranges on several threads where there are
    // many (each its own), then listed in order.
    const std::size_t sectorCount = sectors_.size();
    std::vector<Box> sectorBoxes(sectorCount);
    std::vector<char> prepared(sectorCount, 0);
    const std::size_t ranges = sectorCount < SectorsWorthThreads ? 1 : 4 * ThreadCount();
    OnThreads(ranges, [&](std::size_t r) {
      const std::size_t last = EvenStart(sectorCount, ranges, r + 1);
      for (std::size_t k = EvenStart(sectorCount, ranges, r); k < last; ++k) {
        prepared[k] = static_cast<char>(PrepareSector(sectors_[k], sectorBoxes[k]));
      }
    });
    for (std::size_t k = 0; k < sectorCount; ++k) {
      if (prepared[k] != 0)
        entries.push_back({sectorBoxes[k], static_cast<std::uint32_t>(quads + k)});
    }
    index_ = BoxIndex(std::move(entries));
    chainOrder_ = std::is_sorted(chains_.begin(), chains_.end());
    // Quads left out of the index have no slot.
    std::vector<std::uint32_t>& slotOf = slotOf_;
    slotOf.assign(quads, NoSlot);
    for (std::uint32_t slot = 0; slot < index_.Size(); ++slot) {
      const std::uint32_t id = index_.Id(slot);
      if (id < quadCount_) slotOf[id] = slot;
    }
    // Each part to its slots on a thread of its own where there are several
    // (the slots are distinct), into memory not written before: the pages
    // are first touched there, in parallel.
    const std::size_t slots = index_.Size();
    slotQuads_.resize(slots);
    slotFaces_.assign(slots, 0);
    for (std::uint32_t slot = 0; slot < slots; ++slot) {
      if (index_.Id(slot) >= quadCount_) slotQuads_[slot] = Corners{};
    }
    OnThreads(quadParts.size(), [&](std::size_t k) {
      std::uint32_t id = firstId[k];
      for (const BandQuad& q : quadParts[k]) {
        const std::uint32_t slot = slotOf[id];
        if (slot != NoSlot) {
          slotQuads_[slot] = Corners{q.A, q.B, q.C, q.D};
          slotFaces_[slot] = static_cast<std::uint8_t>((q.OuterDA ? OuterDAFace : 0) |
                                                       (q.OuterBC ? OuterBCFace : 0));
        }
        ++id;
      }
      quadParts[k] = {};
    });
  }

  bool HasSectors() const { return !sectors_.empty(); }

  bool Empty() const { return index_.Empty(); }

  // The slots of the quads of other chains than chain whose boxes meet the
  // region; the sectors among them go to work.NearSectors.
  const std::vector<std::uint32_t>& Near(const Box& region, int chain, Work& work) const {
    work.Near.clear();
    work.NearSectors.clear();
    if (chainOrder_ && work.OwnChain != chain) {
      // The chain's own quads are one range of ids: no look-up per quad.
      const auto [first, last] = std::equal_range(chains_.begin(), chains_.end(), chain);
      work.OwnChain = chain;
      work.OwnFirst = static_cast<std::uint32_t>(first - chains_.begin());
      work.OwnLast = static_cast<std::uint32_t>(last - chains_.begin());
    }
    if (chainOrder_ && NearInSegment(region, chain, work)) return work.Near;
    work.Found.clear();
    index_.QuerySlots(region, work.Found);
    bool sectors = false;
    for (const std::uint32_t slot : work.Found) {
      const std::uint32_t id = index_.Id(slot);
      if (id >= quadCount_) {
        sectors = true;
      } else if (chainOrder_ ? id < work.OwnFirst || id >= work.OwnLast : chains_[id] != chain) {
        work.Near.push_back(slot);
      }
    }
    if (sectors) {
      // Every test on them is order-free, like the quads'.
      for (const std::uint32_t slot : work.Found) {
        const std::uint32_t id = index_.Id(slot);
        if (id < quadCount_) continue;
        const BandSector& s = sectors_[id - quadCount_];
        if (s.Chain != chain) work.NearSectors.push_back(&s);
      }
    }
    return work.Near;
  }

  // Every row of a chain draws a line along each of its quads, inside the
  // quad's grown box: the bands about each quad are looked up once for the
  // chain, and a line inside a quad's box takes those meeting its own box:
  // the same set as a query of its own. The lines come row by row, quad by
  // quad, so the quad is the last one's or the next. False where the region
  // lies in neither (a chamfer, an arc, a line moved by a joint).
  bool NearInSegment(const Box& region, int chain, Work& work) const {
    if (work.SegmentsOf != chain) PrepareSegments(chain, work);
    const std::size_t count = work.SegmentBoxes.size();
    if (count == 0) return false;
    const auto contains = [&](const Box& b) {
      return b.MinX <= region.MinX && region.MaxX <= b.MaxX && b.MinY <= region.MinY &&
             region.MaxY <= b.MaxY;
    };
    std::size_t k = work.Segment;
    if (!contains(work.SegmentBoxes[k])) {
      k = k + 1 < count ? k + 1 : 0;
      if (!contains(work.SegmentBoxes[k])) return false;
      work.Segment = k;
    }
    for (std::uint32_t i = work.SegmentStart[k]; i < work.SegmentStart[k + 1]; ++i) {
      const std::uint32_t slot = work.SegmentSlots[i];
      if (!BoxesMeet(index_.Bounds(slot), region)) continue;
      const std::uint32_t id = index_.Id(slot);
      if (id >= quadCount_) {
        work.NearSectors.push_back(&sectors_[id - quadCount_]);
      } else {
        work.Near.push_back(slot);
      }
    }
    return true;
  }

  // The other chains' bands about each of the chain's quads.
  void PrepareSegments(int chain, Work& work) const {
    work.SegmentsOf = chain;
    work.Segment = 0;
    work.SegmentBoxes.clear();
    work.SegmentSlots.clear();
    work.SegmentStart.assign(1, 0);
    for (std::uint32_t id = work.OwnFirst; id < work.OwnLast; ++id) {
      const std::uint32_t slot = slotOf_[id];
      if (slot == NoSlot) {
        // Left out of the index: a box that holds nothing.
        constexpr double inf = std::numeric_limits<double>::infinity();
        work.SegmentBoxes.push_back({inf, inf, -inf, -inf});
      } else {
        const Box& box = index_.Bounds(slot);
        work.SegmentBoxes.push_back(box);
        work.Found.clear();
        index_.QuerySlots(box, work.Found);
        for (const std::uint32_t found : work.Found) {
          const std::uint32_t other = index_.Id(found);
          const bool own = other >= quadCount_ ? sectors_[other - quadCount_].Chain == chain
                                               : other >= work.OwnFirst && other < work.OwnLast;
          if (!own) {
            work.SegmentSlots.push_back(found);
            // Its corners are read by every row's line; most of a large
            // plan's are not in cache yet, and asked for now they arrive
            // while the rest are looked up.
            __builtin_prefetch(&slotQuads_[found]);
          }
        }
      }
      work.SegmentStart.push_back(static_cast<std::uint32_t>(work.SegmentSlots.size()));
    }
  }

  BandQuad Quad(std::uint32_t slot) const {
    const Corners& c = slotQuads_[slot];
    BandQuad q;
    q.A = c.A;
    q.B = c.B;
    q.C = c.C;
    q.D = c.D;
    q.OuterDA = (slotFaces_[slot] & OuterDAFace) != 0;
    q.OuterBC = (slotFaces_[slot] & OuterBCFace) != 0;
    return q;
  }

  bool InsideAny(const Point& p, const std::vector<std::uint32_t>& near) const {
    return std::any_of(near.begin(), near.end(), [&](std::uint32_t slot) {
      const std::uint8_t faces = slotFaces_[slot];
      return StrictlyInsideBoxed(p, slotQuads_[slot], (faces & OuterDAFace) != 0,
                                 (faces & OuterBCFace) != 0, index_.Bounds(slot));
    });
  }

  // 0, the parameters along from + t r in (0, 1) where it crosses an edge
  // of the quads, and 1; sorted, each once.
  const std::vector<double>& Cuts(const Point& from, const Point& r,
                                  const std::vector<std::uint32_t>& near, Work& work) const {
    std::vector<double>& cuts = work.Cuts;
    cuts.clear();
    cuts.push_back(0.0);
    for (const std::uint32_t slot : near) {
      ForEachEdge(slotQuads_[slot], [&](const Point& e0, const Point& e1) {
        const double t = CrossingParameter(from, r, e0, e1);
        if (t > 0.0 && t < 1.0) cuts.push_back(t);
      });
    }
    cuts.push_back(1.0);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    return cuts;
  }

 private:
  // The slot of a quad left out of the index.
  static constexpr std::uint32_t NoSlot = ~std::uint32_t{0};
  std::vector<BandSector> sectors_;
  std::uint32_t quadCount_ = 0;
  std::vector<std::uint32_t> slotOf_; // each quad's slot, by id
  std::vector<int> chains_;           // each quad's chain, by id, compact for the filter
  bool chainOrder_ = false;           // quads in the order of their chains
  BoxIndex index_;
  // By slot; a sector's slot holds an empty quad.
  UnwrittenVector<Corners> slotQuads_;
  std::vector<std::uint8_t> slotFaces_;
};

namespace {

bool InsideAny(const Point& p, const std::vector<const BandSector*>& sectors) {
  return std::any_of(sectors.begin(), sectors.end(),
                     [&](const BandSector* s) { return StrictlyInside(p, *s); });
}

// The cuts with those of the sectors added, sorted, each once.
const std::vector<double>& WithSectorCuts(const std::vector<double>& cuts, const Point& from,
                                          const Point& r,
                                          const std::vector<const BandSector*>& sectors,
                                          std::vector<double>& merged) {
  if (sectors.empty()) return cuts;
  merged = cuts;
  for (const BandSector* sector : sectors) LineCuts(from, r, *sector, merged);
  std::sort(merged.begin(), merged.end());
  merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
  return merged;
}

// Cuts from-to where it crosses the edges of the bands near it and tests
// each piece between neighbouring cuts at its middle with drop. When some
// piece goes, hands keep each run of neighbouring kept pieces, merged, that
// is longer than TinyPieceTolerance, and returns true.
template <typename Index, typename Work, typename Drop, typename Keep>
bool SplitLine(const Index& index, Work& work, const Point& from, const Point& to,
               const std::vector<std::uint32_t>& near,
               const std::vector<const BandSector*>& sectors, Drop drop, Keep keep) {
  const Point r = Minus(to, from);
  const std::vector<double>& cuts =
      WithSectorCuts(index.Cuts(from, r, near, work), from, r, sectors, work.Merged);
  const auto at = [&](double t) -> Point {
    if (t == 0.0) return from;
    if (t == 1.0) return to;
    return {from.X + t * r.X, from.Y + t * r.Y};
  };
  std::vector<char>& removed = work.Removed;
  removed.assign(cuts.size() - 1, 0);
  bool anyRemoved = false;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    removed[i] = static_cast<char>(drop(at((cuts[i] + cuts[i + 1]) / 2)));
    anyRemoved = anyRemoved || removed[i] != 0;
  }
  if (!anyRemoved) return false;
  KeptRuns(removed, work.Runs);
  for (const auto& [first, last] : work.Runs) {
    const Point a = at(cuts[first]);
    const Point b = at(cuts[last + 1]);
    if (MyFunc::PointDistance(a.X, a.Y, b.X, b.Y) > MyFunc::TinyPieceTolerance) keep(a, b);
  }
  return true;
}

} // namespace

namespace {

std::vector<std::vector<BandQuad>> OneList(std::vector<BandQuad> quads) {
  std::vector<std::vector<BandQuad>> parts;
  parts.push_back(std::move(quads));
  return parts;
}

} // namespace

ClippingSink::ClippingSink(std::vector<BandQuad> quads, MultiLine::ILineSink& out)
    : ClippingSink(std::move(quads), {}, out) {}

ClippingSink::ClippingSink(std::vector<BandQuad> quads, std::vector<BandSector> sectors,
                           MultiLine::ILineSink& out)
    : ClippingSink(OneList(std::move(quads)), std::move(sectors), out) {}

ClippingSink::ClippingSink(std::vector<std::vector<BandQuad>> quadParts,
                           std::vector<BandSector> sectors, MultiLine::ILineSink& out)
    : index_(std::make_shared<const Index>(std::move(quadParts), std::move(sectors))),
      work_(std::make_unique<Work>()),
      out_(out) {}

ClippingSink::ClippingSink(const ClippingSink& bands, MultiLine::ILineSink& out)
    : index_(bands.index_), work_(std::make_unique<Work>()), out_(out) {}

ClippingSink::~ClippingSink() = default;

void ClippingSink::BeginRow(int row, const Settings::LineRow& line) { out_.BeginRow(row, line); }

void ClippingSink::Line(const Point& from, const Point& to) {
  if (index_->Empty() || !Finite(from) || !Finite(to)) {
    out_.Line(from, to);
    return;
  }
  // The line's box, not the line: a box test is far cheaper than a segment
  // test, and the cuts sort out the few extra candidates.
  const std::vector<std::uint32_t>& near = index_->Near(BoxOf(from, to), chain_, *work_);
  const auto& sectors = work_->NearSectors;
  const auto inside = [&](const Point& middle) {
    return index_->InsideAny(middle, near) || InsideAny(middle, sectors);
  };
  const auto keep = [&](const Point& a, const Point& b) { out_.Line(a, b); };
  if ((near.empty() && sectors.empty()) ||
      !SplitLine(*index_, *work_, from, to, near, sectors, inside, keep)) {
    out_.Line(from, to);
  }
}

std::vector<MyFunc::Segment> ClippingSink::Uncovered(const Point& from, const Point& to) {
  if (!Finite(from) || !Finite(to)) return {};
  const std::vector<std::uint32_t>& near = index_->Near(BoxOf(from, to), chain_, *work_);
  const auto& sectors = work_->NearSectors;
  const auto covered = [&](const Point& middle) {
    return std::any_of(near.begin(), near.end(),
                       [&](std::uint32_t q) { return Covered(middle, index_->Quad(q)); }) ||
           std::any_of(sectors.begin(), sectors.end(),
                       [&](const BandSector* sector) { return Covered(middle, *sector); });
  };
  std::vector<MyFunc::Segment> pieces;
  const auto keep = [&](const Point& a, const Point& b) { pieces.push_back({a, b}); };
  if (!SplitLine(*index_, *work_, from, to, near, sectors, covered, keep) &&
      MyFunc::PointDistance(from.X, from.Y, to.X, to.Y) > MyFunc::TinyPieceTolerance) {
    pieces.push_back({from, to});
  }
  return pieces;
}

// Any arc or whole circle among sector bands: cuts ordered by their angle
// from the arc's start, pieces tested at their middle angle.
void ClippingSink::WideArc(const MultiLine::CornerArc& arc) {
  const Point& c = arc.Centre;
  const double radius = arc.Radius;
  if (!Finite(c) || !std::isfinite(radius) || !(radius > 0.0)) {
    out_.Arc(arc);
    return;
  }
  // The arc's own box: its ends, and the circle's extremes within its sweep.
  Box box{c.X - radius, c.Y - radius, c.X + radius, c.Y + radius};
  if (!arc.Full && Finite(arc.From) && Finite(arc.To)) {
    const double sweepOf = MyFunc::SweepDegrees(arc.StartDegrees, arc.EndDegrees);
    const auto reaches = [&](double angle) {
      return MyFunc::SweepDegrees(arc.StartDegrees, angle) <= sweepOf;
    };
    box = {std::min(arc.From.X, arc.To.X), std::min(arc.From.Y, arc.To.Y),
           std::max(arc.From.X, arc.To.X), std::max(arc.From.Y, arc.To.Y)};
    if (reaches(0.0)) box.MaxX = c.X + radius;
    if (reaches(90.0)) box.MaxY = c.Y + radius;
    if (reaches(180.0)) box.MinX = c.X - radius;
    if (reaches(270.0)) box.MinY = c.Y - radius;
  }
  const std::vector<std::uint32_t>& near = index_->Near(box, chain_, *work_);
  const auto& sectors = work_->NearSectors;
  if (near.empty() && sectors.empty()) {
    out_.Arc(arc);
    return;
  }
  const double start = arc.Full ? 0.0 : arc.StartDegrees;
  const double sweep = arc.Full ? 360.0 : MyFunc::SweepDegrees(arc.StartDegrees, arc.EndDegrees);
  std::vector<Point>& points = work_->Points;
  points.clear();
  for (const std::uint32_t q : near) CirclePoints(c, radius, index_->Quad(q), points);
  for (const BandSector* sector : sectors) CirclePoints(c, radius, *sector, points);
  // (angle from the start, point), within the arc, each angle once.
  std::vector<std::pair<double, Point>>& cuts = work_->ArcCuts;
  cuts.clear();
  for (const Point& x : points) {
    if (!Finite(x)) continue;
    const double key = MyFunc::SweepDegrees(start, MyFunc::DirectionDegrees(x.X - c.X, x.Y - c.Y));
    if (key > 0.0 && key < sweep) cuts.emplace_back(key, x);
  }
  std::sort(cuts.begin(), cuts.end(), [](const auto& l, const auto& r) {
    return l.first < r.first ||
           (l.first == r.first &&
            (l.second.X < r.second.X || (l.second.X == r.second.X && l.second.Y < r.second.Y)));
  });
  cuts.erase(std::unique(cuts.begin(), cuts.end(),
                         [](const auto& l, const auto& r) { return l.first == r.first; }),
             cuts.end());
  // A piece's middle: from its ends' radii where it turns less than half a
  // circle (no trigonometry), else at its middle angle.
  const auto inside = [&](double from, double to, const Point& a, const Point& b) {
    Point m;
    if (!(to - from < 180.0 && ArcMiddle(c, radius, a, b, m))) {
      m = MyFunc::PointOnCircle(c, radius, start + (from + to) / 2);
    }
    return index_->InsideAny(m, near) || InsideAny(m, sectors);
  };
  const auto piece = [&](double from, double to, const Point& a, const Point& b) {
    if (!(MyFunc::PointDistance(a.X, a.Y, b.X, b.Y) > MyFunc::TinyPieceTolerance)) return;
    out_.Arc(ArcPiece(c, radius, from, to, a, b));
  };
  const auto angleOf = [&](const Point& x) {
    return MyFunc::DirectionDegrees(x.X - c.X, x.Y - c.Y);
  };
  if (arc.Full) {
    // A whole circle: kept or left out whole without a cut, else the
    // pieces between the cuts around it, the kept ones over each cut
    // joined.
    if (cuts.empty()) {
      const Point at0{c.X + radius, c.Y};
      if (!(index_->InsideAny(at0, near) || InsideAny(at0, sectors))) out_.Arc(arc);
      return;
    }
    const std::size_t n = cuts.size();
    std::vector<char>& removed = work_->Removed;
    removed.assign(n, 0);
    bool anyRemoved = false;
    for (std::size_t i = 0; i < n; ++i) {
      const double to = i + 1 < n ? cuts[i + 1].first : cuts[0].first + 360.0;
      removed[i] =
          static_cast<char>(inside(cuts[i].first, to, cuts[i].second, cuts[(i + 1) % n].second));
      anyRemoved = anyRemoved || removed[i] != 0;
    }
    if (!anyRemoved) {
      out_.Arc(arc);
      return;
    }
    // Begin after a removed piece, so that every kept run is whole.
    std::size_t first = 0;
    while (!removed[(first + n - 1) % n]) ++first;
    for (std::size_t k = 0; k < n;) {
      const std::size_t i = (first + k) % n;
      if (removed[i]) {
        ++k;
        continue;
      }
      std::size_t last = k;
      while (last + 1 < n && !removed[(first + last + 1) % n]) ++last;
      const Point& a = cuts[i].second;
      const Point& b = cuts[(first + last + 1) % n].second;
      piece(angleOf(a), angleOf(b), a, b);
      k = last + 1;
    }
    return;
  }
  // The arc's ends around its cuts.
  std::vector<std::pair<double, Point>>& ends = cuts;
  ends.insert(ends.begin(), {0.0, arc.From});
  ends.emplace_back(sweep, arc.To);
  std::vector<char>& removed = work_->Removed;
  removed.assign(ends.size() - 1, 0);
  bool anyRemoved = false;
  for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
    removed[i] = static_cast<char>(
        inside(ends[i].first, ends[i + 1].first, ends[i].second, ends[i + 1].second));
    anyRemoved = anyRemoved || removed[i] != 0;
  }
  if (!anyRemoved) {
    out_.Arc(arc);
    return;
  }
  const std::size_t lastEnd = ends.size() - 1;
  KeptRuns(removed, work_->Runs);
  for (const auto& [first, last] : work_->Runs) {
    const Point& a = ends[first].second;
    const Point& b = ends[last + 1].second;
    piece(first == 0 ? arc.StartDegrees : angleOf(a),
          last + 1 == lastEnd ? arc.EndDegrees : angleOf(b), a, b);
  }
}

void ClippingSink::Arc(const MultiLine::CornerArc& arc) {
  if (arc.Full || index_->HasSectors()) {
    WideArc(arc);
    return;
  }
  const Point& c = arc.Centre;
  const double radius = arc.Radius;
  if (index_->Empty() || !Finite(c) || !std::isfinite(radius) || !Finite(arc.From) ||
      !Finite(arc.To)) {
    out_.Arc(arc);
    return;
  }
  const std::vector<std::uint32_t>& near =
      index_->Near(Box{c.X - radius, c.Y - radius, c.X + radius, c.Y + radius}, chain_, *work_);
  if (near.empty()) {
    out_.Arc(arc);
    return;
  }
  // Counter-clockwise from start to end, as the host draws it.
  const bool forward = Cross(Minus(arc.From, c), Minus(arc.To, c)) > 0.0;
  const Point start = forward ? arc.From : arc.To;
  const Point end = forward ? arc.To : arc.From;
  const Point rs = Minus(start, c);
  const Point re = Minus(end, c);

  // Cut points with their order key: minus the cosine of the angle from
  // the start, scaled by the radius squared.
  std::vector<std::pair<double, Point>> cuts;
  for (const std::uint32_t q : near) {
    ForEachEdge(index_->Quad(q), [&](const Point& e0, const Point& e1) {
      const Point s = Minus(e1, e0);
      const Point w = Minus(e0, c);
      const double a = Dot(s, s);
      if (!(a > 0.0)) return;
      const double b = 2.0 * Dot(w, s);
      const double disc = b * b - 4.0 * a * (Dot(w, w) - radius * radius);
      if (!(disc >= 0.0)) return;
      const double root = std::sqrt(disc);
      for (const double u : {(-b - root) / (2.0 * a), (-b + root) / (2.0 * a)}) {
        if (!(u >= 0.0 && u <= 1.0)) continue;
        const Point x{e0.X + u * s.X, e0.Y + u * s.Y};
        const Point rx = Minus(x, c);
        const double key = -Dot(rs, rx);
        // A key that overflowed would break the sort's ordering.
        if (std::isfinite(key) && Finite(x) && Cross(rs, rx) > 0.0 && Cross(rx, re) > 0.0) {
          cuts.emplace_back(key, x);
        }
      }
    });
  }
  std::sort(cuts.begin(), cuts.end(), [](const auto& l, const auto& r) {
    return l.first < r.first ||
           (l.first == r.first &&
            (l.second.X < r.second.X || (l.second.X == r.second.X && l.second.Y < r.second.Y)));
  });
  std::vector<Point> ends{start};
  for (const auto& cut : cuts) {
    const Point& last = ends.back();
    if (cut.second.X != last.X || cut.second.Y != last.Y) ends.push_back(cut.second);
  }
  ends.push_back(end);

  std::vector<char>& removed = work_->Removed;
  removed.assign(ends.size() - 1, 0);
  bool anyRemoved = false;
  for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
    Point middle = ends[i];
    ArcMiddle(c, radius, ends[i], ends[i + 1], middle);
    removed[i] = static_cast<char>(index_->InsideAny(middle, near));
    anyRemoved = anyRemoved || removed[i] != 0;
  }
  if (!anyRemoved) {
    out_.Arc(arc);
    return;
  }
  const std::size_t lastEnd = ends.size() - 1;
  KeptRuns(removed, work_->Runs);
  for (const auto& [first, last] : work_->Runs) {
    const Point& a = ends[first];
    const Point& b = ends[last + 1];
    if (!(MyFunc::PointDistance(a.X, a.Y, b.X, b.Y) > MyFunc::TinyPieceTolerance)) continue;
    out_.Arc(ArcPiece(
        c, radius, first == 0 ? arc.StartDegrees : MyFunc::DirectionDegrees(a.X - c.X, a.Y - c.Y),
        last + 1 == lastEnd ? arc.EndDegrees : MyFunc::DirectionDegrees(b.X - c.X, b.Y - c.Y), a,
        b));
  }
}

} // namespace Walls
