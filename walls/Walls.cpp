#include "walls/Walls.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "walls/Chains.h"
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
  if (selectColor < 1 || selectColor > 265) return 0;
  return ZizAvodi::MapColorIndex(selectColor);
}

Outcome DrawSelection(const Selection& selection, const Settings::PresetTable& table, double scale,
                      MultiLine::ILineSink& sink, ITypeObserver* observer) {
  std::vector<MyFunc::Segment> segments;
  segments.reserve(selection.Lines.size());
  for (const SelectedLine& line : selection.Lines) segments.push_back(line.Segment);
  if (observer != nullptr) observer->BeginType(table.CurrentPreset);
  return DrawWalls(segments, table.Preset(table.CurrentPreset), scale, sink)
             ? Outcome::Drawn
             : Outcome::NothingSelected;
}

bool DrawWalls(const std::vector<MyFunc::Segment>& segments, const Settings::TLineTable& preset,
               double scale, MultiLine::ILineSink& sink) {
  const std::vector<Chain> chains = ChainSegments(segments);
  if (chains.empty()) return false;
  ClippingSink clipped(BandQuads(chains, preset, scale), sink);
  // One copy whose caps follow each chain's free ends.
  Settings::TLineTable drawn = preset;
  for (std::size_t i = 0; i < chains.size(); ++i) {
    const Chain& chain = chains[i];
    drawn.Options.StartCap = preset.Options.StartCap && chain.FreeStart;
    drawn.Options.EndCap = preset.Options.EndCap && chain.FreeEnd;
    clipped.SetChain(static_cast<int>(i));
    MultiLine::BuildRows(chain.Points, drawn, scale, clipped);
  }
  return true;
}

} // namespace Walls
