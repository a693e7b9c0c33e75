// jwhost: a stand-in for the host CAD program, for trying the tool without
// it. It writes JWC_TEMP.TXT from a small description the way the host
// would, starts the tool, reads its commands back and draws them as SVG.
//
//   jwhost run <host-desc> --exe <vomurel[.exe]> [--wine | --runner <cmd>]
//          [--presets <preset-desc | file.dat>] [--mode 1|2|select] [--dialog]
//          [--work <dir>] [--svg <out.svg>] [--timeout <seconds>]
//   jwhost exchange <host-desc> <out-file>     writes only the exchange file
//   jwhost render <host-desc> <tool-output> <out.svg>
//                                              draws a file the tool wrote
//   jwhost preset <preset-desc> <out.dat>      writes a settings file (and
//                                              out.ini with options)
//
// The description formats are in HostDescription.h and PresetDescription.h
// and in docs/host-standin.md.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "settings/Presets.h"
#include "tools/jwhost/Cat.h"
#include "tools/jwhost/Encoding.h"
#include "tools/jwhost/HostDescription.h"
#include "tools/jwhost/HostRun.h"
#include "tools/jwhost/PresetDescription.h"
#include "tools/jwhost/SvgPicture.h"

namespace {

using JwHost::Cat;
using JwHost::PathFromUtf8;
namespace fs = std::filesystem;

// 1 for a failure while working; 2 for a wrong command line, which also prints the usage text.
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

constexpr char Usage[] =
    "usage:\n"
    "  jwhost run <host-desc> --exe <vomurel[.exe]> [--wine | --runner <cmd>]\n"
    "         [--presets <preset-desc|file.dat>] [--mode 1|2|select] [--dialog]\n"
    "         [--work <dir>] [--svg <out.svg>] [--timeout <seconds>]\n"
    "  jwhost exchange <host-desc> <out-file>\n"
    "  jwhost render <host-desc> <tool-output> <out.svg>\n"
    "  jwhost preset <preset-desc> <out.dat>\n";

// Writes an explicit length, so the text needs no terminating null.
void Print(std::FILE* to, std::string_view text) { std::fwrite(text.data(), 1, text.size(), to); }

int Fail(std::string_view message) {
  Print(stderr, "jwhost: ");
  Print(stderr, message);
  Print(stderr, "\n");
  return ExitFailure;
}

int UsageError(std::string_view message) {
  Print(stderr, "jwhost: ");
  Print(stderr, message);
  Print(stderr, "\n");
  Print(stderr, Usage);
  return ExitUsage;
}

// Any read or parse error gets the file name in front.
bool LoadScene(const std::string& file, JwHost::HostScene& scene, std::string& error) {
  std::string text;
  if (!JwHost::ReadFileBytes(PathFromUtf8(file), text)) {
    error = Cat("cannot read ", file);
    return false;
  }
  if (JwHost::ParseHostDescription(text, scene, error)) return true;
  error = Cat(file, ": ", error);
  return false;
}

bool WriteSvg(const std::string& file, const JwHost::HostScene& scene,
              const JwHost::ToolOutput& output) {
  return JwHost::WriteFileBytes(PathFromUtf8(file), JwHost::RenderSvg(scene, output));
}

// Each output line is indented by two blanks, followed by counts of records that draw nothing and
// of line ends without CR.
void PrintOutput(const JwHost::ToolOutput& output) {
  for (const std::string& line : output.Lines) {
    Print(stdout, "  ");
    Print(stdout, line);
    Print(stdout, "\n");
  }
  if (!output.NotDrawn.empty()) {
    Print(stdout, Cat("  (", MyFunc::FormatInt(static_cast<std::int64_t>(output.NotDrawn.size())),
                      " records draw no line)\n"));
  }
  if (output.BareLineEnds > 0) {
    Print(stdout,
          Cat("  warning: ", MyFunc::FormatInt(output.BareLineEnds), " line ends are not CR LF\n"));
  }
}

// args[0] is the host description; options follow, each with a value, except the flags --wine and
// --dialog.
int CommandRun(const std::vector<std::string>& args) {
  if (args.empty()) return UsageError("run: no host description");
  JwHost::RunOptions options;
  std::string svg;
  bool wine = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--wine") {
      wine = true;
      continue;
    }
    if (a == "--dialog") {
      options.Dialog = true;
      continue;
    }
    // An argument without a following value, known or not, is rejected here with this message.
    if (!hasValue) return UsageError(Cat("run: ", a, " needs a value or is unknown"));
    const std::string& v = args[++i];
    if (a == "--exe") {
      options.Program = PathFromUtf8(v);
    } else if (a == "--runner") {
      // Each --runner adds one word, so a launcher with its own arguments is given by repeating
      // --runner.
      options.Runner.push_back(v);
    } else if (a == "--presets") {
      options.Presets = PathFromUtf8(v);
    } else if (a == "--work") {
      options.WorkFolder = PathFromUtf8(v);
    } else if (a == "--svg") {
      svg = v;
    } else if (a == "--mode") {
      if (v != "1" && v != "2" && v != "select")
        return UsageError("run: --mode takes 1, 2 or select");
      options.Mode = v;
    } else if (a == "--timeout") {
      options.TimeoutSeconds = MyFunc::TextToIntSafe(v);
      // Only a positive number of seconds is accepted.
      if (options.TimeoutSeconds <= 0) return UsageError("run: --timeout takes seconds");
    } else {
      return UsageError(Cat("run: unknown option ", a));
    }
  }
  if (options.Program.empty()) return UsageError("run: --exe is required");
  // --wine replaces every --runner word, whichever came first, with the build's JWHOST_WINE_RUN
  // launcher. On Windows it is a usage error.
  if (wine) {
#ifdef _WIN32
    return UsageError("run: --wine is for the Linux build of jwhost");
#else
    options.Runner = {JWHOST_WINE_RUN};
#endif
  }

  JwHost::HostScene scene;
  std::string error;
  if (!LoadScene(args[0], scene, error)) return Fail(error);
  // RunIn already prefers options.Mode; copying it here also makes the line printed below show the
  // mode actually passed.
  if (options.Mode) scene.Mode = *options.Mode; // the picture's caption names it too
  const std::string program = JwHost::PathToUtf8(options.Program.filename());
  // For example "scene.txt: tool.exe, then tool.exe select" when --dialog is given.
  Print(stdout, Cat(args[0], ": ", options.Dialog ? Cat(program, ", then ") : std::string(),
                    program, " ", scene.Mode, "\n"));
  const JwHost::RunResult run = JwHost::RunTool(scene, options);
  // Tool output is printed only after a successful run; the SVG is written only when --svg was
  // given.
  if (!run.Ok) return Fail(run.Error);
  PrintOutput(run.Output);
  if (!svg.empty()) {
    if (!WriteSvg(svg, scene, run.Output)) return Fail(Cat("cannot write ", svg));
    Print(stdout, Cat("  picture: ", svg, "\n"));
  }
  return 0;
}

