// The emitters of the output commands: how each normalises its argument,
// when its cache lets a command through, and the exact line it writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "WriterTestState.h"
#include "exchange/ZizAvodi.h"

using namespace ZizAvodi;
using TestWriter::StartRun;

namespace {

// "<ＭＳ ゴシック>" and "<ＭＳ 明朝>" in Shift-JIS.
const std::string GothicFont = "<\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e>";
// GothicFont is the font a fresh run already treats as current (see
// PendingAfterResetEvenForTheResetFont), while MinchoFont is set as the host's font in other
// tests, so a line naming it shows that the host's value was taken.
const std::string MinchoFont = "<\x82\x6c\x82\x72 \x96\xbe\x92\xa9>";

// One emitter call: a label for failure messages, the call itself, and the exact lines it should
// append to OutputBuffer. An empty Written list means the cache held the command back.
struct Step {
  const char* Call;
  std::function<void()> Run;
  std::vector<std::string> Written; // the lines this call appends
};

// Copies OutputBuffer entries from index first to the end as strings. Callers pass the count taken
// just before a call, so the result is exactly what that call appended, and it is empty when
// nothing was added.
std::vector<std::string> LinesSince(std::int32_t first) {
  std::vector<std::string> lines;
  for (std::int32_t i = first; i < OutputBuffer.Count(); ++i) {
    lines.emplace_back(OutputBuffer[i].View());
  }
  return lines;
}

// Runs the steps in order within one run.
void ExpectSequence(const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    // The count is taken before each step rather than once, so each step is judged only on its own
    // lines while the buffer and caches carry over from the earlier steps.
    const std::int32_t before = OutputBuffer.Count();
    step.Run();
    // The label names the failing call, since one sequence checks many calls in turn.
    EXPECT_EQ(LinesSince(before), step.Written) << "after " << step.Call;
  }
}

// Runs each step as the first call after a reset.
void ExpectEachAfterReset(const std::vector<Step>& steps, bool lineWidthSeen = false) {
  for (const Step& step : steps) {
    // Each step meets freshly reset caches and pending commands. lineWidthSeen is passed through
    // because width commands are written only once a width record counts (see
    // NothingAtAllWithoutAWidthRecord).
    StartRun(lineWidthSeen);
    step.Run();
    // The whole buffer is compared, not only a tail. StartRun leaves it empty, as the two-line
    // assertion in CommandWordOfEachKind shows, so any extra line also fails.
    EXPECT_EQ(TestWriter::BufferedLines(), step.Written) << "first call " << step.Call;
  }
}

using Lines = std::vector<std::string>;

// Both commands start pending, and repeats are dropped. A layer line is forced again only after a
// group line was actually written: EmitLayer(4) after lg3 writes ly4 although 4 is cached, but
// after an unchanged EmitLayerGroup(3) it writes nothing.
TEST(EmitLayerGroupAndLayer, PendingAfterResetThenOnlyOnChange) {
  StartRun();
  ExpectSequence({
      {"EmitLayerGroup(0)", [] { EmitLayerGroup(0); }, {"lg0"}},
      {"EmitLayerGroup(0) again", [] { EmitLayerGroup(0); }, {}},
      {"EmitLayer(0)", [] { EmitLayer(0); }, {"ly0"}},
      {"EmitLayer(0) again", [] { EmitLayer(0); }, {}},
      {"EmitLayer(4)", [] { EmitLayer(4); }, {"ly4"}},
      {"EmitLayerGroup(3)", [] { EmitLayerGroup(3); }, {"lg3"}},
      {"EmitLayer(4) after a new group", [] { EmitLayer(4); }, {"ly4"}},
      {"EmitLayer(4) again", [] { EmitLayer(4); }, {}},
      {"EmitLayerGroup(3) unchanged", [] { EmitLayerGroup(3); }, {}},
      {"EmitLayer(4) after an unwritten group", [] { EmitLayer(4); }, {}},
      {"EmitLayerGroup(0)", [] { EmitLayerGroup(0); }, {"lg0"}},
      {"EmitLayer(4) after a written group", [] { EmitLayer(4); }, {"ly4"}},
  });
}

