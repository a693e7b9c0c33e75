// The writing half of the exchange: attribute commands written only when
// their value changes (or once after a reset), plain line and text records,
// and the file the host reads back after the run.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "common/FileLayer.h"
#include "common/MyFunc.h"
#include "exchange/ZizAvodi.h"

namespace ZizAvodi {

namespace {

constexpr std::string_view CommandWords[] = {"ch", "cv", "cs", "cr", "co",
                                             "cp", "ct", "ck", "cz", "c2"};

void AppendHex(std::string& out, std::int32_t value) {
  // Negative values appear as their 32-bit two's complement.
  const auto bits = static_cast<std::uint32_t>(value);
  char digits[8];
  int n = 0;
  std::uint32_t v = bits;
  do {
    const auto d = static_cast<int>(v & 0xFu);
    digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10);
    v >>= 4;
  } while (v != 0);
  while (n > 0) out.push_back(digits[--n]);
}

void EmitCommand(std::string_view word, std::int32_t value, bool hex) {
  std::string line(word);
  if (hex) {
    AppendHex(line, value);
  } else {
    MyFunc::AppendInt(line, value);
  }
  AppendOutputLine(line);
}

bool AllFinite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

} // namespace

std::string_view TextKindCommand(std::int32_t kind) {
  if (kind < 0 || kind > 9) return CommandWords[0];
  return CommandWords[kind];
}

void AppendOutputLine(std::string_view line) { OutputBuffer.Append(line); }

void ResetOutputState() {
  ExchangeState& s = Exchange;
  ResetCurrentAttributes(s);
  s.LgPending = s.LyPending = s.LcPending = s.LtPending = true;
  s.LwPending = s.CnPending = s.CcPending = s.FontPending = true;
}

void EmitLayerGroup(std::int32_t group) {
  ExchangeState& s = Exchange;
  if (!s.LgPending && group == s.CurLayerGroup) return;
  EmitCommand("lg", group, true);
  s.CurLayerGroup = group;
  s.LgPending = false;
  // The host forgets the layer when the group changes: name it again.
  s.LyPending = true;
}

void EmitLayer(std::int32_t layer) {
  ExchangeState& s = Exchange;
  if (!s.LyPending && layer == s.CurLayer) return;
  EmitCommand("ly", layer, true);
  s.CurLayer = layer;
  s.LyPending = false;
}

std::int32_t MapColorIndex(std::int32_t index) {
  if (index <= 0) return Exchange.InitialLineColor;
  if (index <= 9) return index;
  // SXF colours start at host number 101; guard the sum against overflow.
  return index > INT32_MAX - 91 ? INT32_MAX : index + 91;
}

std::int32_t MapLineTypeIndex(std::int32_t index) {
  if (index <= 0) return Exchange.InitialLineType;
  if (index <= 9) return index;
  if (index <= 18) return index + 1;
  return index > INT32_MAX - 12 ? INT32_MAX : index + 12;
}

std::int32_t MapLineWidth(std::int32_t width) {
  if (width == -1) width = Exchange.InitialLineWidth;
  return (width < 0 || width > 30000) ? 0 : width;
}

void EmitLineColor(std::int32_t color, std::int32_t mode) {
  ExchangeState& s = Exchange;
  if (mode == 1) color = MapColorIndex(color);
  if (!s.LcPending && color == s.CurLineColor) return;
  EmitCommand("lc", color, false);
  s.CurLineColor = color;
  s.LcPending = false;
}

void EmitLineType(std::int32_t lineType, std::int32_t mode) {
  ExchangeState& s = Exchange;
  if (mode == 1) lineType = MapLineTypeIndex(lineType);
  if (!s.LtPending && lineType == s.CurLineType) return;
  EmitCommand("lt", lineType, false);
  s.CurLineType = lineType;
  s.LtPending = false;
}

void EmitLineWidth(std::int32_t width) {
  ExchangeState& s = Exchange;
  // Without an "lw" record the host was not asked to read widths back.
  if (!s.LineWidthSeen) return;
  width = MapLineWidth(width);
  if (!s.LwPending && width == s.CurLineWidth) return;
  EmitCommand("lw", width, false);
  s.CurLineWidth = width;
  s.LwPending = false;
}

