#include "walls/Walls.h"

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
