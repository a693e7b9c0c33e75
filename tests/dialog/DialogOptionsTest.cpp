// The drawing options in the dialog: they follow the tabs as the rows do,
// OK writes the options file only when needed, Cancel writes nothing.
#include <gtest/gtest.h>

#include <string>

#include "FakeDialogView.h"
#include "settings/Dialog.h"
#include "settings/Presets.h"
#include "tests/support/MemoryFileLayer.h"

namespace Settings {
namespace {

// Both names sit under a "jw" folder inside the in-memory file layer, so no real disk is touched;
// Saved reads the same two names back.
const std::string DatName = "jw/vomurel.dat";
const std::string IniName = "jw/vomurel.ini";

// Members are built in declaration order. files_ and use_ come first, so file access is redirected
// before anything loads. table_ and view_ must exist before dialog_, which is built from
// references to both.
class DialogOptionsTest : public ::testing::Test {
 protected:
  // The option controls must exist before dialog_.Open, or it finds nothing to fill. With
  // withControls false, the window has only the row controls. Both files are loaded into table_
  // first, so Open shows what they hold.
  void Open(bool withControls = true) {
    if (withControls) view_.AddOptionControls();
    LoadSettings(table_, DatName);
    LoadOptions(table_, IniName);
    dialog_.Open();
  }
  // n is the 1-based preset number, while SelectTab takes a 0-based index. The calls come in the
  // window's order: Changing while the old tab is still selected, then Change once the new one is.
  // The edits shown survive the switch, as OptionsFollowTheTabsAndOkWritesThem checks.
  void SwitchToTab(int n) {
    dialog_.TabControl1Changing();
    view_.SelectTab(n - 1);
    dialog_.TabControl1Change();
  }
  // A fresh table loaded from the files, so it shows what OK wrote rather than what table_ holds
  // in memory.
  PresetTable Saved() {
    PresetTable saved;
    LoadSettings(saved, DatName);
    LoadOptions(saved, IniName);
    return saved;
  }