// A layer line needs no group line before it: the layer command is pending on its own after a
// reset.
TEST(EmitLayerGroupAndLayer, LayerIsPendingAfterResetWithoutAGroup) {
  StartRun();
  ExpectSequence({{"EmitLayer(0)", [] { EmitLayer(0); }, {"ly0"}}});
}

// Values are written in upper-case hexadecimal without leading zeros. 171 = 10*16 + 11 gives AB.
// Negatives appear as their 32-bit two's complement, so -1 gives FFFFFFFF and -2 gives FFFFFFFE.
TEST(EmitLayerGroupAndLayer, UpperCaseHexadecimal) {
  ExpectEachAfterReset({
      {"EmitLayerGroup(10)", [] { EmitLayerGroup(10); }, {"lgA"}},
      {"EmitLayerGroup(15)", [] { EmitLayerGroup(15); }, {"lgF"}},
      {"EmitLayerGroup(16)", [] { EmitLayerGroup(16); }, {"lg10"}},
      {"EmitLayerGroup(171)", [] { EmitLayerGroup(171); }, {"lgAB"}},
      {"EmitLayerGroup(-1)", [] { EmitLayerGroup(-1); }, {"lgFFFFFFFF"}},
      {"EmitLayer(0)", [] { EmitLayer(0); }, {"ly0"}},
      {"EmitLayer(9)", [] { EmitLayer(9); }, {"ly9"}},
      {"EmitLayer(11)", [] { EmitLayer(11); }, {"lyB"}},
      {"EmitLayer(15)", [] { EmitLayer(15); }, {"lyF"}},
      {"EmitLayer(-2)", [] { EmitLayer(-2); }, {"lyFFFFFFFE"}},
  });
}

// The cases trace the mapping. Any index of 0 or below gives InitialLineColor (7 here), 1 to 9
// pass unchanged, and 10 and above gain 91, so 10 gives 101, 25 gives 116 and 265 gives 356.
TEST(MapColorIndex, DialogPositionToHostColour) {
  StartRun();
  Exchange.InitialLineColor = 7;
  const struct {
    std::int32_t Index, Expected;
  } cases[] = {
      {-5, 7}, {0, 7}, {1, 1}, {8, 8}, {9, 9}, {10, 101}, {11, 102}, {25, 116}, {265, 356},
  };
  for (const auto& c : cases) EXPECT_EQ(MapColorIndex(c.Index), c.Expected) << "index " << c.Index;
  // Adding 91 to INT32_MAX would leave the int32 range, so the check asks only for a positive
  // result, not a particular value.
  EXPECT_GT(MapColorIndex(std::numeric_limits<std::int32_t>::max()), 0) << "no overflow";
}

// Any index of 0 or below gives InitialLineType (4 here), and 1 to 9 pass unchanged. From 10 to 18
// the index gains 1 (10 gives 11, 18 gives 19); from 19 it gains 12 (19 gives 31, 50 gives 62).
TEST(MapLineTypeIndex, DialogPositionToHostLineType) {
  StartRun();
  Exchange.InitialLineType = 4;
  const struct {
    std::int32_t Index, Expected;
  } cases[] = {
      {-1, 4},  {0, 4},   {1, 1},   {9, 9},   {10, 11}, {14, 15},
      {15, 16}, {18, 19}, {19, 31}, {20, 32}, {50, 62},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MapLineTypeIndex(c.Index), c.Expected) << "index " << c.Index;
  }
  EXPECT_GT(MapLineTypeIndex(std::numeric_limits<std::int32_t>::max()), 0) << "no overflow";
}

// Only mode 1 maps through MapColorIndex; modes 0 and 2 write the value as given, so -3 in mode 0
// writes lc-3. In mode 1, index 0 writes lc1, the host colour as StartRun leaves it. A value equal
// to the reset value is still written because the command starts pending.
TEST(EmitLineColor, MapsDialogPositionsOnlyInModeOne) {
  ExpectEachAfterReset({
      {"EmitLineColor(10, 1)", [] { EmitLineColor(10, 1); }, {"lc101"}},
      {"EmitLineColor(10, 0)", [] { EmitLineColor(10, 0); }, {"lc10"}},
      {"EmitLineColor(10, 2)", [] { EmitLineColor(10, 2); }, {"lc10"}},
      {"EmitLineColor(0, 1)", [] { EmitLineColor(0, 1); }, {"lc1"}},
      {"EmitLineColor(1, 0) equal to the reset value", [] { EmitLineColor(1, 0); }, {"lc1"}},
      {"EmitLineColor(-3, 0)", [] { EmitLineColor(-3, 0); }, {"lc-3"}},
      {"EmitLineColor(265, 1)", [] { EmitLineColor(265, 1); }, {"lc356"}},
  });
}

