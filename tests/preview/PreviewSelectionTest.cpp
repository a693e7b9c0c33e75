// The preview of a selection against the select run: the dialog opened on
// an exchange file with selected elements, presets edited on two tabs, the
// picture taken, OK pressed, then the select run made in the same folder.
// The run's lines and arcs, in their pens, must be the picture's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/Unit1.h"
#include "preview/PreviewModel.h"
#include "settings/Dialog.h"
#include "tests/dialog/FakeDialogView.h"
#include "tests/support/SplitMix.h"
#include "tests/support/TestFiles.h"
#include "tools/jwhost/HostDescription.h"
#include "tools/jwhost/HostRun.h"
#include "tools/jwhost/PresetDescription.h"

namespace fs = std::filesystem;

namespace {

// A line or an arc: its pen (colour, type, width), then its numbers.
using Drawn = std::vector<double>;
Drawn In(int color, int type, int width, std::initializer_list<double> numbers) {
  Drawn d{1.0 * color, 1.0 * type, 1.0 * width};
  d.insert(d.end(), numbers);
  return d;
}

// The writer keeps 15 significant digits.
bool Near(const Drawn& a, const Drawn& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](double x, double y) {
           return std::fabs(x - y) <= 1e-9 * std::max(1.0, std::fabs(y));
         });
}

// A tab (1..20) shown, then its row 1 ticked and an offset typed into it.
using Edit = std::pair<int, std::string>;

void Compare(const std::string& name, const std::string& host, Settings::PresetTable table,
             const std::vector<Edit>& edits) {
  JwHost::HostScene scene;
  std::string error, exchange;
  ASSERT_TRUE(JwHost::ParseHostDescription(host, scene, error)) << name << ": " << error;
  ASSERT_TRUE(JwHost::ExchangeBytes(scene, exchange, error)) << name << ": " << error;

  // The dialog run reads the exchange file; the user edits and looks.
  ZizAvodi::ResetExchangeState();
  ZizAvodi::ReadExchangeBytes(exchange);
  Settings::FakeDialogView view;
  view.AddOptionControls();
  Settings::PresetDialog dialog(table, view);
  dialog.Open();
  for (const auto& [tab, offset] : edits) {
    dialog.TabControl1Changing();
    view.Tab = tab - 1;
    dialog.TabControl1Change();
    view.Row(1, "CH1").Checked = true;
    view.Row(1, "Edit1").Text = offset;
  }
  const Preview::Picture picture = Preview::PictureOfDialog(view, view.Edited);

  // OK, then the run the batch file makes next.
  TestFiles::TempFolder folder("preview");
  dialog.Button1Click(folder.Path() / "vomurel.dat");
  TestFiles::WriteFileBytes(folder.Path() / "JWC_TEMP.TXT", exchange);
  Unit1::TForm1 run(folder.Path() / "vomurel", {"select"});
  run.FormShow(nullptr);
  run.FormClose();
  const JwHost::ToolOutput out = JwHost::ReadToolOutput(
      TestFiles::ReadFileBytes(folder.Path() / "JWC_TEMP.TXT"), JwHost::StartPen(scene));

  EXPECT_EQ(picture.Shows, Preview::Subject::Selection) << name;
  EXPECT_GE(picture.Selected.size(), scene.Selected.size()) << name << ": the selection in grey";
  std::vector<Drawn> shown, written;
  const auto pen = [&](std::size_t i, auto... numbers) {
    const Preview::Pen& p = picture.Pens.at(i);
    shown.push_back(In(p.HostColor, p.HostLineType, p.HostLineWidth, {numbers...}));
  };
  for (const auto& s : picture.Strokes) pen(s.Pen, s.A.X, s.A.Y, s.B.X, s.B.Y);
  for (const auto& [i, _, a] : picture.Curves)
    pen(i, a.Centre.X, a.Centre.Y, a.Radius, a.StartDegrees, a.EndDegrees);
  for (const auto& [a, b, p] : out.Drawn) {
    written.push_back(In(p.Color, p.LineType, p.LineWidth, {a.X, a.Y, b.X, b.Y}));
  }
  for (const auto& [c, r, from, to, p] : out.Arcs) {
    written.push_back(In(p.Color, p.LineType, p.LineWidth, {c.X, c.Y, r, from, to}));
  }
  ASSERT_EQ(shown.size(), written.size()) << name;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_TRUE(Near(shown[i], written[i])) << name << ", element " << i + 1 << " in "
                                            << (i < picture.Strokes.size() ? "lines" : "arcs");
  }
}

