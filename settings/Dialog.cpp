/*
 * Moves presets between the PresetTable and the dialog's controls through IDialogView. ShowTab
 * writes a preset into the controls, ReadTab reads them back with the checked conversions OK uses,
 * and StoreTab puts that into the table. A tab change must store the tab being left before the
 * selection moves, then show the one entered, so the controls hold the visible tab and the table
 * every other. OK stores position and visible tab, then closes only if both files were saved.
 */
#include "settings/Dialog.h"

#include <utility>

#include "common/MyFunc.h"
#include "settings/Unit2.h"

namespace Settings {
namespace {

// A tab index of -1 (no selection) gives 0 and fails here, as does any index past the twentieth
// tab.
bool IsPresetNumber(int preset) { return preset >= 1 && preset <= PresetCount; }

ControlId RowFrame(IDialogView& view, int row) {
  // Frames are named by appending the row number: row 3 finds "Frame23", row 10 "Frame210".
  return view.FindControl("Frame2" + MyFunc::FormatInt(row));
}

// The options as OK stores them, with the readings of the options file.
DrawOptions ReadOptions(IDialogView& view, const OptionControls& c) {
  DrawOptions o;
  o.StartCap = view.IsChecked(c.StartCap);
  o.EndCap = view.IsChecked(c.EndCap);
  // Read as the options file reads them: an overhang typed as "-2" stores 0 and a width of "40000"
  // stores -1.
  o.CapOverhang = CheckedOverhang(MyFunc::TextToFloatSafe(view.GetText(c.CapOverhang)));
  o.CapPaperUnit = view.IsChecked(c.CapPaperUnit);
  o.CapColor = view.GetSelected(c.CapColor);
  o.CapLineType = view.GetSelected(c.CapLineType);
  o.CapLineWidth = CheckedWidth(MyFunc::TextToIntSafe(view.GetText(c.CapLineWidth)));
  o.RoundCorners = view.IsChecked(c.RoundCorners);
  o.SelectColor = CheckedSelectColor(view.GetSelected(c.SelectColor));
  return o;
}

void ShowOptions(IDialogView& view, const OptionControls& c, const DrawOptions& o) {
  view.SetChecked(c.StartCap, o.StartCap);
  view.SetChecked(c.EndCap, o.EndCap);
  view.SetText(c.CapOverhang, MyFunc::FormatReal(o.CapOverhang));
  view.SetChecked(c.CapPaperUnit, o.CapPaperUnit);
  view.SetSelected(c.CapColor, o.CapColor);
  view.SetSelected(c.CapLineType, o.CapLineType);
  view.SetText(c.CapLineWidth, MyFunc::FormatInt(o.CapLineWidth));
  view.SetChecked(c.RoundCorners, o.RoundCorners);
  view.SetSelected(c.SelectColor, o.SelectColor);
}

// A tab as it is stored when left or saved by OK. Without their controls
// the options cannot have been edited: the stored ones are kept.
TLineTable StoredTab(IDialogView& view, const TLineTable& stored) {
  TLineTable tab = ReadTab(view);
  if (!FindOptionControls(view).Present()) tab.Options = stored.Options;
  return tab;
}

// The preset OK makes current. A tab strip without a selection cannot name
// a preset; the old one is kept rather than a number the next load would
// reject.
int PresetForOk(IDialogView& view, int current) {
  const int preset = view.SelectedTab() + 1;
  return IsPresetNumber(preset) ? preset : current;
}

} // namespace

TLineTable ReadTab(IDialogView& view) {
  TLineTable tab;
  tab.Comment = view.GetText(view.FindControl("EditC"));
  for (int row = 1; row <= RowCount; ++row) {
    const RowControls c = FindRowControls(view, RowFrame(view, row));
    LineRow& r = tab.Row(row);
    r.Enabled = view.IsChecked(c.Ch1);
    r.Interval = MyFunc::TextToFloatSafe(view.GetText(c.Edit1));
    r.Chamfer = MyFunc::TextToFloatSafe(view.GetText(c.Edit2));
    r.PaperUnit = view.IsChecked(c.Ch2);
    r.Color = view.GetSelected(c.Cb1);
    r.LineType = view.GetSelected(c.Cb2);
    // Only the width is checked here; Interval and Chamfer keep what TextToFloatSafe returns, and
    // Color and LineType keep the list position as GetSelected gives it.
    r.LineWidth = CheckedWidth(MyFunc::TextToIntSafe(view.GetText(c.Cb3)));
  }
  const OptionControls options = FindOptionControls(view);
  // Without option controls tab.Options stays at the defaults; StoredTab puts the stored options
  // back in that case.
  if (options.Present()) tab.Options = ReadOptions(view, options);
  return tab;
}

PresetTable TableAsOk(IDialogView& view, const PresetTable& table) {
  // A copy, so the table passed in is left unchanged.
  PresetTable ok = table;
  ok.CurrentPreset = PresetForOk(view, ok.CurrentPreset);
  // PresetForOk falls back to the table's own CurrentPreset, which it does not check, so Preset()
  // is only indexed with a valid number.
  if (IsPresetNumber(ok.CurrentPreset)) {
    ok.Preset(ok.CurrentPreset) = StoredTab(view, ok.Preset(ok.CurrentPreset));
  }
  return ok;
}

void PresetDialog::Open() {
  // The view is given the table before any tab is shown.
  view_.EditsTable(table_);
  view_.MoveWindow(table_.WindowLeft, table_.WindowTop);
  for (int row = 1; row <= RowCount; ++row) InitRowFrame(view_, RowFrame(view_, row));
  const OptionControls options = FindOptionControls(view_);
  if (options.Present()) InitOptionControls(view_, options);
  // SelectTab raises no change notification, so the preset is shown directly; tab index is the
  // preset number minus one.
  view_.SelectTab(table_.CurrentPreset - 1);
  ShowTab(table_.CurrentPreset);
}

void PresetDialog::StoreTab(int preset) {
  if (!IsPresetNumber(preset)) return;
  table_.Preset(preset) = StoredTab(view_, table_.Preset(preset));
}

void PresetDialog::ShowTab(int preset) {
  if (!IsPresetNumber(preset)) return;
  const TLineTable& source = table_.Preset(preset);
  view_.SetText(view_.FindControl("EditC"), source.Comment);
  for (int row = 1; row <= RowCount; ++row) {
    const RowControls c = FindRowControls(view_, RowFrame(view_, row));
    const LineRow& r = source.Row(row);
    view_.SetChecked(c.Ch1, r.Enabled);
    view_.SetText(c.Edit1, MyFunc::FormatReal(r.Interval));
    view_.SetText(c.Edit2, MyFunc::FormatReal(r.Chamfer));
    view_.SetChecked(c.Ch2, r.PaperUnit);
    view_.SetSelected(c.Cb1, r.Color);
    view_.SetSelected(c.Cb2, r.LineType);
    view_.SetText(c.Cb3, MyFunc::FormatInt(r.LineWidth));
  }
  const OptionControls options = FindOptionControls(view_);
  if (options.Present()) ShowOptions(view_, options, source.Options);
}

// Runs while SelectedTab still names the tab being left; storing after the change would write the
// old controls into the newly selected preset.
void PresetDialog::TabControl1Changing() { StoreTab(view_.SelectedTab() + 1); }

void PresetDialog::TabControl1Change() { ShowTab(view_.SelectedTab() + 1); }

void PresetDialog::Button1Click(const std::filesystem::path& settingsPath) {
  int left = 0;
  int top = 0;
  view_.GetWindowPosition(left, top);
  table_.WindowLeft = left;
  table_.WindowTop = top;
  // Stored before saving, so when saving fails the table already matches the controls and a second
  // OK or a tab change works as before.
  table_.CurrentPreset = PresetForOk(view_, table_.CurrentPreset);
  StoreTab(table_.CurrentPreset);
  std::error_code reason;
  std::filesystem::path failed;
  if (!SaveSettingsAndOptions(table_, settingsPath, OptionsPathFor(settingsPath), failed, reason)) {
    view_.ReportSaveFailure(failed, reason);
    return;
  }
  view_.CloseWindow();
}

void PresetDialog::Button2Click() { view_.CloseWindow(); }

// With no option controls the copy holds default options, not the stored ones.
void PresetDialog::CopyPreset() { copied_ = ReadTab(view_); }

void PresetDialog::PastePreset() {
  if (copied_) ReplaceVisible(*copied_);
}

// An empty TLineTable: no comment, rows disabled with width -1, default options.
void PresetDialog::ClearPreset() { ReplaceVisible(TLineTable{}); }

void PresetDialog::ReplaceVisible(const TLineTable& preset) {
  const int visible = view_.SelectedTab() + 1;
  if (!IsPresetNumber(visible)) return;
  table_.Preset(visible) = preset;
  ShowTab(visible);
}

} // namespace Settings