// With the host's colour set to 5, position 0 in mode 1 writes lc5 instead of lc1.
TEST(EmitLineColor, CurrentColourPositionUsesTheHostsColour) {
  StartRun();
  Exchange.InitialLineColor = 5;
  ExpectSequence({{"EmitLineColor(0, 1)", [] { EmitLineColor(0, 1); }, {"lc5"}}});
}

// The cache compares the colour after mapping, not the arguments. (3,1) and (3,0) both give 3, and
// (10,1) and (101,0) both give 101, so the second of each pair writes nothing.
TEST(EmitLineColor, CachesTheMappedValue) {
  StartRun();
  ExpectSequence({
      {"EmitLineColor(3, 1)", [] { EmitLineColor(3, 1); }, {"lc3"}},
      {"EmitLineColor(3, 1) again", [] { EmitLineColor(3, 1); }, {}},
      {"EmitLineColor(3, 0): the same host colour", [] { EmitLineColor(3, 0); }, {}},
      {"EmitLineColor(10, 1)", [] { EmitLineColor(10, 1); }, {"lc101"}},
      {"EmitLineColor(101, 0): the same host colour", [] { EmitLineColor(101, 0); }, {}},
      {"EmitLineColor(10, 0)", [] { EmitLineColor(10, 0); }, {"lc10"}},
  });
}

TEST(EmitLineType, MapsDialogPositionsOnlyInModeOne) {
  ExpectEachAfterReset({
      {"EmitLineType(18, 1)", [] { EmitLineType(18, 1); }, {"lt19"}},
      {"EmitLineType(19, 1)", [] { EmitLineType(19, 1); }, {"lt31"}},
      {"EmitLineType(9, 1)", [] { EmitLineType(9, 1); }, {"lt9"}},
      {"EmitLineType(10, 1)", [] { EmitLineType(10, 1); }, {"lt11"}},
      {"EmitLineType(0, 1)", [] { EmitLineType(0, 1); }, {"lt1"}},
      {"EmitLineType(19, 0)", [] { EmitLineType(19, 0); }, {"lt19"}},
      {"EmitLineType(1, 0) equal to the reset value", [] { EmitLineType(1, 0); }, {"lt1"}},
  });
  // With host type 6, indices 0 and -1 in mode 1 both map to 6, as does an explicit 6, so only the
  // first of the three writes. (19,1) maps to 31 and so matches (31,0).
  StartRun();
  Exchange.InitialLineType = 6;
  ExpectSequence({
      {"EmitLineType(0, 1)", [] { EmitLineType(0, 1); }, {"lt6"}},
      {"EmitLineType(6, 1): the same host type", [] { EmitLineType(6, 1); }, {}},
      {"EmitLineType(-1, 1): the same host type", [] { EmitLineType(-1, 1); }, {}},
      {"EmitLineType(19, 1)", [] { EmitLineType(19, 1); }, {"lt31"}},
      {"EmitLineType(31, 0): the same host type", [] { EmitLineType(31, 0); }, {}},
  });
}

// Widths from 0 to 30000 are kept, and any other value, 30001 or a negative, becomes 0. An
// argument of -1 first takes the host's width, which after a plain StartRun yields lw0. The true
// argument lets width records count.
TEST(EmitLineWidth, NormalisesTheWidth) {
  ExpectEachAfterReset(
      {
          {"EmitLineWidth(-1)", [] { EmitLineWidth(-1); }, {"lw0"}},
          {"EmitLineWidth(0)", [] { EmitLineWidth(0); }, {"lw0"}},
          {"EmitLineWidth(30000)", [] { EmitLineWidth(30000); }, {"lw30000"}},
          {"EmitLineWidth(30001)", [] { EmitLineWidth(30001); }, {"lw0"}},
          {"EmitLineWidth(-5)", [] { EmitLineWidth(-5); }, {"lw0"}},
          {"EmitLineWidth(-2)", [] { EmitLineWidth(-2); }, {"lw0"}},
          {"EmitLineWidth(7)", [] { EmitLineWidth(7); }, {"lw7"}},
      },
      true);
}