// The examples of selections with their presets, as the host stand-in writes them.
TEST(PreviewSelection, DrawsWhatTheSelectRunWritesForTheExamples) {
  for (const auto& entry : fs::directory_iterator(fs::path(VOMUREL_SOURCE_DIR) / "examples")) {
    const std::string host = TestFiles::ReadFileBytes(entry.path());
    if (entry.path().extension() != ".host" || host.find("\nmode select") == std::string::npos) {
      continue;
    }
    fs::path presets = entry.path();
    Settings::PresetTable table;
    std::string error;
    ASSERT_TRUE(JwHost::ParsePresetDescription(
        TestFiles::ReadFileBytes(presets.replace_extension(".preset")), table, error));
    const std::string name = entry.path().filename().string();
    Compare(name, host, table, {});
    // An offset typed on the visible tab; another tab edited and left.
    const int other = table.CurrentPreset % Settings::PresetCount + 1;
    Compare(name + " edited", host, table, {{other, "35"}, {table.CurrentPreset, "140"}});
  }
}

// Random plans: lines on a grid in three colours, arcs and circles, and
// random presets that may claim those colours.
TEST(PreviewSelection, DrawsWhatTheSelectRunWritesForRandomPlans) {
  for (std::uint64_t seed = 1; seed <= 25; ++seed) {
    TestSupport::SplitMix random(seed);
    const auto pick = [&](std::initializer_list<int> values) {
      return *(values.begin() + random.Below(static_cast<std::uint32_t>(values.size())));
    };
    std::string host = "mode select\nscale 0 50\nlw 0\n";
    for (int i = 0; i < 40; ++i) {
      const int x = pick({0, 1000, 2000, 3000}), y = pick({0, 1000, 2000});
      const int u = pick({-1000, 0, 1000}), v = pick({-1000, 0, 1000}), colour = pick({2, 3, 5});
      const std::string at = std::to_string(x) + " " + std::to_string(y) + " ";
      host += "raw lc" + std::to_string(colour) + "\n";
      host += i % 13 != 12 ? "line " + at + std::to_string(x + u) + " " + std::to_string(y + v)
                           : "raw ci " + at + "1000 " + std::to_string(u / 10 + 100) +
                                 " 270 1 0\nraw ci " + at + "300";
      host += "\n";
    }
    Settings::PresetTable table;
    table.CurrentPreset = pick({1, 2, 3});
    for (int p = 1; p <= 3; ++p) {
      Settings::TLineTable& preset = table.Preset(p);
      for (int r = 1; r <= 3; ++r) {
        const bool paper = random.Below(5) == 0;
        preset.Row(r) = {random.Below(4) != 0, pick({-150, -60, 0, 60, 100}) / (paper ? 50.0 : 1.0),
                         1.0 * pick({0, 20}),  paper,
                         pick({0, 2, 5, 12}),  pick({0, 1, 3}),
                         pick({-1, 0, 35})};
      }
      preset.Options.StartCap = random.Below(2) != 0;
      preset.Options.EndCap = random.Below(2) != 0;
      preset.Options.RoundCorners = random.Below(3) == 0;
      preset.Options.SelectColor = p == 1 ? 0 : pick({0, 2, 3, 5});
    }
    const int other = pick({1, 2, 3});
    const int last = pick({other, table.CurrentPreset});
    Compare("seed " + std::to_string(seed), host, table, {{other, "-80"}, {last, "45"}});
  }
}

} // namespace
