// Times the model of one preview redraw: ten enabled rows (both sides,
// chamfers, paper units, several pens) built along both sample paths, then
// fitted to a window and turned into pixels as the window layer does; the
// same along a picked zigzag of 99 points; and the walls of a generated
// plan's selection of 1,000 and 10,000 lines, as the dialog opened on it
// rebuilds them after every edit.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "GenerateExchange.h"
#include "common/MyFunc.h"
#include "exchange/ZizAvodi.h"
#include "preview/PreviewModel.h"
#include "settings/Presets.h"
#include "walls/Walls.h"

namespace {

Settings::TLineTable TenRows() {
  Settings::TLineTable preset;
  for (int r = 1; r <= Settings::RowCount; ++r) {
    Settings::LineRow& row = preset.Row(r);
    row.Enabled = true;
    row.Interval = (r - 5.5) * 30.0;
    row.Chamfer = r % 3 == 0 ? 0.0 : 12.0 * r;
    row.PaperUnit = r % 4 == 0;
    row.Color = r * 7;
    row.LineType = r * 3;
    row.LineWidth = r * 20 - 30;
  }
  return preset;
}

double Pixels(const Preview::Picture& picture) {
  const Preview::Fit fit = Preview::FitTo(picture.Extent, 480, 360, 24);
  double sum = 0;
  for (const auto& s : picture.Strokes) sum += fit.X(s.A.X) + fit.Y(s.A.Y) + fit.X(s.B.X);
  for (const auto& element : picture.Selected) {
    for (const auto& p : element) sum += fit.X(p.X) + fit.Y(p.Y);
  }
  return sum;
}

void PreviewRedraw(benchmark::State& state, int points) {
  ZizAvodi::ResetExchangeState();
  const Settings::TLineTable preset = TenRows();
  std::vector<MyFunc::Point> picked;
  for (int i = 0; i < points; ++i) picked.push_back({i * 1200.0, i % 2 * 2725.5 + i % 3 * 450.0});
  std::size_t strokes = 0;
  for (auto _ : state) {
    const Preview::Picture picture = Preview::BuildPicture(preset, 50.0, picked);
    benchmark::DoNotOptimize(Pixels(picture));
    strokes = picture.Strokes.size();
  }
  state.counters["strokes"] = static_cast<double>(strokes);
}
BENCHMARK_CAPTURE(PreviewRedraw, samples, 0)
    ->Name("PreviewRedraw/10rows2paths")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PreviewRedraw, picked, 99)
    ->Name("PreviewRedraw/10rows99picked")
    ->Unit(benchmark::kMicrosecond);

// The wall of the select run's benchmark (tests/bench/walls.preset): two
// rows 120 apart, chamfered, capped at free ends.
Settings::PresetTable WallTable() {
  Settings::PresetTable table;
  Settings::TLineTable& wall = table.Preset(1);
  for (int r = 1; r <= 2; ++r) {
    Settings::LineRow& row = wall.Row(r);
    row.Enabled = true;
    row.Interval = r == 1 ? 60.0 : -60.0;
    row.Chamfer = 20.0;
    row.Color = 2;
    row.LineType = 1;
  }
  wall.Options.StartCap = wall.Options.EndCap = true;
  wall.Options.CapColor = 2;
  wall.Options.CapLineType = 1;
  return table;
}

void SelectionRedraw(benchmark::State& state, std::int64_t lines) {
  ZizAvodi::ResetExchangeState();
  ZizAvodi::ReadExchangeBytes(ExchangeBench::PlanExchange(lines, 1));
  const Settings::PresetTable table = WallTable();
  std::size_t strokes = 0;
  for (auto _ : state) {
    const Preview::Picture picture =
        Preview::BuildPicture(Walls::SelectedElements(ZizAvodi::Exchange), table, 50.0);
    benchmark::DoNotOptimize(Pixels(picture));
    strokes = picture.Strokes.size();
  }
  state.counters["strokes"] = static_cast<double>(strokes);
  ZizAvodi::FreeExchangeState();
}
BENCHMARK_CAPTURE(SelectionRedraw, plan1000, 1000)
    ->Name("PreviewRedraw/selection1000")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SelectionRedraw, plan10000, 10000)
    ->Name("PreviewRedraw/selection10000")
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
