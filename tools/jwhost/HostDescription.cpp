/*
 * Turns a host description into a HostScene, one keyword record at a time, and writes that scene
 * out as the exchange file. ParseHostDescription resets the scene and passes each split line to
 * ApplyLine. ApplyLine fills the header fields, points and selected elements, and appends element
 * and raw records to Records in description order. A ColorState shared by all lines of one parse
 * tracks the colour in force and the last "lc" written, so BeforeElement adds an "lc" record only
 * when an element's colour changes. ExchangeText prints header records, numbered points and
 * Records with CR LF ends, and ExchangeBytes converts that text to Shift-JIS.
 */
#include "tools/jwhost/HostDescription.h"

#include "tools/jwhost/Cat.h"
#include "tools/jwhost/DescriptionText.h"
#include "tools/jwhost/Encoding.h"

namespace JwHost {

namespace {

// Highest layer group and layer number; "scale" also uses it to bound the group index into the
// 16-entry Scales array.
constexpr int MaxLayer = 15;

// ParseHostDescription keeps layer group and layer in 0..15, so the mask only guards the table
// index; 10 gives "A".
void AppendHexDigit(std::string& out, int value) { out += "0123456789ABCDEF"[value & 15]; }

// A plain line record as the host writes a selected line: a blank, then
// the four numbers.
std::string LineRecord(const SelectedLine& line) {
  std::string s;
  // For A (1,2) and B (3,4) the record is " 1 2 3 4", in AppendReal's number format.
  for (double v : {line.A.X, line.A.Y, line.B.X, line.B.Y}) {
    s += ' ';
    MyFunc::AppendReal(s, v);
  }
  return s;
}

std::string ArcRecord(const SelectedArc& arc) {
  std::string s = "ci";
  const double all[] = {arc.Centre.X,   arc.Centre.Y, arc.Radius,     arc.StartDegrees,
                        arc.EndDegrees, arc.Flatness, arc.TiltDegrees};
  // A circle writes only centre and radius ("ci x y r"), an arc all seven values; the order
  // matches the one the "ci" keyword reads them in.
  for (std::size_t i = 0; i < (arc.Circle ? 3U : 7U); ++i) {
    s += ' ';
    MyFunc::AppendReal(s, all[i]);
  }
  return s;
}

// The colours while the description is read: the one the next selected
// element has, and the one the file has in force so far.
struct ColorState {
  bool HeaderSet = false; // the host's current colour is decided
  // Starts at 1, the same default as HostScene::LineColor, so a description without any "lc" never
  // causes an extra "lc" record.
  int InForce = 1;
  std::optional<int> Written; // the last "lc" record so far; none: the header's
};

// Before a selected element: from here on the header's colour is settled,
// and an "lc" record goes before the element when its colour differs.
void BeforeElement(HostScene& scene, ColorState& colors) {
  colors.HeaderSet = true;
  // While no "lc" record has been written, the header colour is the comparison. E.g. "lc 1", line,
  // "lc 3", line: the first line matches 1 and adds nothing; the second has 3, which differs, so
  // "lc3" is appended and Written becomes 3.
  if (colors.InForce == colors.Written.value_or(scene.LineColor)) return;
  std::string record = "lc";
  MyFunc::AppendInt(record, colors.InForce);
  scene.Records.push_back(std::move(record));
  colors.Written = colors.InForce;
}

// On false, problem holds the reason and the caller stops. Each helper lambda writes problem
// itself, so a chain joined with && stops at the first failing check and keeps that check's
// message.
bool ApplyLine(const DescriptionLine& d, HostScene& scene, ColorState& colors,
               std::string& problem) {
  const auto& a = d.Args;
  const auto expect = [&](std::size_t count, const char* usage) {
    if (a.size() == count) return true;
    problem = Cat("expected ", Quoted(usage));
    return false;
  };
  const auto readInt = [&](std::string_view t, int low, int high, int& v) {
    if (ReadInt(t, v) && v >= low && v <= high) return true;
    problem = Cat(Quoted(t), " is not a whole number from ", MyFunc::FormatInt(low), " to ",
                  MyFunc::FormatInt(high));
    return false;
  };
  const auto readReal = [&](std::string_view t, double& v) {
    if (ReadReal(t, v)) return true;
    problem = Cat(Quoted(t), " is not a number");
    return false;
  };
  // Bounds of a 32-bit int, for records where any whole number is accepted.
  constexpr int IntMax = 2147483647;
  constexpr int IntMin = -IntMax - 1;

  if (d.Keyword == "title") {
    // The title is kept only in the scene; ExchangeText writes no record for it.
    scene.Title = std::string(d.Rest);
    return true;
  }
  if (d.Keyword == "raw") {
    scene.Records.emplace_back(d.Rest);
    // A raw "lc<n>" moves both the colour in force and the last written colour, so the next
    // element adds no "lc" of its own. HeaderSet is left alone, so a later plain "lc" before any
    // element still sets the header colour.
    if (int color = 0; d.Rest.substr(0, 2) == "lc" && ReadInt(d.Rest.substr(2), color)) {
      colors.InForce = color;
      colors.Written = color;
    }
    return true;
  }
  if (d.Keyword == "mode") {
    if (!expect(1, "mode 1|2|select")) return false;
    // Checked before readInt, which would reject the word.
    if (a[0] == "select") {
      scene.Mode = "select";
      return true;
    }
    int mode = 0;
    if (!readInt(a[0], 1, 2, mode)) return false;
    scene.Mode = MyFunc::FormatInt(mode);
    return true;
  }
  if (d.Keyword == "line" || d.Keyword == "polyline") {
    const bool polyline = d.Keyword == "polyline";
    // A polyline needs an even count of at least four numbers (two points); a line needs exactly
    // four.
    if (polyline ? a.size() < 4 || a.size() % 2 != 0 : a.size() != 4) {
      problem = polyline ? "expected \"polyline <x1> <y1> <x2> <y2> ...\", pairs of numbers"
                         : "expected \"line <x1> <y1> <x2> <y2>\"";
      return false;
    }
    // All numbers are read before BeforeElement runs, so a bad value adds no "lc" or "pl" record.
    std::vector<MyFunc::Point> points(a.size() / 2);
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (!readReal(a[2 * i], points[i].X) || !readReal(a[2 * i + 1], points[i].Y)) return false;
    }
    BeforeElement(scene, colors);
    if (polyline) scene.Records.emplace_back("pl");
    // n points make n-1 lines. E.g. three points give two Selected entries and two plain records
    // between "pl" and "#", each with the colour in force.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      scene.Selected.push_back({points[i], points[i + 1], colors.InForce});
      scene.Records.push_back(LineRecord(scene.Selected.back()));
    }
    if (polyline) scene.Records.emplace_back("#");
    return true;
  }
  if (d.Keyword == "ci") {
    if (a.size() != 3 && a.size() != 7) {
      problem = "expected \"ci <x> <y> <r>\" or \"ci <x> <y> <r> <start> <end> <flatness> <tilt>\"";
      return false;
    }
    SelectedArc arc;
    // The loop fills only as many fields as were given, so a circle keeps the default angles,
    // flatness 1 and tilt 0.
    arc.Circle = a.size() == 3;
    double* const fields[] = {&arc.Centre.X,   &arc.Centre.Y, &arc.Radius,     &arc.StartDegrees,
                              &arc.EndDegrees, &arc.Flatness, &arc.TiltDegrees};
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!readReal(a[i], *fields[i])) return false;
    }
    arc.Color = colors.InForce;
    BeforeElement(scene, colors);
    scene.SelectedArcs.push_back(arc);
    scene.Records.push_back(ArcRecord(arc));
    return true;
  }
  if (d.Keyword == "layer") {
    // Both values must lie in 0..15.
    return expect(2, "layer <group> <layer>") && readInt(a[0], 0, MaxLayer, scene.LayerGroup) &&
           readInt(a[1], 0, MaxLayer, scene.Layer);
  }
  if (d.Keyword == "scales") {
    // The expected count is the size of Scales, 16, and the numbers replace the defaults in order.
    if (!expect(scene.Scales.size(), "scales <s0> ... <s15>, 16 numbers")) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!readReal(a[i], scene.Scales[i])) return false;
    }
    return true;
  }
  if (d.Keyword == "scale") {
    int group = 0;
    // The group is checked to 0..15 before it indexes Scales; && keeps readReal from running on a
    // bad group.
    return expect(2, "scale <group> <s>") && readInt(a[0], 0, MaxLayer, group) &&
           readReal(a[1], scene.Scales[static_cast<std::size_t>(group)]);
  }
  if (d.Keyword == "lc") {
    if (!expect(1, "lc <n>") || !readInt(a[0], IntMin, IntMax, colors.InForce)) return false;
    // Only the first "lc" before any element becomes the header colour. E.g. "lc 2", "lc 4", then
    // a line: LineColor stays 2 and the line gets an "lc4" record.
    if (!colors.HeaderSet) {
      colors.HeaderSet = true;
      scene.LineColor = colors.InForce;
    }
    return true;
  }
  if (d.Keyword == "lt")
    return expect(1, "lt <n>") && readInt(a[0], IntMin, IntMax, scene.LineType);
  if (d.Keyword == "lw") {
    int w = 0;
    // Read into a local first, so LineWidth stays empty unless a valid value arrives; an empty
    // LineWidth writes no "lw" header record.
    if (!expect(1, "lw <n>") || !readInt(a[0], IntMin, IntMax, w)) return false;
    scene.LineWidth = w;
    return true;
  }
  if (d.Keyword == "point") {
    MyFunc::Point p;
    if (!expect(2, "point <x> <y>") || !readReal(a[0], p.X) || !readReal(a[1], p.Y)) return false;
    // Checked after the coordinates are read, so a 100th point fails with this limit message.
    if (scene.Points.size() >= MaxPickedPoints) {
      problem = "the host picks at most 99 points";
      return false;
    }
    scene.Points.push_back(p);
    return true;
  }
  problem = Cat("unknown record ", Quoted(d.Keyword));
  return false;
}

} // namespace