  TestFiles::MemoryFileLayer files_;
  TestFiles::ScopedFileLayer use_{files_};
  PresetTable table_;
  FakeDialogView view_;
  PresetDialog dialog_{table_, view_};
};

TEST_F(DialogOptionsTest, OpenFillsTheCapListsAndShowsTheCurrentPresetsOptions) {
  // The third line makes preset 2 the current one, which is why the [2] section below is what the
  // controls show.
  files_.Put(DatName, "100\r\n100\r\n2\r\n");
  files_.Put(IniName,
             "[2]\r\nEndCap=1\r\nCapOverhang=1.50\r\nCapColor=3\r\nCapLineWidth=13\r\n"
             "SelectColor=12\r\n");
  Open();
  // These sizes equal the item lists' sizes checked in Unit2Test: 266, 51 and 26.
  EXPECT_EQ(view_.Named("CapColor").Items.size(), 266U);
  EXPECT_EQ(view_.Named("SelectColor").Items, SelectColorItems());
  EXPECT_EQ(view_.Named("SelectColor").Selected, 12);
  EXPECT_EQ(view_.Named("CapLineType").Items.size(), 51U);
  EXPECT_EQ(view_.Named("CapLineWidth").Items.size(), 26U);
  EXPECT_FALSE(view_.Named("StartCap").Checked);
  EXPECT_TRUE(view_.Named("EndCap").Checked);
  // The stored "1.50" comes back as "1.5", so the value is parsed and formatted again, not shown
  // as it was in the file.
  EXPECT_EQ(view_.Named("CapOverhang").Text, "1.5");
  EXPECT_EQ(view_.Named("CapColor").Selected, 3);
  // CapLineType has no key in the section, so it shows position 0.
  EXPECT_EQ(view_.Named("CapLineType").Selected, 0);
  // The width is shown as the control's text, not as a list position.
  EXPECT_EQ(view_.Named("CapLineWidth").Text, "13");
}

TEST_F(DialogOptionsTest, OptionsFollowTheTabsAndOkWritesThem) {
  Open();
  view_.Named("StartCap").Checked = true;
  view_.Named("CapOverhang").Text = "-4";   // no negative overhang: stored as 0
  view_.Named("SelectColor").Selected = -1; // nothing selected: claims none
  SwitchToTab(5);
  EXPECT_FALSE(view_.Named("StartCap").Checked) << "preset 5 shows its own options";
  EXPECT_EQ(view_.Named("SelectColor").Selected, 0) << "preset 5 claims no colour";
  view_.Named("RoundCorners").Checked = true;
  // The saved options of preset 5 below compare equal to the default width, so this text is not
  // stored as typed.
  view_.Named("CapLineWidth").Text = "40000";
  view_.Named("SelectColor").Selected = 265;
  SwitchToTab(1);
  EXPECT_TRUE(view_.Named("StartCap").Checked);
  EXPECT_EQ(view_.Named("CapOverhang").Text, "0");
  EXPECT_EQ(view_.Named("SelectColor").Selected, 0);
  dialog_.Button1Click(DatName);
  // A successful OK closes the window exactly once.
  ASSERT_EQ(view_.CloseCount, 1);
  const PresetTable saved = Saved();
  EXPECT_EQ(saved.Preset(1).Options, DrawOptions{.StartCap = true});
  EXPECT_EQ(saved.Preset(5).Options, (DrawOptions{.RoundCorners = true, .SelectColor = 265}));
  // The file opens with section [1], and StartCap is that section's first key.
  EXPECT_EQ(files_.Bytes(IniName).substr(0, 16), "[1]\r\nStartCap=1\r");
}

TEST_F(DialogOptionsTest, NoOptionsFileWithoutOptionsAndNothingOnCancel) {
  Open();
  view_.Named("EndCap").Checked = true;
  view_.Named("SelectColor").Selected = 3;
  dialog_.Button2Click();
  EXPECT_TRUE(files_.Stored.empty()) << "Cancel writes nothing";

  // After Cancel, the same dialog takes OK with every option back at its default.
  view_.Named("EndCap").Checked = false;
  view_.Named("SelectColor").Selected = 0;
  dialog_.Button1Click(DatName);
  EXPECT_TRUE(files_.Has(DatName));
  EXPECT_FALSE(files_.Has(IniName)) << "no option was set";
}

TEST_F(DialogOptionsTest, CopyPasteAndClearCarryTheOptions) {
  Open();
  view_.Named("EndCap").Checked = true;
  view_.Named("CapOverhang").Text = "2.5"; // not yet stored: copied as shown
  // Copy takes the values the controls show, including the overhang typed but not yet stored.
  dialog_.CopyPreset();
  SwitchToTab(4);
  dialog_.PastePreset();
  EXPECT_TRUE(view_.Named("EndCap").Checked);
  // The paste reaches table_ at once, before any OK.
  EXPECT_EQ(table_.Preset(4).Options, (DrawOptions{.EndCap = true, .CapOverhang = 2.5}));
  SwitchToTab(1);
  dialog_.ClearPreset();
  EXPECT_FALSE(view_.Named("EndCap").Checked);
  EXPECT_EQ(view_.Named("CapOverhang").Text, "0");
}

// A window without the options' controls cannot edit them: OK keeps them.
TEST_F(DialogOptionsTest, WithoutTheControlsOkKeepsTheLoadedOptions) {
  // The ini file sets RoundCorners for preset 1, and there is no settings file.
  files_.Put(IniName, "[1]\r\nRoundCorners=1\r\n");
  Open(false);
  // Switching tabs there and back runs the store step, which must not reset options when no
  // control exists for them.
  SwitchToTab(2);
  SwitchToTab(1);
  dialog_.Button1Click(DatName);
  EXPECT_EQ(Saved().Preset(1).Options, DrawOptions{.RoundCorners = true});
}

TEST_F(DialogOptionsTest, AFailedOptionsSaveNamesTheFileAndKeepsTheDialog) {
  Open();
  view_.Named("StartCap").Checked = true;
  // The create fails only for a name holding ".ini.new". The reported failure names the options
  // file itself.
  files_.FailOnly = ".ini.new";
  files_.FailCreate = true;
  dialog_.Button1Click(DatName);
  EXPECT_EQ(view_.CloseCount, 0);
  ASSERT_EQ(view_.Failures.size(), 1U);
  EXPECT_EQ(view_.Failures[0].File.generic_string(), IniName);
  EXPECT_TRUE(view_.Named("StartCap").Checked);
  // The settings file would not fail, yet it stays unwritten too. A failed options save therefore
  // leaves both files as they were.
  EXPECT_FALSE(files_.Has(DatName)) << "neither file is written";
}

} // namespace
} // namespace Settings
