#include "walls/Walls.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

#include "walls/Chains.h"
#include "walls/Curves.h"
#include "walls/Joints.h"
#include "walls/Junctions.h"
#include "walls/Parallel.h"

namespace Walls {

SelectedLine Selection::Line(std::size_t i) const {
  if (StoreLines == nullptr) return Lines[i];
  const ZizAvodi::TJwwEntLine& line = (*StoreLines)[static_cast<std::int32_t>(i)];
  return {{{line.X1, line.Y1}, {line.X2, line.Y2}}, line.Attr.Color};
}

Selection SelectedElements(const ZizAvodi::ExchangeState& state) {
  Selection selection;
  // Not copied: a large selection's lines are many megabytes.
  selection.StoreLines = &state.Lines;
  for (std::int32_t i = 0; i < state.Circles.Count(); ++i) {
    const ZizAvodi::TJwwEntCircle& c = state.Circles[i];
    if (!(std::isfinite(c.N1) && std::isfinite(c.N2) && std::isfinite(c.N3))) continue;
    if (!(c.N3 > MyFunc::JoinTolerance)) continue;
    selection.Circles.push_back({{c.N1, c.N2}, c.N3, c.Attr.Color});
  }
  for (std::int32_t i = 0; i < state.Arcs.Count(); ++i) {
    const ZizAvodi::TJwwEntArc& a = state.Arcs[i];
    const double numbers[] = {a.N1, a.N2, a.N3, a.N4, a.N5, a.N6, a.N7};
    if (!std::all_of(std::begin(numbers), std::end(numbers),
                     [](double v) { return std::isfinite(v); })) {
      continue;
    }
    if (!(std::fabs(a.N6 - 1.0) <= 1e-9) || !(a.N3 > MyFunc::JoinTolerance)) continue;
    const double start = a.N4 + a.N7;
    const double end = a.N5 + a.N7;
    if (std::fmod(end - start, 360.0) == 0.0) continue; // no sweep
    selection.Arcs.push_back({{a.N1, a.N2}, a.N3, start, end, a.Attr.Color});
  }
  return selection;
}

std::vector<MyFunc::Segment> SelectedSegments(const ZizAvodi::ExchangeState& state) {
  std::vector<MyFunc::Segment> segments;
  segments.reserve(static_cast<std::size_t>(state.Lines.Count()));
  for (std::int32_t i = 0; i < state.Lines.Count(); ++i) {
    const ZizAvodi::TJwwEntLine& line = state.Lines[i];
    segments.push_back({{line.X1, line.Y1}, {line.X2, line.Y2}});
  }
  return segments;
}

std::int32_t ClaimedColor(std::int32_t selectColor) {
  if (selectColor < 1 || selectColor > Settings::MaxSelectColor) return 0;
  return ZizAvodi::MapColorIndex(selectColor);
}

namespace {

using MyFunc::Point;

// The lines of a store, read where it keeps them: a record's four
// coordinates follow one another, and the store's blocks are the view's.
using StoreLine = ZizAvodi::TJwwEntLine;
static_assert(std::is_standard_layout_v<StoreLine>);
static_assert(offsetof(StoreLine, Y1) == offsetof(StoreLine, X1) + sizeof(double) &&
              offsetof(StoreLine, X2) == offsetof(StoreLine, X1) + 2 * sizeof(double) &&
              offsetof(StoreLine, Y2) == offsetof(StoreLine, X1) + 3 * sizeof(double));
static_assert(SegmentView::BlockRecords == ZizAvodi::BlockList<StoreLine>::BlockSize);

SegmentView StoreView(const ZizAvodi::BlockList<StoreLine>& lines) {
  std::vector<const char*> blocks;
  blocks.reserve(static_cast<std::size_t>(lines.BlockCount()));
  const auto count = static_cast<std::size_t>(
      std::min(lines.Count(), lines.BlockCount() * ZizAvodi::BlockList<StoreLine>::BlockSize));
  for (std::int32_t b = 0; b < lines.BlockCount(); ++b) {
    blocks.push_back(reinterpret_cast<const char*>(lines.Block(b)) + offsetof(StoreLine, X1));
  }
  return {std::move(blocks), sizeof(StoreLine), count};
}

// What each chain is drawn with: presets by type.
struct Kinds {
  std::vector<const Settings::TLineTable*> Presets;
  // Copies whose caps are set chain by chain, made once per type.
  std::vector<Settings::TLineTable> Drawn;
  std::vector<bool> Made;
};

Extent ExtentOf(const Settings::TLineTable& preset, double scale) {
  Extent e;
  e.Rows = MultiLine::RowExtent(preset, scale, e.Min, e.Max);
  e.Band = e.Rows && e.Max - e.Min > MyFunc::TinyPieceTolerance;
  return e;
}

// The pen of the first enabled row at offset d.
int RowAt(const Settings::TLineTable& preset, double scale, double d) {
  for (int r = 1; r <= Settings::RowCount; ++r) {
    const Settings::LineRow& row = preset.Row(r);
    if (row.Enabled && (row.PaperUnit ? row.Interval * scale : row.Interval) == d) return r;
  }
  return 0;
}

// A wall's end edge across its band where it ends at a node other lines
// meet: what no other band covers, each piece in the pen of the face it
// lies nearer to.
void EndEdge(const Point& inner, const Point& outer, const Point& node, const Point& along,
             const Settings::TLineTable& preset, double scale, const Extent& extent,
             ClippingSink& clipper, MultiLine::ILineSink& sink) {
  const double middle = (extent.Min + extent.Max) / 2;
  for (const MyFunc::Segment& piece : clipper.Uncovered(inner, outer)) {
    const Point m{(piece.A.X + piece.B.X) / 2, (piece.A.Y + piece.B.Y) / 2};
    const double offset = (m.Y - node.Y) * along.X - (m.X - node.X) * along.Y;
    const int row = RowAt(preset, scale, offset > middle ? extent.Max : extent.Min);
    if (row == 0) continue;
    sink.BeginRow(row, preset.Row(row));
    sink.Line(piece.A, piece.B);
  }
}

// A round wall: a circle, or an arc whose ends meet, with its type.
struct Round {
  Point Centre;
  double Radius = 0.0;
  int Type = 0;
};

// A straight chain's band corners at both faces at its two ends, kept for
// the end edges.
struct BandEnds {
  Point StartInner, StartOuter, EndInner, EndOuter;
};

// Everything the chains are drawn from, made before the first is drawn.
struct Drawing {
  const std::vector<Chain>& Chains;
  const std::vector<Round>& Rounds;
  const std::vector<CurvedChain>& Curved;
  const std::vector<int>& CurvedOf;
  const std::vector<JointEnds>& Joints;
  const std::vector<BandEnds>& Ends;
  const std::vector<Extent>& Extents;
  double Scale;
};

// Walls first to last: chains, then round walls (numbered after them).
void DrawRange(const Drawing& d, std::size_t first, std::size_t last, Kinds& kinds,
               ClippingSink& clipped, MultiLine::ILineSink& sink, ITypeObserver* observer);

// Below this many chain points the threads cost more than they save.
constexpr std::size_t PointsWorthParts = 4096;

// A chain's work: its points, and an arc step's rows as much again.
std::size_t ChainWork(const Chain& chain) { return chain.Points.size() + 4 * chain.Steps.size(); }

// A wall's work: a chain's, or a round wall's rows, about a few points'.
std::size_t WorkOf(const Drawing& d, std::size_t wall) {
  constexpr std::size_t RoundWork = 8;
  return wall < d.Chains.size() ? ChainWork(d.Chains[wall]) : RoundWork;
}

// Large selections: the walls cut into consecutive ranges of about equal
// work, many more than the threads so that no thread is left with the slow
// end of the plan, each range drawn into a part of sink, the parts handed
// on in order. Every wall is drawn exactly as alone (the bands are fixed,
// the caps set chain by chain), so the records do not depend on which
// thread drew what. False where the sink takes no parts or the work is too
// small: then nothing was drawn.
bool DrawInParts(const Drawing& d, const Kinds& kinds, const ClippingSink& clipped,
                 MultiLine::ILineSink& sink) {
  const std::size_t walls = d.Chains.size() + d.Rounds.size();
  std::size_t points = 0;
  for (std::size_t i = 0; i < walls; ++i) points += WorkOf(d, i);
  if (points < PointsWorthParts) return false;
  const std::size_t count = std::min<std::size_t>(16 * ThreadCount(), walls);
  std::vector<std::unique_ptr<MultiLine::ILinePart>> parts;
  for (std::size_t k = 0; k < count; ++k) {
    parts.push_back(sink.NewPart());
    if (!parts.back()) return false;
  }
  const std::vector<std::size_t> ends =
      Ranges(walls, count, [&](std::size_t i) { return WorkOf(d, i); });
  // Parts are handed on in order as soon as they and all before them are
  // drawn, by whichever thread finds itself first to do so, while the others
  // draw on: the hand-on overlaps the drawing, and each part's memory is let
  // go early. One thread hands on at a time.
  std::mutex lock;
  std::vector<char> drawn(count, 0);
  std::size_t handed = 0;
  bool handing = false;
  OnThreads(count, [&](std::size_t part) {
    Kinds own = kinds;
    ClippingSink clips(clipped, *parts[part]);
    DrawRange(d, ends[part], ends[part + 1], own, clips, *parts[part], nullptr);
    {
      const std::lock_guard guard(lock);
      drawn[part] = 1;
      if (handing) return; // the thread that hands on comes to it
      handing = true;
    }
    for (;;) {
      std::size_t next = 0;
      {
        const std::lock_guard guard(lock);
        if (handed == count || !drawn[handed]) {
          handing = false;
          return;
        }
        next = handed;
      }
      parts[next]->HandOn();
      const std::lock_guard guard(lock);
      ++handed;
    }
  });
  // Every part drawn was handed on above; this only makes sure of it.
  for (; handed < count; ++handed) parts[handed]->HandOn();
  return true;
}

// The bands of some chains, in chain order, and the layouts of those with
// arc steps.
struct Bands {
  std::vector<BandQuad> Quads;
  std::vector<BandSector> Sectors;
  std::vector<CurvedChain> Curved;
};

void DrawChains(const std::vector<Chain>& chains, const std::vector<ArcElement>& arcs,
                const std::vector<Round>& rounds, Kinds& kinds, double scale,
                MultiLine::ILineSink& sink, ITypeObserver* observer) {
  std::vector<Extent> extents(chains.size());
  for (std::size_t i = 0; i < chains.size(); ++i) {
    extents[i] = ExtentOf(*kinds.Presets[static_cast<std::size_t>(chains[i].Type)], scale);
  }
  const std::vector<JointEnds> joints = FindJoints(chains, extents, arcs);
  // Band corners at both faces, kept for the end edges.
  std::vector<BandEnds> bandEnds(chains.size());
  std::vector<int> curvedOf(chains.size(), -1);
  // Chains first to last into bands; curvedOf numbers the layouts from 0.
  const auto bandsOf = [&](std::size_t first, std::size_t last, Bands& out) {
    std::size_t segments = 0;
    for (std::size_t i = first; i < last; ++i) segments += chains[i].Points.size();
    out.Quads.reserve(segments);
    std::vector<Point> inner;
    std::vector<Point> outer;
    for (std::size_t i = first; i < last; ++i) {
      const Chain& chain = chains[i];
      if (!chain.Steps.empty()) {
        curvedOf[i] = static_cast<int>(out.Curved.size());
        out.Curved.emplace_back(chain, arcs, *kinds.Presets[static_cast<std::size_t>(chain.Type)],
                                scale, extents[i], joints[i]);
        out.Curved.back().AppendBands(static_cast<int>(i), out.Quads, out.Sectors);
        continue;
      }
      if (!extents[i].Band) continue;
      inner = MultiLine::MitredVertices(chain.Points, extents[i].Min, &joints[i]);
      outer = MultiLine::MitredVertices(chain.Points, extents[i].Max, &joints[i]);
      AppendBand(out.Quads, static_cast<int>(i), inner, outer, chain.Closed);
      bandEnds[i] = {inner.front(), outer.front(), inner.back(), outer.back()};
    }
  };
  std::size_t points = 0;
  for (const Chain& chain : chains) points += chain.Points.size();
  // A large selection's bands are made in ranges on several threads, then
  // put together in chain order: the same bands as made in one pass.
  const std::size_t count = points < PointsWorthParts ? 1 : 4 * ThreadCount();
  const std::vector<std::size_t> ends =
      Ranges(chains.size(), count, [&](std::size_t i) { return ChainWork(chains[i]); });
  std::vector<Bands> made(count);
  OnThreads(count, [&](std::size_t k) { bandsOf(ends[k], ends[k + 1], made[k]); });
  // The quads stay in their parts: the index takes each to its place.
  std::vector<std::vector<BandQuad>> quadParts(count);
  quadParts[0] = std::move(made[0].Quads);
  // Room for every sector at once: they are large, and many.
  std::size_t sectorCount = rounds.size();
  std::size_t curvedCount = 0;
  for (const Bands& part : made) {
    sectorCount += part.Sectors.size();
    curvedCount += part.Curved.size();
  }
  Bands all = std::move(made[0]);
  all.Sectors.reserve(sectorCount);
  all.Curved.reserve(curvedCount);
  for (std::size_t k = 1; k < count; ++k) {
    Bands& part = made[k];
    quadParts[k] = std::move(part.Quads);
    all.Sectors.insert(all.Sectors.end(), part.Sectors.begin(), part.Sectors.end());
    const auto offset = static_cast<int>(all.Curved.size());
    for (std::size_t i = ends[k]; i < ends[k + 1]; ++i) {
      if (curvedOf[i] >= 0) curvedOf[i] += offset;
    }
    std::move(part.Curved.begin(), part.Curved.end(), std::back_inserter(all.Curved));
    part = Bands{};
  }
  std::vector<BandSector>& sectors = all.Sectors;
  const std::vector<CurvedChain>& curved = all.Curved;
  for (std::size_t k = 0; k < rounds.size(); ++k) {
    const Round& round = rounds[k];
    BandSector ring;
    if (RoundWallBand(round.Centre, round.Radius,
                      ExtentOf(*kinds.Presets[static_cast<std::size_t>(round.Type)], scale),
                      static_cast<int>(chains.size() + k), ring)) {
      sectors.push_back(ring);
    }
  }
  ClippingSink clipped(std::move(quadParts), std::move(sectors), sink);
  const Drawing drawing{chains, rounds, curved, curvedOf, joints, bandEnds, extents, scale};
  if (observer == nullptr && DrawInParts(drawing, kinds, clipped, sink)) return;
  DrawRange(drawing, 0, chains.size() + rounds.size(), kinds, clipped, sink, observer);
}

void DrawRange(const Drawing& d, std::size_t first, std::size_t last, Kinds& kinds,
               ClippingSink& clipped, MultiLine::ILineSink& sink, ITypeObserver* observer) {
  const std::vector<Chain>& chains = d.Chains;
  const std::vector<Round>& rounds = d.Rounds;
  const std::vector<JointEnds>& joints = d.Joints;
  const std::vector<Extent>& extents = d.Extents;
  const double scale = d.Scale;
  int lastType = -1;
  const auto begin = [&](int type) {
    if (observer != nullptr && type != lastType) observer->BeginType(type);
    lastType = type;
  };
  for (std::size_t i = first; i < std::min(last, chains.size()); ++i) {
    const Chain& chain = chains[i];
    const auto type = static_cast<std::size_t>(chain.Type);
    const Settings::TLineTable& preset = *kinds.Presets[type];
    if (!kinds.Made[type]) {
      kinds.Drawn[type] = preset;
      kinds.Made[type] = true;
    }
    Settings::TLineTable& drawn = kinds.Drawn[type];
    drawn.Options.StartCap = preset.Options.StartCap && chain.FreeStart;
    drawn.Options.EndCap = preset.Options.EndCap && chain.FreeEnd;
    begin(chain.Type);
    clipped.SetChain(static_cast<int>(i));
    if (d.CurvedOf[i] >= 0) {
      d.Curved[static_cast<std::size_t>(d.CurvedOf[i])].Draw(drawn, clipped, sink);
      continue;
    }
    MultiLine::BuildRows(chain.Points, drawn, scale, clipped, &joints[i]);
    if (chain.Closed || !extents[i].Band) continue;
    const std::vector<Point>& p = chain.Points;
    const std::size_t n = p.size();
    // Where both walls end on a joint line, neither needs an end edge.
    if (chain.StartArms >= 2 && !(joints[i].Start.Set && joints[i].Start.OtherBand)) {
      EndEdge(d.Ends[i].StartInner, d.Ends[i].StartOuter, p[0],
              MyFunc::UnitDirection(p[1].X - p[0].X, p[1].Y - p[0].Y), preset, scale, extents[i],
              clipped, sink);
    }
    if (chain.EndArms >= 2 && !(joints[i].End.Set && joints[i].End.OtherBand)) {
      EndEdge(d.Ends[i].EndInner, d.Ends[i].EndOuter, p[n - 1],
              MyFunc::UnitDirection(p[n - 1].X - p[n - 2].X, p[n - 1].Y - p[n - 2].Y), preset,
              scale, extents[i], clipped, sink);
    }
  }
  for (std::size_t k = std::max(first, chains.size()) - chains.size();
       k < rounds.size() && chains.size() + k < last; ++k) {
    const Round& round = rounds[k];
    begin(round.Type);
    clipped.SetChain(static_cast<int>(chains.size() + k));
    DrawRoundWall(round.Centre, round.Radius, *kinds.Presets[static_cast<std::size_t>(round.Type)],
                  scale, clipped);
  }
}

bool Claims(const Settings::PresetTable& table,
            std::array<std::int32_t, Settings::PresetCount + 1>& claims) {
  bool any = false;
  for (int p = 1; p <= Settings::PresetCount; ++p) {
    claims[static_cast<std::size_t>(p)] = ClaimedColor(table.Preset(p).Options.SelectColor);
    any = any || claims[static_cast<std::size_t>(p)] != 0;
  }
  return any;
}

} // namespace

Outcome DrawSelection(const Selection& selection, const Settings::PresetTable& table, double scale,
                      MultiLine::ILineSink& sink, ITypeObserver* observer) {
  std::array<std::int32_t, Settings::PresetCount + 1> claims{};
  const bool claiming = Claims(table, claims);
  // The lowest-numbered preset that claims the colour, or the current one
  // when no preset claims any; -1 leaves the element out.
  const auto typeOf = [&](std::int32_t color) {
    if (!claiming) return static_cast<int>(table.CurrentPreset);
    for (int p = 1; p <= Settings::PresetCount; ++p) {
      if (claims[static_cast<std::size_t>(p)] == color) return p;
    }
    return -1;
  };
  // Without claims every line is drawn, read where it lies in the
  // selection; with them, the claimed lines are gathered.
  std::vector<MyFunc::Segment> segments;
  std::vector<int> types;
  bool anyClaimed = false;
  bool anyShape = !selection.Arcs.empty() || !selection.Circles.empty();
  const std::size_t lineCount = selection.LineCount();
  if (!claiming) {
    types.assign(lineCount, static_cast<int>(table.CurrentPreset));
  } else {
    segments.reserve(lineCount);
    types.reserve(lineCount);
    for (std::size_t i = 0; i < lineCount; ++i) {
      const SelectedLine line = selection.Line(i);
      const int type = typeOf(line.Color);
      if (type < 0) {
        const MyFunc::Segment& s = line.Segment;
        anyShape = anyShape ||
                   !(MyFunc::PointDistance(s.A.X, s.A.Y, s.B.X, s.B.Y) <= MyFunc::JoinTolerance);
        continue;
      }
      anyClaimed = true;
      segments.push_back(line.Segment);
      types.push_back(type);
    }
  }
  std::vector<ArcElement> arcs;
  std::vector<int> arcTypes;
  for (const SelectedArc& arc : selection.Arcs) {
    const int type = typeOf(arc.Color);
    if (type < 0) continue;
    anyClaimed = true;
    arcs.push_back({arc.Centre, arc.Radius, arc.StartDegrees, arc.EndDegrees});
    arcTypes.push_back(type);
  }
  std::vector<Round> rounds;
  for (const SelectedCircle& circle : selection.Circles) {
    const int type = typeOf(circle.Color);
    if (type < 0) continue;
    anyClaimed = true;
    rounds.push_back({circle.Centre, circle.Radius, type});
  }
  std::vector<int> closedArcs;
  const SegmentView lines = claiming ? SegmentView(segments)
                            : selection.StoreLines != nullptr
                                ? StoreView(*selection.StoreLines)
                                : SegmentView(selection.Lines, &SelectedLine::Segment);
  const std::vector<Chain> chains = ChainElements(lines, types, arcs, arcTypes, closedArcs);
  for (const int a : closedArcs) {
    const ArcElement& arc = arcs[static_cast<std::size_t>(a)];
    rounds.push_back({arc.Centre, arc.Radius, arcTypes[static_cast<std::size_t>(a)]});
  }
  if (chains.empty() && rounds.empty()) {
    return claiming && !anyClaimed && anyShape ? Outcome::NothingClaimed : Outcome::NothingSelected;
  }
  Kinds kinds;
  kinds.Presets.resize(Settings::PresetCount + 1);
  for (int p = 0; p <= Settings::PresetCount; ++p) {
    kinds.Presets[static_cast<std::size_t>(p)] = &table.Preset(p);
  }
  kinds.Drawn.resize(kinds.Presets.size());
  kinds.Made.assign(kinds.Presets.size(), false);
  DrawChains(chains, arcs, rounds, kinds, scale, sink, observer);
  return Outcome::Drawn;
}

bool DrawWalls(const std::vector<MyFunc::Segment>& segments, const Settings::TLineTable& preset,
               double scale, MultiLine::ILineSink& sink) {
  const std::vector<Chain> chains = ChainSegments(segments);
  if (chains.empty()) return false;
  Kinds kinds;
  kinds.Presets = {&preset};
  kinds.Drawn.resize(1);
  kinds.Made = {false};
  DrawChains(chains, {}, {}, kinds, scale, sink, nullptr);
  return true;
}

} // namespace Walls