// Writes the same bytes a run would place beside the program, without starting it.
int CommandExchange(const std::vector<std::string>& args) {
  if (args.size() != 2) return UsageError("exchange: expected <host-desc> <out-file>");
  JwHost::HostScene scene;
  std::string error, bytes;
  if (!LoadScene(args[0], scene, error)) return Fail(error);
  if (!JwHost::ExchangeBytes(scene, bytes, error)) return Fail(Cat(args[0], ": ", error));
  if (!JwHost::WriteFileBytes(PathFromUtf8(args[1]), bytes))
    return Fail(Cat("cannot write ", args[1]));
  return 0;
}

// Reads a file the tool wrote, starting from the description's pen, and both prints and draws it.
int CommandRender(const std::vector<std::string>& args) {
  if (args.size() != 3) return UsageError("render: expected <host-desc> <tool-output> <out.svg>");
  JwHost::HostScene scene;
  std::string error, bytes;
  if (!LoadScene(args[0], scene, error)) return Fail(error);
  if (!JwHost::ReadFileBytes(PathFromUtf8(args[1]), bytes))
    return Fail(Cat("cannot read ", args[1]));
  const JwHost::ToolOutput output = JwHost::ReadToolOutput(bytes, JwHost::StartPen(scene));
  PrintOutput(output);
  if (!WriteSvg(args[2], scene, output)) return Fail(Cat("cannot write ", args[2]));
  return 0;
}

// Compiles a preset description into a settings file, plus an options file beside it when
// SavePresetFiles writes one.
int CommandPreset(const std::vector<std::string>& args) {
  if (args.size() != 2) return UsageError("preset: expected <preset-desc> <out.dat>");
  std::string text, error;
  if (!JwHost::ReadFileBytes(PathFromUtf8(args[0]), text))
    return Fail(Cat("cannot read ", args[0]));
  Settings::PresetTable table;
  if (!JwHost::ParsePresetDescription(text, table, error)) return Fail(Cat(args[0], ": ", error));
  if (!JwHost::SavePresetFiles(table, PathFromUtf8(args[1]), error)) return Fail(error);
  return 0;
}

// args holds no program name; the first word is the command and is removed before dispatch.
int Main(std::vector<std::string> args) {
  if (args.empty()) return UsageError("no command");
  const std::string command = args.front();
  args.erase(args.begin());
  if (command == "run") return CommandRun(args);
  if (command == "exchange") return CommandExchange(args);
  if (command == "render") return CommandRender(args);
  if (command == "preset") return CommandPreset(args);
  if (command == "--help" || command == "-h") {
    Print(stdout, Usage);
    return 0;
  }
  return UsageError(Cat("unknown command ", command));
}

} // namespace

#ifdef _WIN32
#include <windows.h>

int wmain(int argc, wchar_t** argv); // the entry point under -municode

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  // Wide arguments are converted to UTF-8 through path, so every command sees UTF-8 text on both
  // platforms.
  for (int i = 1; i < argc; ++i) args.push_back(JwHost::PathToUtf8(fs::path(argv[i])));
  // Descriptions may hold Japanese; the console shows UTF-8 when told so.
  SetConsoleOutputCP(CP_UTF8);
  return Main(std::move(args));
}
#else
// Skips argv[0], matching the wide entry point that starts at index 1.
int main(int argc, char** argv) { return Main(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