// -1 caches the host's 25, so an explicit 25 and a repeated -1 write nothing. 30001 normalises to
// 0, and so does -7, which therefore matches the cache and stays silent.
TEST(EmitLineWidth, MinusOneTakesTheHostsWidth) {
  StartRun(true);
  Exchange.InitialLineWidth = 25;
  ExpectSequence({
      {"EmitLineWidth(-1)", [] { EmitLineWidth(-1); }, {"lw25"}},
      {"EmitLineWidth(25)", [] { EmitLineWidth(25); }, {}},
      {"EmitLineWidth(-1) again", [] { EmitLineWidth(-1); }, {}},
      {"EmitLineWidth(30001)", [] { EmitLineWidth(30001); }, {"lw0"}},
      {"EmitLineWidth(-7)", [] { EmitLineWidth(-7); }, {}},
  });
  // A host width out of range is normalised like any other.
  StartRun(true);
  // The host's 40000 is above 30000 and so becomes 0, just as an argument would.
  Exchange.InitialLineWidth = 40000;
  ExpectSequence({{"EmitLineWidth(-1)", [] { EmitLineWidth(-1); }, {"lw0"}}});
}

// While LineWidthSeen is false, every width call is silent, whatever its value.
TEST(EmitLineWidth, NothingAtAllWithoutAWidthRecord) {
  StartRun(false);
  Exchange.InitialLineWidth = 25;
  ExpectSequence({
      {"EmitLineWidth(-1)", [] { EmitLineWidth(-1); }, {}},
      {"EmitLineWidth(0)", [] { EmitLineWidth(0); }, {}},
      {"EmitLineWidth(7)", [] { EmitLineWidth(7); }, {}},
      {"EmitLineWidth(30000)", [] { EmitLineWidth(30000); }, {}},
      {"EmitLineWidth(30001)", [] { EmitLineWidth(30001); }, {}},
      {"EmitLineWidth(-5)", [] { EmitLineWidth(-5); }, {}},
  });
  // The calls above changed no state: the command is still pending and the
  // cache still holds the reset value.
  Exchange.LineWidthSeen = true;
  // Width 0 is written because the command is still pending, not because it differs from the
  // cache; 7 is then written because it differs from 0.
  ExpectSequence({
      {"EmitLineWidth(0) once widths count", [] { EmitLineWidth(0); }, {"lw0"}},
      {"EmitLineWidth(7)", [] { EmitLineWidth(7); }, {"lw7"}},
  });
}

// The arguments are size number, colour, colour mode, width, height and spacing. A number from 1
// to 10 writes just cn and the number: the other five reach neither the line nor the cache
// comparison, so (3,5,0,9,8,7) after size 3 writes nothing.
TEST(EmitTextSize, NumberedSizesIgnoreColourAndReals) {
  StartRun();
  ExpectSequence({
      {"EmitTextSize(3, 1, 0, 1, 1, 0)", [] { EmitTextSize(3, 1, 0, 1, 1, 0); }, {"cn3"}},
      {"EmitTextSize(3, 5, 0, 9, 8, 7)", [] { EmitTextSize(3, 5, 0, 9, 8, 7); }, {}},
      {"EmitTextSize(10, 1, 0, 1, 1, 0)", [] { EmitTextSize(10, 1, 0, 1, 1, 0); }, {"cn10"}},
      {"EmitTextSize(1, 1, 0, 1, 1, 0)", [] { EmitTextSize(1, 1, 0, 1, 1, 0); }, {"cn1"}},
  });
}