// Each call starts from a default scene and a fresh colour state. It stops at the first failing
// line, leaving the scene partly filled, and names that line in error.
bool ParseHostDescription(std::string_view text, HostScene& scene, std::string& error) {
  scene = HostScene{};
  ColorState colors;
  for (const DescriptionLine& d : SplitDescription(text)) {
    std::string problem;
    if (!ApplyLine(d, scene, colors, problem)) {
      error = LineMessage(d.Number, problem);
      return false;
    }
  }
  return true;
}

// Header records come first in fixed order, then hp1, hp2 ..., then Records; Title and Mode are
// not written.
std::string ExchangeText(const HostScene& scene) {
  std::string s = "hs";
  for (double v : scene.Scales) {
    s += ' ';
    MyFunc::AppendReal(s, v);
  }
  s += "\r\nlg";
  AppendHexDigit(s, scene.LayerGroup);
  s += "\r\nly";
  AppendHexDigit(s, scene.Layer);
  s += "\r\nlc";
  MyFunc::AppendInt(s, scene.LineColor);
  s += "\r\nlt";
  MyFunc::AppendInt(s, scene.LineType);
  s += "\r\n";
  if (scene.LineWidth) {
    s += "lw";
    MyFunc::AppendInt(s, *scene.LineWidth);
    s += "\r\n";
  }
  int number = 0;
  for (const MyFunc::Point& p : scene.Points) {
    s += "hp";
    // Numbering starts at 1 and follows description order.
    MyFunc::AppendInt(s, ++number);
    s += ' ';
    MyFunc::AppendReal(s, p.X);
    s += ' ';
    MyFunc::AppendReal(s, p.Y);
    s += "\r\n";
  }
  for (const std::string& record : scene.Records) {
    s += record;
    s += "\r\n";
  }
  return s;
}

bool ExchangeBytes(const HostScene& scene, std::string& bytes, std::string& error) {
  // Only raw records and other free text can fail the conversion; the generated records are ASCII.
  if (Utf8ToCp932(ExchangeText(scene), bytes)) return true;
  error = "a raw record holds a character that Shift-JIS cannot represent";
  return false;
}

} // namespace JwHost
