/*
 * Drives one run from the exchange file beside the program. FormShow resets and reads the exchange
 * state, loads settings and options into Table, and then chooses a run mode from the arguments. An
 * unattended mode emits the host's initial layer group and layer, draws either the selected walls
 * or multilines from the picked points, writes the exchange file back and asks to close. The
 * dialog mode builds a PresetDialog over the given view instead. The event handlers forward only
 * once that dialog exists, so they do nothing in unattended runs.
 */
#include "app/Unit1.h"

#include "exchange/ZizAvodi.h"
#include "multiline/MultiLine.h"
#include "walls/Walls.h"

namespace Unit1 {

// For example, {"2", "x"} gives PathRun, while {"2.0"} or {"Select"} falls back to the dialog.
int RunModeFromArguments(const std::vector<std::string>& args) {
  if (args.empty()) return DialogRun;
  if (args[0] == "1") return SingleSegmentRun;
  if (args[0] == "2") return PathRun;
  if (args[0] == SelectionArgument) return SelectionRun;
  return DialogRun;
}

TForm1::TForm1(std::filesystem::path programPath, std::vector<std::string> args)
    : ProgramPath(std::move(programPath)), Arguments(std::move(args)) {}

std::filesystem::path TForm1::SettingsPath() const {
  return Settings::SettingsPathFor(ProgramPath);
}

std::filesystem::path TForm1::OptionsPath() const { return Settings::OptionsPathFor(ProgramPath); }

void TForm1::FormShow(Settings::IDialogView* view) {
  ZizAvodi::ResetExchangeState();
  // Set before the next line calls ExchangePath, because that path is built from ProgramFolder.
  ProgramFolder = ProgramPath.parent_path();
  ZizAvodi::ReadExchangeFile(ExchangePath()); // a missing file leaves the defaults
  ZizAvodi::ResetOutputState();
  Settings::LoadSettings(Table, SettingsPath());
  Settings::LoadOptions(Table, OptionsPath());
  RunMode = RunModeFromArguments(Arguments);

  if (RunMode != DialogRun) {
    // Every output begins with the host's own layer group and layer.
    ZizAvodi::EmitLayerGroup(ZizAvodi::Exchange.InitialLayerGroup);
    ZizAvodi::EmitLayer(ZizAvodi::Exchange.InitialLayer);
    if (RunMode == SelectionRun) {
      // A large selection's lines go to the file while it is still drawn.
      ZizAvodi::BeginExchangeFile(ExchangePath());
      DrawSelectedWalls();
    } else {
      // A single-segment run passes a limit of 1, and a path run passes 98.
      BuildMultiLines(RunMode == SingleSegmentRun ? 1 : 98);
    }
    ZizAvodi::WriteExchangeFile(ExchangePath());
    closeRequested_ = true;
    return;
  }
  // Without a view there is nothing to open the dialog in, so the form asks to close at once.
  if (view == nullptr) {
    closeRequested_ = true;
    return;
  }
  dialog_ = std::make_unique<Settings::PresetDialog>(Table, *view);
  dialog_->Open();
}

void TForm1::FormClose() {
  dialog_.reset();
  ZizAvodi::FreeExchangeState();
}

void TForm1::Button1Click() {
  if (dialog_) dialog_->Button1Click(SettingsPath());
}

void TForm1::Button2Click() {
  if (dialog_) dialog_->Button2Click();
}

void TForm1::TabControl1Changing() {
  if (dialog_) dialog_->TabControl1Changing();
}

void TForm1::TabControl1Change() {
  if (dialog_) dialog_->TabControl1Change();
}

void TForm1::CopyPreset() {
  if (dialog_) dialog_->CopyPreset();
}

void TForm1::PastePreset() {
  if (dialog_) dialog_->PastePreset();
}

void TForm1::ClearPreset() {
  if (dialog_) dialog_->ClearPreset();
}

bool TForm1::CanPastePreset() const { return dialog_ && dialog_->CanPastePreset(); }

void TForm1::BuildMultiLines(int limit) {
  const auto& ex = ZizAvodi::Exchange;
  const double scale = ex.LayerGroupScales[static_cast<std::size_t>(ex.InitialLayerGroup)];
  MultiLine::BuildMultiLines(ex.PickedPoints, Table.Preset(Table.CurrentPreset), scale, limit);
}

void TForm1::DrawSelectedWalls() {
  const auto& ex = ZizAvodi::Exchange;
  const double scale = ex.LayerGroupScales[static_cast<std::size_t>(ex.InitialLayerGroup)];
  MultiLine::WriterSink writer;
  // Any outcome other than Drawn emits a notice instead of walls, and FormShow still writes the
  // exchange file afterwards.
  switch (Walls::DrawSelection(Walls::SelectedElements(ex), Table, scale, writer)) {
    case Walls::Outcome::Drawn:
      break;
    case Walls::Outcome::NothingSelected:
      ZizAvodi::EmitNotice(NothingSelectedNotice);
      break;
    case Walls::Outcome::NothingClaimed:
      ZizAvodi::EmitNotice(NothingClaimedNotice);
      break;
  }
}

} // namespace Unit1