// Size 0 writes width, height, spacing and colour, and a change in any one of them writes the line
// again. Mode 1 maps colour 10 to 101 as for line colours, so an unmapped 101 is then a repeat.
// Reals have at most 15 significant digits, no trailing zeros, and E notation such as 1E-5.
TEST(EmitTextSize, FreeSizeWritesItsValuesAndCachesThem) {
  StartRun();
  ExpectSequence({
      {"EmitTextSize(0, 1, 0, 2.5, 2.5, 0)",
       [] { EmitTextSize(0, 1, 0, 2.5, 2.5, 0); },
       {"cn0 2.5 2.5 0 1"}},
      {"the same again", [] { EmitTextSize(0, 1, 0, 2.5, 2.5, 0); }, {}},
      {"only the colour changed", [] { EmitTextSize(0, 2, 0, 2.5, 2.5, 0); }, {"cn0 2.5 2.5 0 2"}},
      {"only the width changed", [] { EmitTextSize(0, 2, 0, 3, 2.5, 0); }, {"cn0 3 2.5 0 2"}},
      {"only the height changed", [] { EmitTextSize(0, 2, 0, 3, 4, 0); }, {"cn0 3 4 0 2"}},
      {"only the spacing changed", [] { EmitTextSize(0, 2, 0, 3, 4, 0.5); }, {"cn0 3 4 0.5 2"}},
      {"mode 1 maps the colour", [] { EmitTextSize(0, 10, 1, 3, 4, 0.5); }, {"cn0 3 4 0.5 101"}},
      {"the same host colour unmapped", [] { EmitTextSize(0, 101, 0, 3, 4, 0.5); }, {}},
      {"fifteen digits",
       [] { EmitTextSize(0, 1, 0, 1.0 / 3.0, 0.00001, -0.75); },
       {"cn0 0.333333333333333 1E-5 -0.75 1"}},
  });
}

TEST(EmitTextSize, FreeSizeIsPendingAfterResetEvenWithTheResetValues) {
  StartRun();
  ExpectSequence({{"EmitTextSize(0, 1, 0, 2, 2, 0)",
                   [] { EmitTextSize(0, 1, 0, 2, 2, 0); },
                   {"cn0 2 2 0 1"}}});
}

// The cached free-size values are compared only while the previous size line was a free size.
// After cn3, the same 2.5/2.5/0/1 is written again; only the back-to-back repeat is dropped.
TEST(EmitTextSize, FreeSizeValuesAreStoredOnlyWithAFreeSizeLine) {
  StartRun();
  ExpectSequence({
      {"free size", [] { EmitTextSize(0, 1, 0, 2.5, 2.5, 0); }, {"cn0 2.5 2.5 0 1"}},
      {"numbered size", [] { EmitTextSize(3, 0, 0, 0, 0, 0); }, {"cn3"}},
      {"the same free size", [] { EmitTextSize(0, 1, 0, 2.5, 2.5, 0); }, {"cn0 2.5 2.5 0 1"}},
      {"numbered size with other reals", [] { EmitTextSize(5, 7, 0, 9, 9, 9); }, {"cn5"}},
      {"the same free size", [] { EmitTextSize(0, 1, 0, 2.5, 2.5, 0); }, {"cn0 2.5 2.5 0 1"}},
      {"the same free size again", [] { EmitTextSize(0, 1, 0, 2.5, 2.5, 0); }, {}},
  });
}

// Numbers outside 0 to 10, such as 11 and -1, take InitialTextSizeNo (4 here), so the explicit 4
// that follows matches the cache and is silent.
TEST(EmitTextSize, OutOfRangeNumberTakesTheHostsSize) {
  StartRun();
  Exchange.InitialTextSizeNo = 4;
  ExpectSequence({
      {"EmitTextSize(11, ...)", [] { EmitTextSize(11, 1, 0, 1, 1, 0); }, {"cn4"}},
      {"EmitTextSize(-1, ...)", [] { EmitTextSize(-1, 1, 0, 1, 1, 0); }, {}},
      {"EmitTextSize(4, ...)", [] { EmitTextSize(4, 1, 0, 1, 1, 0); }, {}},
  });

  // The host's size is a free size: its values replace the arguments.
  StartRun();
  // When the host's number is 0, the line carries the host's width, height, spacing and colour,
  // and the caller's reals and colour are ignored. The later out-of-range call and the explicit
  // same values therefore repeat the cached line and write nothing.
  Exchange.InitialTextSizeNo = 0;
  Exchange.InitialTextWidth = 3.5;
  Exchange.InitialTextHeight = 4.0;
  Exchange.InitialTextSpacing = 0.25;
  Exchange.InitialTextSizeColor = 6;
  ExpectSequence({
      {"EmitTextSize(11, 9, 0, 1, 1, 1)",
       [] { EmitTextSize(11, 9, 0, 1, 1, 1); },
       {"cn0 3.5 4 0.25 6"}},
      {"EmitTextSize(-3, 2, 1, 7, 7, 7)", [] { EmitTextSize(-3, 2, 1, 7, 7, 7); }, {}},
      {"the same values given", [] { EmitTextSize(0, 6, 0, 3.5, 4, 0.25); }, {}},
  });
}

