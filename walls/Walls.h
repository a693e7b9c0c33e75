// Walls from the drawing: presets drawn along every line the user selected
// in the host, joined into chains, with clean junctions. Presets may claim
// the centre lines of a colour; then each line is drawn with the preset of
// its colour and lines of no claimed colour are left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/MyFunc.h"
#include "exchange/ZizAvodi.h"
#include "multiline/MultiLine.h"
#include "settings/Presets.h"

namespace Walls {

// A selected line with the colour the host drew it in (its attribute
// head's colour: the host's colour number, 1..9 or 100..356).
struct SelectedLine {
  MyFunc::Segment Segment;
  std::int32_t Color = 0;
};

// A selected circular arc: counter-clockwise from StartDegrees to
// EndDegrees (the record's angles with its tilt added) about Centre.
struct SelectedArc {
  MyFunc::Point Centre;
  double Radius = 0.0;
  double StartDegrees = 0.0;
  double EndDegrees = 0.0;
  std::int32_t Color = 0;
};

struct SelectedCircle {
  MyFunc::Point Centre;
  double Radius = 0.0;
  std::int32_t Color = 0;
};

struct Selection {
  // The lines given, or where StoreLines is set, the lines of an exchange
  // store, read where it keeps them (it must outlive the selection).
  std::vector<SelectedLine> Lines;
  const ZizAvodi::BlockList<ZizAvodi::TJwwEntLine>* StoreLines = nullptr;
  std::vector<SelectedArc> Arcs;
  std::vector<SelectedCircle> Circles;
  std::size_t LineCount() const {
    return StoreLines != nullptr ? static_cast<std::size_t>(StoreLines->Count()) : Lines.size();
  }
  SelectedLine Line(std::size_t i) const;
  bool Empty() const { return LineCount() == 0 && Arcs.empty() && Circles.empty(); }
};

// Every line of the store's line list (polylines' lines included), in
// store order, read where the store keeps them; the arcs and circles that
// can be walls, in store order: circular (flatness 1), a radius above the
// join distance, a sweep, and finite numbers only.
Selection SelectedElements(const ZizAvodi::ExchangeState& state);
std::vector<MyFunc::Segment> SelectedSegments(const ZizAvodi::ExchangeState& state);

// The host's colour number that a preset's SelectColor (a position in the
// rows' colour list) claims, or 0 for none.
std::int32_t ClaimedColor(std::int32_t selectColor);

// Told which preset draws the walls whose rows follow (the preview pales
// the walls of other presets than the visible one).
class ITypeObserver {
 public:
  virtual ~ITypeObserver() = default;
  virtual void BeginType(int preset) = 0;
};

enum class Outcome {
  Drawn,
  NothingSelected, // no line to draw
  NothingClaimed,  // presets claim colours and no selected line has one
};

// Draws the selection with the table's presets: by claimed colours, or all
// with the current preset when no preset claims one.
Outcome DrawSelection(const Selection& selection, const Settings::PresetTable& table, double scale,
                      MultiLine::ILineSink& sink, ITypeObserver* observer = nullptr);

// Draws each chain of segments with one preset, as a continuous run draws a
// picked path, chains in the order of their first lines, each clipped by the
// bands of the others; caps only at free ends. False, with nothing drawn,
// when no line is left to chain.
bool DrawWalls(const std::vector<MyFunc::Segment>& segments, const Settings::TLineTable& preset,
               double scale, MultiLine::ILineSink& sink);

} // namespace Walls