void EmitTextSize(std::int32_t sizeNo, std::int32_t color, std::int32_t mode, double width,
                  double height, double spacing) {
  ExchangeState& s = Exchange;
  if (mode == 1) color = MapColorIndex(color);
  if (sizeNo < 0 || sizeNo > 10) {
    sizeNo = s.InitialTextSizeNo;
    if (sizeNo == 0) {
      width = s.InitialTextWidth;
      height = s.InitialTextHeight;
      spacing = s.InitialTextSpacing;
      color = s.InitialTextSizeColor;
    }
  }
  bool due = s.CnPending || sizeNo != s.CurTextSizeNo;
  if (sizeNo == 0) {
    due = due || width != s.CurTextWidth || height != s.CurTextHeight ||
          spacing != s.CurTextSpacing || color != s.CurTextSizeColor;
  }
  if (!due) return;
  std::string line = "cn";
  MyFunc::AppendInt(line, sizeNo);
  if (sizeNo == 0) {
    line.push_back(' ');
    MyFunc::AppendReal(line, width);
    line.push_back(' ');
    MyFunc::AppendReal(line, height);
    line.push_back(' ');
    MyFunc::AppendReal(line, spacing);
    line.push_back(' ');
    MyFunc::AppendInt(line, color);
    s.CurTextWidth = width;
    s.CurTextHeight = height;
    s.CurTextSpacing = spacing;
    s.CurTextSizeColor = color;
  }
  AppendOutputLine(line);
  s.CurTextSizeNo = sizeNo;
  s.CnPending = false;
}

void EmitTextColor(std::int32_t color) {
  ExchangeState& s = Exchange;
  if (color < 0 || color > 8) color = 0;
  if (!s.CcPending && color == s.CurTextColor) return;
  EmitCommand("cc", color, false);
  s.CurTextColor = color;
  s.CcPending = false;
}

void EmitTextFont(std::string_view name) {
  ExchangeState& s = Exchange;
  if (name.empty() || name == "<>") name = s.InitialFontName;
  if (!s.FontPending && name == s.CurFontName) return;
  std::string line = "cn\"$";
  line.append(name);
  AppendOutputLine(line);
  s.CurFontName = std::string(name);
  s.FontPending = false;
}

bool LineIsDrawn(double x1, double y1, double x2, double y2) {
  // A line of no length is dropped; so is one whose coordinates overflowed,
  // which would otherwise reach the host as a wrong line to the origin.
  if (!AllFinite({x1, y1, x2, y2})) return false;
  return !(std::fabs(x2 - x1) < MyFunc::NoExtentTolerance &&
           std::fabs(y2 - y1) < MyFunc::NoExtentTolerance);
}

std::size_t LineRecord(char* out, double x1, double y1, double x2, double y2) {
  if (!LineIsDrawn(x1, y1, x2, y2)) return 0;
  char* end = MyFunc::WriteReal(out, x1);
  *end++ = ' ';
  end = MyFunc::WriteReal(end, y1);
  *end++ = ' ';
  end = MyFunc::WriteReal(end, x2);
  *end++ = ' ';
  end = MyFunc::WriteReal(end, y2);
  return static_cast<std::size_t>(end - out);
}

void EmitLine(double x1, double y1, double x2, double y2) {
  char line[RecordBytes];
  if (const std::size_t n = LineRecord(line, x1, y1, x2, y2)) AppendOutputLine({line, n});
}

std::size_t ArcRecord(char* out, double cx, double cy, double radius, double startDegrees,
                      double endDegrees) {
  if (!AllFinite({cx, cy, radius, startDegrees, endDegrees})) return 0;
  if (radius < MyFunc::NoExtentTolerance) return 0;
  char* end = out;
  for (const char c : {'c', 'i', ' '}) *end++ = c;
  end = MyFunc::WriteReal(end, cx);
  *end++ = ' ';
  end = MyFunc::WriteReal(end, cy);
  *end++ = ' ';
  end = MyFunc::WriteReal(end, radius);
  // An angle a hair below 360 is written 360: the host's range starts at 0.
  const auto angle = [](char* at, double degrees) {
    char* stop = MyFunc::WriteReal(at, degrees);
    if (std::string_view(at, static_cast<std::size_t>(stop - at)) == "360") {
      *at = '0';
      return at + 1;
    }
    return stop;
  };
  *end++ = ' ';
  char* const start = end;
  end = angle(end, startDegrees);
  const std::string_view first(start, static_cast<std::size_t>(end - start));
  *end++ = ' ';
  char* const second = end;
  end = angle(end, endDegrees);
  if (first == std::string_view(second, static_cast<std::size_t>(end - second))) return 0;
  for (const char c : {' ', '1', ' ', '0'}) *end++ = c;
  return static_cast<std::size_t>(end - out);
}

void EmitArc(double cx, double cy, double radius, double startDegrees, double endDegrees) {
  char line[RecordBytes];
  if (const std::size_t n = ArcRecord(line, cx, cy, radius, startDegrees, endDegrees)) {
    AppendOutputLine({line, n});
  }
}

std::size_t CircleRecord(char* out, double cx, double cy, double radius) {
  if (!AllFinite({cx, cy, radius}) || radius < MyFunc::NoExtentTolerance) return 0;
  char* end = out;
  for (const char c : {'c', 'i', ' '}) *end++ = c;
  end = MyFunc::WriteReal(end, cx);
  *end++ = ' ';
  end = MyFunc::WriteReal(end, cy);
  *end++ = ' ';
  end = MyFunc::WriteReal(end, radius);
  return static_cast<std::size_t>(end - out);
}

