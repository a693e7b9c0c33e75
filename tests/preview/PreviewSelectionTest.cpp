// The preview of a selection against the select run: the dialog opened on
// an exchange file with selected elements, presets edited on two tabs, the
// picture taken, OK pressed, then the select run made in the same folder.
// The run's lines and arcs, in their pens, must be the picture's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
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

// The writer keeps 15 significant digits.
bool Near(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); }
bool Near(const MyFunc::Point& a, const MyFunc::Point& b) {
  return Near(a.X, b.X) && Near(a.Y, b.Y);
}

// The preview's pen against the one the run left in force.
void ExpectPen(const Preview::Picture& picture, std::size_t pen, const JwHost::Pen& drawn,
               const std::string& context) {
  ASSERT_LT(pen, picture.Pens.size()) << context;
  const Preview::Pen& p = picture.Pens[pen];
  EXPECT_EQ(p.HostColor, drawn.Color) << context;
  EXPECT_EQ(p.HostLineType, drawn.LineType) << context;
  EXPECT_EQ(p.HostLineWidth, drawn.LineWidth) << context;
}

struct Edit {
  int Tab;            // 1..20: shown, then its row 1 edited
  std::string Offset; // typed into the row's interval
};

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
  for (const Edit& e : edits) {
    dialog.TabControl1Changing();
    view.Tab = e.Tab - 1;
    dialog.TabControl1Change();
    view.Row(1, "CH1").Checked = true;
    view.Row(1, "Edit1").Text = e.Offset;
  }
  const Preview::Picture picture = Preview::PictureOfDialog(view, view.Edited);

  // OK, then the run the batch file makes next.
  TestFiles::TempFolder folder("preview");
  dialog.Button1Click(folder.Path() / "vomurel.dat");
  ASSERT_EQ(view.CloseCount, 1) << name;
  TestFiles::WriteFileBytes(folder.Path() / "JWC_TEMP.TXT", exchange);
  Unit1::TForm1 run(folder.Path() / "vomurel", {"select"});
  run.FormShow(nullptr);
  run.FormClose();
  const JwHost::ToolOutput out = JwHost::ReadToolOutput(
      TestFiles::ReadFileBytes(folder.Path() / "JWC_TEMP.TXT"), JwHost::StartPen(scene));

  EXPECT_EQ(picture.Shows, Preview::Subject::Selection) << name;
  const auto circles = std::count_if(scene.Records.begin(), scene.Records.end(),
                                     [](const std::string& r) { return r.rfind("ci ", 0) == 0; });
  EXPECT_EQ(picture.Selected.size(), scene.Selected.size() + static_cast<std::size_t>(circles))
      << name << ": the selection in grey";
  ASSERT_EQ(picture.Strokes.size(), out.Drawn.size()) << name;
  for (std::size_t i = 0; i < out.Drawn.size(); ++i) {
    const std::string context = name + ", line " + std::to_string(i + 1);
    const Preview::Stroke& s = picture.Strokes[i];
    EXPECT_TRUE(Near(s.A, out.Drawn[i].A) && Near(s.B, out.Drawn[i].B)) << context;
    ExpectPen(picture, s.Pen, out.Drawn[i].Attr, context);
  }
  ASSERT_EQ(picture.Curves.size(), out.Arcs.size()) << name;
  for (std::size_t i = 0; i < out.Arcs.size(); ++i) {
    const std::string context = name + ", arc " + std::to_string(i + 1);
    const MultiLine::CornerArc& a = picture.Curves[i].Arc;
    const JwHost::DrawnArc& d = out.Arcs[i];
    EXPECT_TRUE(Near(a.Centre, d.Centre) && Near(a.Radius, d.Radius)) << context;
    if (d.StartDegrees != d.EndDegrees) {
      EXPECT_TRUE(Near(a.StartDegrees, d.StartDegrees) && Near(a.EndDegrees, d.EndDegrees))
          << context;
    }
    ExpectPen(picture, picture.Curves[i].Pen, d.Attr, context);
  }
}

TEST(PreviewSelection, DrawsWhatTheSelectRunWritesForTheExamples) {
  const fs::path examples = fs::path(VOMUREL_SOURCE_DIR) / "examples";
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(examples)) {
    if (entry.path().extension() != ".host") continue;
    const std::string host = TestFiles::ReadFileBytes(entry.path());
    if (host.find("\nmode select") == std::string::npos) continue;
    fs::path presets = entry.path();
    Settings::PresetTable table;
    std::string error;
    ASSERT_TRUE(JwHost::ParsePresetDescription(
        TestFiles::ReadFileBytes(presets.replace_extension(".preset")), table, error))
        << error;
    const std::string name = entry.path().filename().string();
    Compare(name, host, table, {});
    // An offset typed on the visible tab; another tab edited and left.
    const int other = table.CurrentPreset % Settings::PresetCount + 1;
    Compare(name + " edited", host, table, {{other, "35"}, {table.CurrentPreset, "140"}});
    ++compared;
  }
  EXPECT_GT(compared, 0) << "no example with a selection in " << examples;
}

// Random plans: lines on a grid in three colours, arcs and circles, with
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
      host += "raw lc" + std::to_string(pick({2, 3, 5})) + "\n";
      if (i % 13 == 12) {
        host += "raw ci " + std::to_string(x) + " " + std::to_string(y) + " 1000 " +
                std::to_string(pick({0, 90, 180})) + " " + std::to_string(pick({45, 270})) +
                " 1 0\nraw ci " + std::to_string(y) + " " + std::to_string(x) + " 300\n";
        continue;
      }
      const int dx = pick({-1000, 0, 1000}), dy = pick({-1000, 0, 1000});
      host += "line " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + dx) +
              " " + std::to_string(y + dy) + "\n";
    }
    Settings::PresetTable table;
    table.CurrentPreset = pick({1, 2, 3});
    for (int p = 1; p <= 3; ++p) {
      Settings::TLineTable& preset = table.Preset(p);
      for (int r = 1; r <= 3; ++r) {
        Settings::LineRow& row = preset.Row(r);
        row.Enabled = random.Below(4) != 0;
        row.Interval = pick({-150, -60, 0, 60, 100});
        row.Chamfer = pick({0, 20});
        row.PaperUnit = random.Below(5) == 0;
        if (row.PaperUnit) row.Interval /= 50;
        row.Color = pick({0, 2, 5, 12});
        row.LineType = pick({0, 1, 3});
        row.LineWidth = pick({-1, 0, 35});
      }
      preset.Options.StartCap = random.Below(2) != 0;
      preset.Options.EndCap = random.Below(2) != 0;
      preset.Options.RoundCorners = random.Below(3) == 0;
      preset.Options.SelectColor = p == 1 ? 0 : pick({0, 2, 3, 5});
    }
    const int other = pick({1, 2, 3});
    Compare("seed " + std::to_string(seed), host, table,
            {{other, "-80"}, {pick({other, table.CurrentPreset}), "45"}});
  }
}

} // namespace