// Text colours from 0 to 8 are kept, and any other value becomes 0. The cache holds the normalised
// value, so -4 after 9 writes nothing.
TEST(EmitTextColor, OutOfRangeBecomesZero) {
  ExpectEachAfterReset({
      {"EmitTextColor(0)", [] { EmitTextColor(0); }, {"cc0"}},
      {"EmitTextColor(8)", [] { EmitTextColor(8); }, {"cc8"}},
      {"EmitTextColor(9)", [] { EmitTextColor(9); }, {"cc0"}},
      {"EmitTextColor(-1)", [] { EmitTextColor(-1); }, {"cc0"}},
  });
  StartRun();
  ExpectSequence({
      {"EmitTextColor(3)", [] { EmitTextColor(3); }, {"cc3"}},
      {"EmitTextColor(3) again", [] { EmitTextColor(3); }, {}},
      {"EmitTextColor(9)", [] { EmitTextColor(9); }, {"cc0"}},
      {"EmitTextColor(-4): also 0", [] { EmitTextColor(-4); }, {}},
  });
}

// Both "<>" and "" stand for the host's font, written as cn"$ followed by the name. Names are
// compared case by case, so <Arial> and <arial> are both written, and "" after them differs again
// and writes the host's font.
TEST(EmitTextFont, EmptyOrBareBracketsTakeTheHostsFont) {
  StartRun();
  Exchange.InitialFontName = MinchoFont;
  ExpectSequence({
      {"EmitTextFont(\"<>\")", [] { EmitTextFont("<>"); }, {"cn\"$" + MinchoFont}},
      {"EmitTextFont(\"\")", [] { EmitTextFont(""); }, {}},
      {"EmitTextFont(the host's font)", [] { EmitTextFont(MinchoFont); }, {}},
      {"EmitTextFont(\"<Arial>\")", [] { EmitTextFont("<Arial>"); }, {"cn\"$<Arial>"}},
      {"EmitTextFont(\"<arial>\")", [] { EmitTextFont("<arial>"); }, {"cn\"$<arial>"}},
      {"EmitTextFont(\"\")", [] { EmitTextFont(""); }, {"cn\"$" + MinchoFont}},
  });
  StartRun();
  Exchange.InitialFontName = MinchoFont;
  ExpectSequence({{"EmitTextFont(\"\")", [] { EmitTextFont(""); }, {"cn\"$" + MinchoFont}}});
}

// The font a fresh run already treats as current is still written once, because the font command
// starts pending.
TEST(EmitTextFont, PendingAfterResetEvenForTheResetFont) {
  StartRun();
  ExpectSequence({
      {"EmitTextFont(default)", [] { EmitTextFont(GothicFont); }, {"cn\"$" + GothicFont}},
      {"EmitTextFont(default) again", [] { EmitTextFont(GothicFont); }, {}},
  });
}