void EmitCircle(double cx, double cy, double radius) {
  char line[RecordBytes];
  if (const std::size_t n = CircleRecord(line, cx, cy, radius)) AppendOutputLine({line, n});
}

void EmitNotice(std::string_view text) {
  std::string line("h#");
  line.append(text);
  AppendOutputLine(line);
}

void EmitText(std::int32_t kind, std::string_view text, double x, double y, double dx, double dy) {
  if (!AllFinite({x, y, dx, dy})) return;
  if (std::fabs(dx) <= MyFunc::NoExtentTolerance && std::fabs(dy) <= MyFunc::NoExtentTolerance) {
    return;
  }
  if (MyFunc::CleanText(text).empty()) return;
  std::string line(TextKindCommand(kind));
  for (double v : {x, y, dx, dy}) {
    line.push_back(' ');
    MyFunc::AppendReal(line, v);
  }
  // The trailing quote makes the writer join the text onto this line.
  line.append(" \"");
  AppendOutputLine(line);
  AppendOutputLine(text);
}

namespace {

// Lines from first on handed to put in pieces of about 64 KiB, in order,
// each with its line end but for one ending in a quote, which takes the next
// line onto it (joining carries that over to the next call). False as soon
// as put fails.
template <typename Put>
bool PutLines(std::int32_t first, bool& joining, Put put) {
  constexpr std::size_t Piece = std::size_t{1} << 16;
  // A piece, then at most two lines joined and their line end: copied
  // straight in, with no check of room per line.
  const auto buffer =
      std::make_unique_for_overwrite<char[]>(Piece + 2 * OutputLines::MaxLineBytes + 2);
  char* const begin = buffer.get();
  char* at = begin;
  bool failed = false;
  OutputBuffer.ForEach(
      [&](std::string_view line) {
        if (failed) return;
        if (!line.empty()) {
          std::memcpy(at, line.data(), line.size());
          at += line.size();
          if (!joining && line.back() == '"') {
            joining = true;
            return;
          }
        }
        joining = false;
        *at++ = '\r';
        *at++ = '\n';
        if (static_cast<std::size_t>(at - begin) >= Piece) {
          failed = !put(std::string_view(begin, static_cast<std::size_t>(at - begin)));
          at = begin;
        }
      },
      first);
  return !failed &&
         (at == begin || put(std::string_view(begin, static_cast<std::size_t>(at - begin))));
}

// The file's bytes handed to put in pieces: the file is written without a
// second copy of all its lines. False as soon as put fails.
template <typename Put>
bool StreamExchangeFile(Put put) {
  if (OutputBuffer.Count() == 0) return put(std::string_view("hq\r\n"));
  bool joining = false;
  return PutLines(0, joining, put);
}

// A file begun while the run still draws.
struct Begun {
  std::unique_ptr<Files::OutFile> File;
  Files::FileLayer* Layer = nullptr; // where it was opened
  std::filesystem::path Path;
  std::int32_t Written = 0; // lines handed to the file
  bool Joining = false;
  bool Failed = false;
};
Begun begun;

// The lines added since the last flush, to the begun file.
bool FlushBegun() {
  if (begun.Failed) return false;
  const auto put = [](std::string_view piece) {
    return begun.File->Write(piece.data(), piece.size());
  };
  begun.Failed = !PutLines(begun.Written, begun.Joining, put);
  begun.Written = OutputBuffer.Count();
  return !begun.Failed;
}

} // namespace

bool BeginExchangeFile(const std::filesystem::path& path) {
  AbandonExchangeFile();
  // Written over in place: the host's file is usually there, and a large
  // one need not be emptied first.
  begun.Layer = &Files::Current();
  begun.File = begun.Layer->Rewrite(path);
  begun.Path = path;
  return begun.File != nullptr;
}

void FlushExchangeFile() {
  if (begun.File) FlushBegun();
}

void AbandonExchangeFile() {
  if (!begun.File) return;
  begun.File->Close();
  begun.Layer->Remove(begun.Path);
  begun = Begun{};
}

std::string RenderExchangeFile() {
  std::string out;
  StreamExchangeFile([&](std::string_view piece) {
    out.append(piece);
    return true;
  });
  return out;
}

bool WriteExchangeFile(const std::filesystem::path& path) {
  Files::FileLayer& files = Files::Current();
  const bool open = begun.File && begun.Path == path && begun.Layer == &files;
  // Cannot open or create: the file stays as it was.
  if (!open && !BeginExchangeFile(path)) return false;
  const bool nothing = begun.Written == 0 && OutputBuffer.Count() == 0;
  const bool written = nothing ? begun.File->Write("hq\r\n", 4) : FlushBegun();
  const bool closed = begun.File->Close();
  begun = Begun{};
  if (written && closed) return true;
  // No partly written exchange file may remain for the host to draw.
  files.Remove(path);
  return false;
}

} // namespace ZizAvodi
