// An in-memory window for the dialog logic: controls found by name, each
// holding what the Win32 controls would hold. Lists behave like Win32 combo
// boxes: a position outside the list selects nothing and reads back as -1.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "settings/DialogView.h"
#include "settings/Unit2.h"

namespace Settings {

// A ControlId is an index into Controls. Ids stay valid because controls are only ever appended.
class FakeDialogView : public IDialogView {
 public:
  // One record serves every kind of control; the dialog reads only the fields that fit that kind.
  struct Control {
    std::string Name;
    ControlId Parent = NoControl; // NoControl: on the window itself
    std::string Text;
    bool Checked = false;
    std::vector<std::string> Items;
    // -1 means nothing is selected, as a Win32 combo box reports it.
    int Selected = -1;
  };

  // Ten frames are built: "Frame21" up to "Frame210". Each frame holds its own copy of
  // RowControlNames, so a row control is reachable only through FindChild with its frame.
  FakeDialogView() {
    Add("EditC", NoControl);
    Add("TabControl1", NoControl);
    for (int row = 1; row <= 10; ++row) {
      const ControlId frame = Add("Frame2" + std::to_string(row), NoControl);
      for (std::string_view name : RowControlNames) Add(std::string(name), frame);
    }
  }

  // The drawing options' controls, which the real window has beside the dialog.
  void AddOptionControls() {
    // These are top-level, and they get ids after every row control. Calling this twice adds
    // duplicates, and Find then returns the first of them.
    for (std::string_view name : OptionControlNames) Add(std::string(name), NoControl);
  }

  void MoveWindow(int left, int top) override {
    Left = left;
    Top = top;
  }
  void GetWindowPosition(int& left, int& top) override {
    left = Left;
    top = Top;
  }
  // Only counts the close; the controls keep working afterwards, so a test can go on using the
  // dialog.
  void CloseWindow() override { ++CloseCount; }
  void ReportSaveFailure(const std::filesystem::path& file, std::error_code reason) override {
    Failures.push_back({file, reason});
  }

  // This searches only top-level controls, so row controls are never found here.
  ControlId FindControl(std::string_view name) override { return Find(NoControl, name); }
  ControlId FindChild(ControlId parent, std::string_view name) override {
    return Find(parent, name);
  }

  void SetText(ControlId id, std::string_view text) override { At(id).Text = text; }
  std::string GetText(ControlId id) override { return At(id).Text; }
  void SetChecked(ControlId id, bool checked) override { At(id).Checked = checked; }
  bool IsChecked(ControlId id) override { return At(id).Checked; }
  // Like a combo box, clearing the list also drops its selection.
  void ClearItems(ControlId id) override {
    At(id).Items.clear();
    At(id).Selected = -1;
  }
  // The selection is left as it was.
  void AddItem(ControlId id, std::string_view text) override { At(id).Items.emplace_back(text); }
  void SetSelected(ControlId id, int position) override {
    Control& c = At(id);
    // For example, with 266 items position 265 is kept, but 266 or -5 becomes -1.
    c.Selected = (position >= 0 && position < static_cast<int>(c.Items.size())) ? position : -1;
  }
  int GetSelected(ControlId id) override { return At(id).Selected; }
  // This only records the index; it does not raise TabControl1Changing or TabControl1Change, which
  // tests call themselves.
  void SelectTab(int index) override { Tab = index; }
  int SelectedTab() override { return Tab; }
  // Only the address is kept, so the table must outlive any read of Edited.
  void EditsTable(const PresetTable& table) override { Edited = &table; }

  // A control of row n (1..10) by its name inside the frame.
  Control& Row(int row, std::string_view name) {
    // Row 3 looks in "Frame23", row 10 in "Frame210".
    return At(FindChild(FindControl("Frame2" + std::to_string(row)), name));
  }
  Control& Named(std::string_view name) { return At(FindControl(name)); }

  int Left = 0;
  int Top = 0;
  int CloseCount = 0;
  struct Failure {
    std::filesystem::path File;
    std::error_code Reason;
  };
  std::vector<Failure> Failures;
  // -1 until the dialog selects a tab.
  int Tab = -1;
  const PresetTable* Edited = nullptr;
  std::vector<Control> Controls;

 private:
  ControlId Add(std::string name, ControlId parent) {
    Controls.push_back(Control{std::move(name), parent, {}, false, {}, -1});
    return static_cast<ControlId>(Controls.size() - 1);
  }
  // A linear scan that returns the first control with this parent and name, or NoControl.
  ControlId Find(ControlId parent, std::string_view name) {
    for (std::size_t i = 0; i < Controls.size(); ++i) {
      if (Controls[i].Parent == parent && Controls[i].Name == name) {
        return static_cast<ControlId>(i);
      }
    }
    return NoControl;
  }
  // An unknown id, such as NoControl from a failed search, fails the test but returns scratch_ so
  // the test keeps running. Every such call shares that one scratch_.
  Control& At(ControlId id) {
    if (id < 0 || id >= static_cast<ControlId>(Controls.size())) {
      ADD_FAILURE() << "the dialog used a control it did not find (id " << id << ")";
      return scratch_;
    }
    return Controls[static_cast<std::size_t>(id)];
  }
  Control scratch_;
};

} // namespace Settings