// The line is a bare "x1 y1 x2 y2" with no command word. It is dropped when any coordinate is not
// finite, or when both coordinate differences are below 1e-8 in size. (-5e-9, 9e-9) has a
// Euclidean length of about 1.03e-8 yet is dropped, while a difference of exactly 1e-8 on one axis
// is kept.
TEST(EmitLine, PlainRecordOrNothingForNoLength) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double X1, Y1, X2, Y2;
    Lines Expected;
  } cases[] = {
      {1, 2, 1, 2, {}},
      {0, 0, 0.000000005, 0, {}},
      {0, 0, -0.000000005, 0.000000009, {}},
      {0, 0, 1, 0, {"0 0 1 0"}},
      {0.5, -1, 1000, 1.0 / 3.0, {"0.5 -1 1000 0.333333333333333"}},
      {10, 0, 0, 0, {"10 0 0 0"}},           // the start point comes first
      {0, 0, 0, 0.00000001, {"0 0 0 1E-8"}}, // a length of exactly 1e-8 is kept
      {0, 0, 0.00000001, 0, {"0 0 1E-8 0"}},
      {-0.0, 5, 1e15, 5, {"0 5 1E15 5"}}, // negative zero has no sign
      {0, 0, 2e-8, 2e-8, {"0 0 2E-8 2E-8"}},
      {nan, 0, 1, 1, {}},
      {0, 0, inf, 1, {}},
      {0, -inf, 1, 1, {}},
      {0, 0, 1, nan, {}},
  };
  // Each case starts its own run, so the buffer holds only this call's output.
  for (const auto& c : cases) {
    StartRun();
    EmitLine(c.X1, c.Y1, c.X2, c.Y2);
    EXPECT_EQ(TestWriter::BufferedLines(), c.Expected)
        << "EmitLine(" << c.X1 << ", " << c.Y1 << ", " << c.X2 << ", " << c.Y2 << ")";
  }
}

// Two lines are written: the command word, position and direction ending in an opening quote, then
// the text exactly as given. Blank text (spaces, tabs, CR/LF, the two-byte spaces, or empty)
// writes nothing. So does a direction whose two parts are both within 1e-8; unlike EmitLine, a
// size of exactly 1e-8 counts as none here.
TEST(EmitText, CommandLineThenTheTextAsGiven) {
  const struct {
    std::int32_t Kind;
    std::string Text;
    double X, Y, Dx, Dy;
    Lines Expected;
  } cases[] = {
      {0, "ABC", 10, 20, 1, 0, {"ch 10 20 1 0 \"", "ABC"}},
      {1, "ABC", 10, 20, 1, 0, {"cv 10 20 1 0 \"", "ABC"}},
      {9, "x", -1.5, 0.25, 0, -1, {"c2 -1.5 0.25 0 -1 \"", "x"}},
      {3, " A B ", 0, 0, 0.6, 0.8, {"cr 0 0 0.6 0.8 \"", " A B "}},
      {0, "\x8a\x4f\x95\xc7", 1, 2, 1, 1, {"ch 1 2 1 1 \"", "\x8a\x4f\x95\xc7"}},
      {0, "A", 0, 0, 2e-8, 0, {"ch 0 0 2E-8 0 \"", "A"}},
      {0, "   ", 10, 20, 1, 0, {}},
      {0, "\x81\x40\x81\x40", 10, 20, 1, 0, {}}, // ideographic spaces only
      {0, "\t\r\n", 10, 20, 1, 0, {}},
      {0, "", 10, 20, 1, 0, {}},
      {0, "ABC", 10, 20, 0, 0, {}},
      {0, "ABC", 10, 20, 0.00000001, -0.00000001, {}}, // 1e-8 is still no direction
  };
  for (const auto& c : cases) {
    StartRun();
    EmitText(c.Kind, c.Text, c.X, c.Y, c.Dx, c.Dy);
    EXPECT_EQ(TestWriter::BufferedLines(), c.Expected)
        << "kind " << c.Kind << " text [" << c.Text << "] at " << c.X << ", " << c.Y
        << " direction " << c.Dx << ", " << c.Dy;
  }
}

