#include "walls/Walls.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "walls/Chains.h"
#include "walls/Curves.h"
#include "walls/Joints.h"
#include "walls/Junctions.h"

namespace Walls {

Selection SelectedElements(const ZizAvodi::ExchangeState& state) {
  Selection selection;
  selection.Lines.reserve(static_cast<std::size_t>(state.Lines.Count()));
  for (std::int32_t i = 0; i < state.Lines.Count(); ++i) {
    const ZizAvodi::TJwwEntLine& line = state.Lines[i];
    selection.Lines.push_back({{{line.X1, line.Y1}, {line.X2, line.Y2}}, line.Attr.Color});
  }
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

void DrawChains(const std::vector<Chain>& chains, const std::vector<ArcElement>& arcs,
                const std::vector<Round>& rounds, Kinds& kinds, double scale,
                MultiLine::ILineSink& sink, ITypeObserver* observer) {
  std::vector<Extent> extents(chains.size());
  for (std::size_t i = 0; i < chains.size(); ++i) {
    extents[i] = ExtentOf(*kinds.Presets[static_cast<std::size_t>(chains[i].Type)], scale);
  }
  const std::vector<JointEnds> joints = FindJoints(chains, extents, arcs);
  // Band corners at both faces, kept for the end edges.
  std::vector<std::vector<Point>> inner(chains.size());
  std::vector<std::vector<Point>> outer(chains.size());
  std::vector<BandQuad> quads;
  std::vector<BandSector> sectors;
  std::vector<CurvedChain> curved;
  std::vector<int> curvedOf(chains.size(), -1);
  for (std::size_t i = 0; i < chains.size(); ++i) {
    const Chain& chain = chains[i];
    if (!chain.Steps.empty()) {
      curvedOf[i] = static_cast<int>(curved.size());
      curved.emplace_back(chain, arcs, *kinds.Presets[static_cast<std::size_t>(chain.Type)], scale,
                          extents[i], joints[i]);
      curved.back().AppendBands(static_cast<int>(i), quads, sectors);
      continue;
    }
    if (!extents[i].Band) continue;
    inner[i] = MultiLine::MitredVertices(chain.Points, extents[i].Min, &joints[i]);
    outer[i] = MultiLine::MitredVertices(chain.Points, extents[i].Max, &joints[i]);
    AppendBand(quads, static_cast<int>(i), inner[i], outer[i], chain.Closed);
  }
  for (std::size_t k = 0; k < rounds.size(); ++k) {
    const Round& round = rounds[k];
    BandSector ring;
    if (RoundWallBand(round.Centre, round.Radius,
                      ExtentOf(*kinds.Presets[static_cast<std::size_t>(round.Type)], scale),
                      static_cast<int>(chains.size() + k), ring)) {
      sectors.push_back(ring);
    }
  }
  ClippingSink clipped(std::move(quads), std::move(sectors), sink);
  int lastType = -1;
  const auto begin = [&](int type) {
    if (observer != nullptr && type != lastType) observer->BeginType(type);
    lastType = type;
  };
  for (std::size_t i = 0; i < chains.size(); ++i) {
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
    if (curvedOf[i] >= 0) {
      curved[static_cast<std::size_t>(curvedOf[i])].Draw(drawn, clipped, sink);
      continue;
    }
    MultiLine::BuildRows(chain.Points, drawn, scale, clipped, &joints[i]);
    if (chain.Closed || !extents[i].Band) continue;
    const std::vector<Point>& p = chain.Points;
    const std::size_t n = p.size();
    // Where both walls end on a joint line, neither needs an end edge.
    if (chain.StartArms >= 2 && !(joints[i].Start.Set && joints[i].Start.OtherBand)) {
      EndEdge(inner[i].front(), outer[i].front(), p[0],
              MyFunc::UnitDirection(p[1].X - p[0].X, p[1].Y - p[0].Y), preset, scale, extents[i],
              clipped, sink);
    }
    if (chain.EndArms >= 2 && !(joints[i].End.Set && joints[i].End.OtherBand)) {
      EndEdge(inner[i].back(), outer[i].back(), p[n - 1],
              MyFunc::UnitDirection(p[n - 1].X - p[n - 2].X, p[n - 1].Y - p[n - 2].Y), preset,
              scale, extents[i], clipped, sink);
    }
  }
  for (std::size_t k = 0; k < rounds.size(); ++k) {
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
  std::vector<MyFunc::Segment> segments;
  std::vector<int> types;
  segments.reserve(selection.Lines.size());
  types.reserve(selection.Lines.size());
  bool anyClaimed = false;
  bool anyShape = !selection.Arcs.empty() || !selection.Circles.empty();
  for (const SelectedLine& line : selection.Lines) {
    const int type = typeOf(line.Color);
    if (type < 0) {
      const MyFunc::Segment& s = line.Segment;
      anyShape =
          anyShape || !(MyFunc::PointDistance(s.A.X, s.A.Y, s.B.X, s.B.Y) <= MyFunc::JoinTolerance);
      continue;
    }
    anyClaimed = true;
    segments.push_back(line.Segment);
    types.push_back(type);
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
  const std::vector<Chain> chains = ChainElements(segments, types, arcs, arcTypes, closedArcs);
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