// Kinds 0 to 9 each have their own word, and any other kind, including 10, 12, -1 and INT32_MIN,
// falls back to ch. TextKindCommand returns the same word that EmitText writes.
TEST(EmitText, CommandWordOfEachKind) {
  const struct {
    std::int32_t Kind;
    const char* Word;
  } cases[] = {
      {0, "ch"},  {1, "cv"},
      {2, "cs"},  {3, "cr"},
      {4, "co"},  {5, "cp"},
      {6, "ct"},  {7, "ck"},
      {8, "cz"},  {9, "c2"},
      {10, "ch"}, {12, "ch"},
      {-1, "ch"}, {std::numeric_limits<std::int32_t>::min(), "ch"},
  };
  for (const auto& c : cases) {
    StartRun();
    EmitText(c.Kind, "T", 1, 2, 1, 0);
    // The assertion stops the test before OutputBuffer[0] is read when the two lines are missing.
    ASSERT_EQ(OutputBuffer.Count(), 2) << "kind " << c.Kind;
    EXPECT_EQ(OutputBuffer[0].View(), std::string(c.Word) + " 1 2 1 0 \"") << "kind " << c.Kind;
    EXPECT_EQ(TextKindCommand(c.Kind), c.Word) << "kind " << c.Kind;
  }
}

// Rendering joins the text's two buffer lines into one physical line, with ABC directly after the
// quote, and ends every line with CRLF.
TEST(EmitText, IsJoinedIntoOnePhysicalLine) {
  StartRun();
  EmitText(0, "ABC", 10, 20, 1, 0);
  EmitLine(0, 0, 1, 0);
  EXPECT_EQ(RenderExchangeFile(), "ch 10 20 1 0 \"ABC\r\n0 0 1 0\r\n");
}

// Drawing a line and a text leaves the line-colour cache alone: colour 3 stays cached, so
// repeating it writes nothing.
TEST(DrawingEmitters, ChangeNoAttributeState) {
  StartRun();
  EmitLineColor(3, 0);
  EmitLine(0, 0, 1, 1);
  EmitText(0, "A", 0, 0, 1, 0);
  ExpectSequence({{"EmitLineColor(3, 0) after drawing", [] { EmitLineColor(3, 0); }, {}}});
}

} // namespace

// An arc is written as ci, centre, radius, both angles, then 1 0. A start just below 360 is
// written as 0. The arc is dropped when the two angles are written alike (10.0000000000000001 is
// the same double as 10), when it has a radius of 1e-9, or when a value is not finite.
TEST(EmitArc, WritesTheHostsArcRecordOrNothing) {
  const struct {
    const char* Name;
    double Cx, Cy, R, A1, A2;
    const char* Expected; // "" for nothing
  } cases[] = {
      {"quarter", 87, 13, 3, 270, 0, "ci 87 13 3 270 0 1 0"},
      {"reals in the file's format", -0.5, 1e20, 2.5, 12.25, 99.5,
       "ci -0.5 1E20 2.5 12.25 99.5 1 0"},
      {"just below 360 is 0", 0, 0, 1, 359.9999999999999, 10, "ci 0 0 1 0 10 1 0"},
      {"angles written alike: no whole circle", 0, 0, 1, 10, 10.0000000000000001, ""},
      {"a hair below 360 and 0", 0, 0, 1, 359.9999999999999, 0, ""},
      {"no radius", 0, 0, 1e-9, 0, 90, ""},
      {"not finite", std::numeric_limits<double>::infinity(), 0, 1, 0, 90, ""},
  };
  for (const auto& c : cases) {
    TestWriter::StartRun();
    ZizAvodi::EmitArc(c.Cx, c.Cy, c.R, c.A1, c.A2);
    EXPECT_EQ(TestWriter::Joined(TestWriter::BufferedLines()), c.Expected) << c.Name;
  }
}

// A round wall's row: the host's three-number circle, dropped as an arc is.
TEST(EmitCircle, WritesTheHostsCircleRecordOrNothing) {
  // A circle's row carries only centre and radius after ci. A 1e-9 radius or a NaN coordinate
  // drops it, as with arcs.
  const struct {
    double Cx, Cy, R;
    const char* Expected;
  } cases[] = {
      {1000, -0.5, 250, "ci 1000 -0.5 250"},
      {0, 1e20, 2.5, "ci 0 1E20 2.5"},
      {0, 0, 1e-9, ""},
      {0, std::numeric_limits<double>::quiet_NaN(), 1, ""},
  };
  for (const auto& c : cases) {
    TestWriter::StartRun();
    ZizAvodi::EmitCircle(c.Cx, c.Cy, c.R);
    EXPECT_EQ(TestWriter::Joined(TestWriter::BufferedLines()), c.Expected) << c.Expected;
  }
}
