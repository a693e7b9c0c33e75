// Walls along selected lines: how lines join into chains, and what is left
// of each wall's lines where walls meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/MyFunc.h"
#include "exchange/ZizAvodi.h"
#include "tests/output/WriterTestState.h"
#include "tests/support/SplitMix.h"
#include "walls/Chains.h"
#include "walls/Junctions.h"
#include "walls/Walls.h"

namespace {

using MyFunc::Segment;

// Rounded to a micrometre of a micrometre: cut points are computed, and a
// last-bit residue is not what these cases are about.
std::string Num(double v) {
  // Scaling by 1e6, rounding, then dividing keeps six decimals, so 100.0000009 prints as
  // 100.000001. Checking r == 0.0 folds negative zero into zero: -4e-7 becomes -0.4, rounds to
  // -0.0, and comes back as -0.0, which then prints like any other zero.
  const double r = std::round(v * 1e6) / 1e6;
  return MyFunc::FormatReal(r == 0.0 ? 0.0 : r);
}

// Builds a chain's text as "x,y " for each point, then either "closed" or two flags for whether
// the start and end are free ("S"/"E", or "-" when not). An open L of two lines gives "0,0 100,0
// 100,100 SE".
std::string ChainText(const Walls::Chain& chain) {
  std::string out;
  for (const MyFunc::Point& p : chain.Points) out += Num(p.X) + "," + Num(p.Y) + " ";
  if (chain.Closed) return out + "closed";
  return out + (chain.FreeStart ? "S" : "-") + (chain.FreeEnd ? "E" : "-");
}

// One chain case: a name for the failure message, the input segments in selection order, and the
// expected chain texts in the order ChainSegments returns the chains.
struct ChainCase {
  const char* Name;
  std::vector<Segment> Segments;
  std::vector<std::string> Chains;
};

// The cases fix the join distance at 1e-6 with an inclusive bound: an end 9e-7 from a node joins
// it, one 2e-6 away does not, and one exactly 1e-6 away joins. An end is free unless another chain
// meets it at a node. A T whose through line is whole has no node at the joint, so both ends of
// the joining line stay free there.
const std::vector<ChainCase> kChainCases = {
    {"L from two lines", {{{0, 0}, {100, 0}}, {{100, 0}, {100, 100}}}, {"0,0 100,0 100,100 SE"}},
    {"room in mixed directions is counter-clockwise from its first point",
     {{{0, 0}, {0, 100}}, {{100, 100}, {0, 100}}, {{100, 100}, {100, 0}}, {{0, 0}, {100, 0}}},
     {"0,0 100,0 100,100 0,100 0,0 closed"}},
    {"two rooms sharing a wall drawn twice: an outer ring and the shared wall",
     {{{0, 0}, {100, 0}},
      {{100, 0}, {100, 100}},
      {{100, 100}, {0, 100}},
      {{0, 100}, {0, 0}},
      {{100, 0}, {200, 0}},
      {{200, 0}, {200, 100}},
      {{200, 100}, {100, 100}},
      {{100, 100}, {100, 0}}},
     {"0,0 100,0 200,0 200,100 100,100 0,100 0,0 closed", "100,0 100,100 --"}},
    {"T with the through line split runs straight on",
     {{{0, 0}, {100, 0}}, {{100, 0}, {100, -100}}, {{100, 0}, {200, 0}}},
     {"0,0 100,0 200,0 SE", "100,0 100,-100 -E"}},
    {"T with the through line whole: the joining end is free",
     {{{0, 0}, {200, 0}}, {{100, 0}, {100, -100}}},
     {"0,0 200,0 SE", "100,0 100,-100 SE"}},
    {"X of four lines at one node pairs opposite arms",
     {{{-100, 0}, {0, 0}}, {{0, -100}, {0, 0}}, {{0, 0}, {100, 0}}, {{0, 0}, {0, 100}}},
     {"-100,0 0,0 100,0 SE", "0,-100 0,0 0,100 SE"}},
    {"near miss within the join distance joins",
     {{{0, 0}, {100, 0}}, {{100.0000009, 0}, {100, 100}}},
     {"0,0 100,0 100,100 SE"}},
    {"near miss beyond the join distance does not",
     {{{0, 0}, {100, 0}}, {{100.000002, 0}, {100, 100}}},
     {"0,0 100,0 SE", "100.000002,0 100,100 SE"}},
    {"a line of no length and a reversed duplicate are dropped",
     {{{5, 5}, {5, 5}}, {{0, 0}, {100, 0}}, {{100, 0}, {0, 0}}},
     {"0,0 100,0 SE"}},
    {"room with a wall leaving a corner closes at that corner",
     {{{0, 0}, {100, 0}},
      {{100, 0}, {100, 100}},
      {{100, 100}, {0, 100}},
      {{0, 100}, {0, 0}},
      {{100, 0}, {200, -100}}},
     {"100,0 100,100 0,100 0,0 100,0 closed", "100,0 200,-100 -E"}},
    {"nothing selected", {}, {}},
    {"join bound is inclusive: an end exactly the join distance from a node joins it",
     {{{-100, 0}, {0, 0}}, {{1e-6, 0}, {0, 100}}},
     {"-100,0 0,0 0,100 SE"}},
    // The third line's start is nearer the second node, made later.
    {"earliest node wins: an end within the join distance of two nodes joins the earlier",
     {{{-100, 0}, {-4e-7, 0}}, {{7e-7, 0}, {7e-7, -100}}, {{3e-7, 0}, {0, 100}}},
     {"-100,0 0,0 0,100 SE", "1E-6,0 1E-6,-100 SE"}},
    // The node grid's cells have an edge at 0: the node lies in the cell
    // before the end point's in x, after it in y.
    {"node grid: a near miss across a cell edge in x (node at a negative x) joins",
     {{{-100, 0}, {-4e-7, 0}}, {{4e-7, 0}, {0, 100}}},
     {"-100,0 0,0 0,100 SE"}},
    {"node grid: a near miss across a cell edge in y (end at a negative y) joins",
     {{{0, 100}, {0, 4e-7}}, {{0, -4e-7}, {100, 0}}},
     {"0,100 0,0 100,0 SE"}},
    {"pairing: arms leaving a junction the same way (overlapping lines) never continue each other",
     {{{0, 0}, {100, 0}}, {{0, 0}, {50, 0}}, {{0, 0}, {0, 100}}},
     {"0,0 100,0 -E", "0,0 50,0 -E", "0,0 0,100 -E"}},
    {"pairing: a through line bent within the parallel tolerance still runs straight on",
     {{{0, 0}, {100, 0}}, {{100, 0}, {100, -100}}, {{100, 0}, {200, 1e-7}}},
     {"0,0 100,0 200,0 SE", "100,0 100,-100 -E"}},
    // Cells beyond 64 bits for both sides together (a drawing thousands of
    // kilometres across) are numbered by the other sort: the same nodes.
    {"node grid: a drawing thousands of kilometres across joins a near miss, keeps a miss apart",
     {{{-1e12, -1e12}, {0, 0}}, {{4e-7, 0}, {0, 100}}, {{2e-6, 100}, {100, 100}}},
     {"-1000000000000,-1000000000000 0,0 0,100 SE", "2E-6,100 100,100 SE"}},
    // Far from the origin every term of the area sum counts; without the
    // closing one this room's sum is positive.
    {"orientation: a clockwise room far from the origin turns counter-clockwise, first point kept",
     {{{1100, 1000}, {1000, 1000}},
      {{1000, 1000}, {1000, 1100}},
      {{1000, 1100}, {1100, 1100}},
      {{1100, 1100}, {1100, 1000}}},
     {"1100,1000 1100,1100 1000,1100 1000,1000 1100,1000 closed"}},
};

// The whole list of chain texts is compared, so the count, order and direction of the chains all
// count, not just their points.
TEST(WallChains, JoinLinesIntoChains) {
  for (const ChainCase& c : kChainCases) {
    std::vector<std::string> got;
    for (const Walls::Chain& chain : Walls::ChainSegments(c.Segments)) {
      got.push_back(ChainText(chain));
    }
    // Every case runs inside one test, so the case name on the message is the only thing that
    // shows which case failed.
    EXPECT_EQ(got, c.Chains) << c.Name;
  }
}

// No limit on a chain's points, unlike a picked path: a staircase of 200
// lines is one chain.
TEST(WallChains, AChainHasNoLimitOnItsPoints) {
  // The staircase alternates horizontal and vertical lines that meet end to end, so all 200 join
  // into a single open chain of 201 points.
  std::vector<Segment> stairs;
  for (int i = 0; i < 200; ++i) {
    // (i + 1) / 2 and i / 2 are integer divisions done before the multiplication. i = 0 gives
    // (0,0) to (100,0), i = 1 gives (100,0) to (100,100), and i = 2 gives (100,100) to (200,100).
    const double x = (i + 1) / 2 * 100.0;
    const double y = i / 2 * 100.0;
    stairs.push_back({{x, y}, {i % 2 == 0 ? x + 100 : x, i % 2 == 0 ? y : y + 100}});
  }
  const std::vector<Walls::Chain> chains = Walls::ChainSegments(stairs);
  ASSERT_EQ(chains.size(), 1u) << "no limit on a chain's points";
  EXPECT_EQ(chains[0].Points.size(), 201u) << "no limit on a chain's points";
}

// The store's line list: plain lines and polylines' lines in store order,
// never a message's line, a circle or an arc.
TEST(WallChains, SegmentsComeFromTheStoresLines) {
  // ZizAvodi::Exchange is shared state. Resetting it before and after the test keeps this test's
  // items from mixing with other tests' items.
  ZizAvodi::ResetExchangeState();
  // The bytes are read into the shared exchange store, and SelectedSegments then walks that store.
  ZizAvodi::ReadExchangeBytes(
      "hq\r\n 0 0 10 0\r\nci 0 0 5\r\nci 0 0 5 0 90 1 0\r\n"
      "pl\r\n 10 0 10 10\r\n 10 10 0 10\r\n#\r\n"
      "msg\r\n 50 50 60 60\r\n#\r\n 0 10 0 0\r\n");
  std::string got;
  for (const Segment& s : Walls::SelectedSegments(ZizAvodi::Exchange)) {
    got += Num(s.A.X) + "," + Num(s.A.Y) + "-" + Num(s.B.X) + "," + Num(s.B.Y) + " ";
  }
  // Four segments come out, forming a closed square with sides of 10, in the order the store holds
  // them. None of the other items adds a segment.
  EXPECT_EQ(got, "0,0-10,0 10,0-10,10 10,10-0,10 0,10-0,0 ");
  ZizAvodi::ResetExchangeState();
}

// Arcs and circles that can be walls: circular (flatness 1), a radius
// above the join distance, a sweep, finite numbers; the tilt turns an arc.
TEST(WallChains, ArcsAndCirclesComeFromTheStore) {
  // The store is reset before and after, as in the test above, because SelectedElements reads the
  // shared exchange store.
  ZizAvodi::ResetExchangeState();
  ZizAvodi::ReadExchangeBytes(
      "hq\r\nlc3\r\nci 0 0 5\r\nci 0 0 0.000001\r\nci 1 2 5 0 90 1 30\r\n"
      "ci 0 0 5 0 90 0.5 0\r\nci 0 0 5 10 370 1 0\r\nci 0 0 5 350 10 1 0\r\n");
  // SelectedElements returns every wall candidate split by kind, so circles and arcs can be
  // checked on their own.
  const Walls::Selection selection = Walls::SelectedElements(ZizAvodi::Exchange);
  std::string got;
  // Circles are listed before arcs because of the two loops, not because of store order.
  for (const Walls::SelectedCircle& c : selection.Circles) got += "circle " + Num(c.Radius) + " ";
  for (const Walls::SelectedArc& a : selection.Arcs) {
    got += "arc " + Num(a.Centre.X) + "," + Num(a.Centre.Y) + " " + Num(a.StartDegrees) + "-" +
           Num(a.EndDegrees) + " c" + std::to_string(a.Color) + " ";
  }
  // Of the six round items read, one circle and two arcs pass the tests named above. The tilt adds
  // to both angles, so a 0-90 sweep with a tilt of 30 comes out as 30-120.
  EXPECT_EQ(got, "circle 5 arc 1,2 30-120 c3 arc 0,0 350-10 c3 ");
  ZizAvodi::ResetExchangeState();
}

// What a run draws, one text per line or arc: "row: x1 y1 x2 y2" or
// "row: ci cx cy r a1 a2".
class Recorder final : public MultiLine::ILineSink {
 public:
  // Only the row number is kept. Each later line or arc text is prefixed with it until the next
  // BeginRow. In the expected texts, caps and end edges appear under row 0.
  void BeginRow(int row, const Settings::LineRow&) override { row_ = row; }
  // As the writer, no line of no length (a chamfer of size 0).
  void Line(const MyFunc::Point& a, const MyFunc::Point& b) override {
    // LineIsDrawn is the same test the writer applies. Dropping what it rejects here keeps the
    // recorded texts equal to what a written file would hold.
    if (!ZizAvodi::LineIsDrawn(a.X, a.Y, b.X, b.Y)) return;
    Drawn.push_back(std::to_string(row_) + ": " + Num(a.X) + " " + Num(a.Y) + " " + Num(b.X) + " " +
                    Num(b.Y));
  }
  // A full circle is recorded as "circle cx cy r". Any other arc is recorded as "ci cx cy r a1
  // a2", with the start and end in degrees.
  void Arc(const MultiLine::CornerArc& arc) override {
    if (arc.Full) {
      Drawn.push_back(std::to_string(row_) + ": circle " + Num(arc.Centre.X) + " " +
                      Num(arc.Centre.Y) + " " + Num(arc.Radius));
      return;
    }
    Drawn.push_back(std::to_string(row_) + ": ci " + Num(arc.Centre.X) + " " + Num(arc.Centre.Y) +
                    " " + Num(arc.Radius) + " " + Num(arc.StartDegrees) + " " +
                    Num(arc.EndDegrees));
  }
  // Texts are kept in the order the sink receives them, and the tests compare them in that order.
  std::vector<std::string> Drawn;

 private:
  // Starts at 0, so anything drawn before the first BeginRow is recorded as row 0.
  int row_ = 0;
};

// Faces at +10 and -10, chamfer c, caps and round corners as asked.
Settings::TLineTable Wall(double chamfer = 0, bool caps = false, bool round = false) {
  // Rows are numbered from 1. A positive interval lies to the left of the line's direction: a line
  // along +x gets row 1 at y = 10 and row 2 at y = -10, a band 20 wide.
  Settings::TLineTable preset;
  for (int r = 1; r <= 2; ++r) {
    preset.Row(r).Enabled = true;
    preset.Row(r).Interval = r == 1 ? 10 : -10;
    preset.Row(r).Chamfer = chamfer;
  }
  // Caps are turned on or off at both ends together. No case needs a cap at one end only.
  preset.Options.StartCap = preset.Options.EndCap = caps;
  preset.Options.RoundCorners = round;
  return preset;
}

// Rows at 0 and d: the band has an edge on the centre line.
Settings::TLineTable OneSided(double d) {
  // Starting from Wall() keeps its caps and corner options off and its rows enabled. Only the two
  // offsets change, giving a band from the centre line to d.
  Settings::TLineTable preset = Wall();
  preset.Row(1).Interval = 0;
  preset.Row(2).Interval = d;
  return preset;
}

// One junction case: a name, the input segments, the preset to draw them with, and the expected
// recorder texts in draw order.
struct JunctionCase {
  const char* Name;
  std::vector<Segment> Segments;
  Settings::TLineTable Preset;
  std::vector<std::string> Drawn;
};

// kThrough runs from 0 to 200 along x, and kJoining drops from its midpoint. kLeftHalf and
// kRightHalf are kThrough split at x = 100. kCrossing rises at x = 104 and ends on the through
// line. kL turns up at (100,0).
const Segment kThrough{{0, 0}, {200, 0}};
const Segment kJoining{{100, 0}, {100, -100}};
const Segment kLeftHalf{{0, 0}, {100, 0}};
const Segment kRightHalf{{100, 0}, {200, 0}};
const Segment kCrossing{{104, -60}, {104, 0}};
const std::vector<Segment> kL{{{0, 0}, {100, 0}}, {{100, 0}, {100, 100}}};

std::vector<JunctionCase> JunctionCases() {
  // Only row 1 is enabled, so the preset has no second face and its walls make no band.
  Settings::TLineTable single;
  single.Row(1).Enabled = true;
  // The overhang is added to both caps. With faces at ±10, the free-end cap "0: 100 -15 100 15"
  // reaches 5 beyond each face.
  Settings::TLineTable overhanging = Wall(0, true);
  overhanging.Options.CapOverhang = 5;
  // In the first case the joining wall's band spans x 90..110. That is why face 2 of the through
  // wall is cut at 90 and 110, and why the joining wall's rows at x 110 (row 1, left of its
  // downward direction) and x 90 start at y = -10, the near face.
  return {
      {"T, through line whole: the near face opens, the joining faces stop at it",
       {kThrough, kJoining},
       Wall(),
       {"1: 0 10 200 10", "2: 0 -10 90 -10", "2: 110 -10 200 -10", "1: 110 -10 110 -100",
        "2: 90 -10 90 -100"}},
      {"T, through line split at the joint",
       {{{0, 0}, {100, 0}}, {{100, 0}, {200, 0}}, kJoining},
       Wall(),
       {"1: 0 10 100 10", "1: 100 10 200 10", "2: 0 -10 90 -10", "2: 110 -10 200 -10",
        "1: 110 -10 110 -100", "2: 90 -10 90 -100"}},
      {"skew T",
       {kThrough, {{100, 0}, {160, -80}}},
       Wall(),
       {"1: 0 10 200 10", "2: 0 -10 95 -10", "2: 120 -10 200 -10", "1: 120 -10 168 -74",
        "2: 95 -10 152 -86"}},
      {"X without a shared node opens into a cross",
       {{{-100, 0}, {100, 0}}, {{0, -100}, {0, 100}}},
       Wall(),
       {"1: -100 10 -10 10", "1: 10 10 100 10", "2: -100 -10 -10 -10", "2: 10 -10 100 -10",
        "1: -10 -100 -10 -10", "1: -10 10 -10 100", "2: 10 -100 10 -10", "2: 10 10 10 100"}},
      {"X of four lines at one node",
       {{{-100, 0}, {0, 0}}, {{0, -100}, {0, 0}}, {{0, 0}, {100, 0}}, {{0, 0}, {0, 100}}},
       Wall(),
       {"1: -100 10 -10 10", "1: 10 10 100 10", "2: -100 -10 -10 -10", "2: 10 -10 100 -10",
        "1: -10 -100 -10 -10", "1: -10 10 -10 100", "2: 10 -100 10 -10", "2: 10 10 10 100"}},
      {"two rooms sharing a wall: the ring's inner faces open for it",
       {{{0, 0}, {100, 0}},
        {{100, 0}, {100, 100}},
        {{100, 100}, {0, 100}},
        {{0, 100}, {0, 0}},
        {{100, 0}, {200, 0}},
        {{200, 0}, {200, 100}},
        {{200, 100}, {100, 100}}},
       Wall(),
       {"1: 10 10 90 10", "1: 110 10 190 10", "1: 190 10 190 90", "1: 190 90 110 90",
        "1: 90 90 10 90", "1: 10 90 10 10", "2: -10 -10 100 -10", "2: 100 -10 210 -10",
        "2: 210 -10 210 110", "2: 210 110 100 110", "2: 100 110 -10 110", "2: -10 110 -10 -10",
        "1: 90 10 90 90", "2: 110 10 110 90"}},
      {"a cap inside another wall disappears, free ends keep theirs",
       {kThrough, kJoining},
       Wall(0, true),
       {"1: 0 10 200 10", "2: 0 -10 90 -10", "2: 110 -10 200 -10", "0: 0 -10 0 10",
        "0: 200 -10 200 10", "1: 110 -10 110 -100", "2: 90 -10 90 -100", "0: 90 -100 110 -100"}},
      {"a chamfer line is cut where it crosses another wall",
       {kL[0], kL[1], kCrossing},
       Wall(20),
       {"1: 0 10 70 10", "1: 70 10 90 30", "1: 90 30 90 100", "2: 0 -10 90 -10", "2: 90 -10 94 -6",
        "2: 100 0 110 10", "2: 110 10 110 100", "1: 94 -60 94 -10", "2: 114 -60 114 0"}},
      {"a round corner is cut into arcs",
       {kL[0], kL[1], kCrossing},
       Wall(20, false, true),
       {"1: 0 10 70 10", "1: ci 70 30 20 270 0", "1: 90 30 90 100", "2: 0 -10 90 -10",
        "2: ci 90 10 20 270 281.536959", "2: ci 90 10 20 330 0", "2: 110 10 110 100",
        "1: 94 -60 94 -10", "2: 114 -60 114 0"}},
      {"one row has no band and clips nothing",
       {{{-100, 0}, {100, 0}}, {{0, -100}, {0, 100}}},
       single,
       {"1: -100 0 100 0", "1: 0 -100 0 100"}},
      {"overlapping parallel walls keep their outline",
       {{{0, 0}, {100, 0}}, {{50, 5}, {150, 5}}},
       Wall(),
       {"1: 0 10 50 10", "2: 0 -10 100 -10", "1: 50 15 150 15", "2: 100 -5 150 -5"}},
      // A cap reaching beyond its wall at a fork would show there.
      {"caps only at free ends: walls drawn from and to a fork are capped at their free ends only",
       {{{0, 0}, {100, 0}}, {{0, 100}, {0, 0}}, {{0, 0}, {-60, -80}}},
       overhanging,
       {"1: 10 10 100 10", "2: 5 -10 100 -10", "0: 100 -15 100 15", "1: 10 100 10 10",
        "2: -10 100 -10 3.333333", "0: -15 100 15 100", "1: 5 -10 -52 -86",
        "2: -10 3.333333 -68 -74", "0: -72 -71 -48 -89"}},
      {"cuts: a line crossing a band exactly at a quad's corners is cut there (one-sided band)",
       {kLeftHalf, kRightHalf, {{100, -50}, {100, 50}}},
       OneSided(20),
       {"1: 0 0 80 0", "1: 100 0 200 0", "2: 0 20 80 20", "2: 100 20 200 20", "1: 100 -50 100 0",
        "1: 100 20 100 50", "2: 80 -50 80 0", "2: 80 20 80 50"}},
      // The wall beside the through wall cuts its face without taking any.
      {"merging: kept pieces either side of a cut come out as one line",
       {kThrough, {{50, 20}, {150, 20}}, {{180, 0}, {180, 100}}},
       Wall(),
       {"1: 0 10 170 10", "1: 190 10 200 10", "2: 0 -10 200 -10", "1: 50 30 150 30",
        "2: 50 10 150 10", "1: 170 10 170 100", "2: 190 10 190 100"}},
      {"faces: walls ending on another's faces leave them whole (open chains' end edges are outer)",
       {kThrough, {{50, -100}, {50, -50}}, {{50, -50}, {50, -10}}, {{150, 10}, {150, 100}}},
       Wall(),
       {"1: 0 10 200 10", "2: 0 -10 200 -10", "1: 40 -100 40 -50", "1: 40 -50 40 -10",
        "2: 60 -100 60 -50", "2: 60 -50 60 -10", "1: 140 10 140 100", "2: 160 10 160 100"}},
      {"faces: walls side by side overlapping by less than the clip tolerance keep their lines",
       {kLeftHalf, {{0, 19.9999996}, {100, 19.9999996}}},
       Wall(),
       {"1: 0 10 100 10", "2: 0 -10 100 -10", "1: 0 30 100 30", "2: 0 10 100 10"}},
      {"own band: a chain crossing itself keeps its lines",
       {{{0, 0}, {100, 0}}, {{100, 0}, {100, 50}}, {{100, 50}, {50, 50}}, {{50, 50}, {50, -50}}},
       Wall(),
       {"1: 0 10 90 10", "1: 90 10 90 40", "1: 90 40 60 40", "1: 60 40 60 -50", "2: 0 -10 110 -10",
        "2: 110 -10 110 60", "2: 110 60 40 60", "2: 40 60 40 -50"}},
  };
}

// DrawWalls returns true once it has drawn. The expected texts also pin down the order in which
// faces, caps and pieces are drawn.
TEST(WallJunctions, EachWallStopsAtTheOthers) {
  for (const JunctionCase& c : JunctionCases()) {
    Recorder recorder;
    EXPECT_TRUE(Walls::DrawWalls(c.Segments, c.Preset, 1.0, recorder)) << c.Name;
    EXPECT_EQ(recorder.Drawn, c.Drawn) << c.Name;
  }
}

// A band with a corner at infinity bounds nothing: the other bands, given
// in one list or in parts, clip as if it were not there.
TEST(WallJunctions, ABandWithACornerAtInfinityIsLeftOut) {
  // Builds a band quad across y -10..10 between x0 and x1, with corners in the order A, B, C, D
  // and tagged with a chain number.
  const auto quad = [](double x0, double x1, int chain) {
    Walls::BandQuad q;
    q.A = {x0, -10};
    q.B = {x0, 10};
    q.C = {x1, 10};
    q.D = {x1, -10};
    q.Chain = chain;
    return q;
  };
  Walls::BandQuad far = quad(40, 50, 2);
  // Moving a single corner to infinity is enough to make this band the one the test expects to be
  // left out.
  far.C.X = std::numeric_limits<double>::infinity();
  // ClippingSink is given the bands as a list of parts with an empty second argument. SetChain(0)
  // marks the line as belonging to chain 0, which owns none of the quads, so every band may cut
  // it.
  const auto clipped = [&](std::vector<std::vector<Walls::BandQuad>> parts) {
    Recorder recorder;
    Walls::ClippingSink sink(std::move(parts), {}, recorder);
    sink.SetChain(0);
    sink.Line({0, 0}, {100, 0});
    return recorder.Drawn;
  };
  // The line y = 0 from 0 to 100 is cut by the bands at 20..30 and 60..70 only. The far band at
  // 40..50 leaves 30..60 whole.
  const std::vector<std::string> expected = {"0: 0 0 20 0", "0: 30 0 60 0", "0: 70 0 100 0"};
  // The three calls give the bands without the far quad, with it in one part, and with it repeated
  // across two parts. All three must clip alike.
  EXPECT_EQ(clipped({{quad(20, 30, 1), quad(60, 70, 3)}}), expected);
  EXPECT_EQ(clipped({{quad(20, 30, 1), far, quad(60, 70, 3)}}), expected);
  EXPECT_EQ(clipped({{quad(20, 30, 1), far}, {far, quad(60, 70, 3)}}), expected);
}

// Each chain's rows look up the bands about its quads once and share them;
// bands listed out of chain order are looked up line by line. Both must
// clip alike: random grids of split and skew walls with chamfers, three
// rows, and round corners.
TEST(WallJunctions, SharedLookUpsClipAsLineByLine) {
  // Fixed seeds make each grid the same on every run, so a failure can be repeated with the seed
  // given in the message.
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    TestSupport::SplitMix random(seed);
    std::vector<Segment> segments;
    for (int i = 0; i < 12; ++i) {
      for (int j = 0; j < 12; ++j) {
        const double x = 100.0 * i, y = 100.0 * j;
        // The skew is a multiple of 10, so some lines are bent off the grid. Each cell's
        // horizontal and vertical line is skipped whenever Below(4) returns 0.
        const double skew = 10.0 * random.Below(3);
        if (random.Below(4) != 0) segments.push_back({{x, y}, {x + 100, y + skew}});
        if (random.Below(4) != 0) segments.push_back({{x, y}, {x + skew, y + 100}});
      }
    }
    // Caps are on only for seed 2 and round corners only for seed 3, so each option is exercised
    // in a separate grid.
    Settings::TLineTable preset = Wall(5.0 * random.Below(3), seed == 2, seed == 3);
    // Row 3 copies row 1 but sits at an offset of 3, inside the band. This gives a third row that
    // shares the chain's look-ups.
    preset.Row(3) = preset.Row(1);
    preset.Row(3).Interval = 3;
    const std::vector<Walls::Chain> chains = Walls::ChainSegments(segments);
    // The quads are built once from the same chains and preset. The two runs below differ only in
    // the order of these quads.
    std::vector<Walls::BandQuad> quads = Walls::BandQuads(chains, preset, 1.0);
    // This guards against a grid so sparse that the comparison would prove little.
    ASSERT_GT(quads.size(), 200u);
    const auto drawn = [&](std::vector<Walls::BandQuad> bands) {
      Recorder recorder;
      // This one-argument constructor takes a single flat list of bands, not the list of parts
      // used above.
      Walls::ClippingSink clipped(std::move(bands), recorder);
      for (std::size_t c = 0; c < chains.size(); ++c) {
        // SetChain must come before BuildRows, so that each line the chain's rows emit is clipped
        // against the bands as belonging to chain c.
        clipped.SetChain(static_cast<int>(c));
        MultiLine::BuildRows(chains[c].Points, preset, 1.0, clipped);
      }
      return recorder.Drawn;
    };
    const std::vector<std::string> shared = drawn(quads);
    // Reversing puts the bands out of chain order. Drawing the same chains must still give exactly
    // the same texts.
    std::reverse(quads.begin(), quads.end());
    EXPECT_EQ(shared, drawn(quads)) << "seed " << seed;
  }
}

// Three walls at 120 degrees meet face to face: every face ends where a
// neighbour's face ends.
TEST(WallJunctions, ThreeWallsMeetFaceToFace) {
  // s = 50·√3 puts the two lower ends at distance 100 from the origin (s² + 50² = 7500 + 2500 =
  // 10000). The three walls are therefore 120 degrees apart.
  const double s = std::sqrt(3.0) * 50;
  Recorder recorder;
  Walls::DrawWalls({{{0, 0}, {0, 100}}, {{0, 0}, {-s, -50}}, {{0, 0}, {s, -50}}}, Wall(), 1.0,
                   recorder);
  // Six lines means two faces for each wall and no caps or pieces besides them.
  ASSERT_EQ(recorder.Drawn.size(), 6u) << TestWriter::Joined(recorder.Drawn);
  std::vector<std::string> starts;
  for (const std::string& line : recorder.Drawn) {
    // Skips the three-character "r: " prefix and keeps the text up to the second space after it,
    // which is the first point "x1 y1". This relies on the row number being one digit.
    starts.push_back(line.substr(3, line.find(' ', line.find(' ', 3) + 1) - 3));
  }
  // Each start point must occur exactly twice, so every face begins where exactly one other face
  // begins.
  for (const std::string& start : starts) {
    EXPECT_EQ(std::count(starts.begin(), starts.end(), start), 2)
        << start << " in " << TestWriter::Joined(recorder.Drawn);
  }
}

// Wall types by colour: preset 1 (faces at +-10) claims colour 1, preset 2
// (faces at +-5) colour 2; colour 3 is claimed by none.
struct TypedCase {
  // Outcome defaults to Drawn, Claims to true and Arcs to empty, so most cases list only their
  // lines and expected texts.
  const char* Name;
  std::vector<Walls::SelectedLine> Lines;
  std::vector<std::string> Drawn;
  Walls::Outcome Outcome = Walls::Outcome::Drawn;
  bool Claims = true;
  std::vector<Walls::SelectedArc> Arcs = {};
};

// Preset 2 is preset 1 with both intervals halved, 10 to 5 and -10 to -5, giving a thin wall. Row
// 1 of preset 2 also gets colour 2.
Settings::PresetTable TypedTable(bool claims = true) {
  Settings::PresetTable table;
  table.Preset(1) = Wall(0, true);
  table.Preset(2) = Wall(0, true);
  for (int r = 1; r <= 2; ++r) table.Preset(2).Row(r).Interval /= 2;
  table.Preset(2).Row(1).Color = 2;
  // Without claims, neither preset is given a SelectColor, so no colour picks a preset.
  if (claims) {
    table.Preset(1).Options.SelectColor = 1;
    table.Preset(2).Options.SelectColor = 2;
  }
  return table;
}

// In the first case the thin wall's band spans x 95..105. The thick wall's near face therefore
// opens between 95 and 105, and the thin wall's faces start at y = -10.
std::vector<TypedCase> TypedCases() {
  return {
      {"T of a thin wall into a thick one: the thick face opens, the thin faces stop",
       {{kThrough, 1}, {kJoining, 2}},
       {"1: 0 10 200 10", "2: 0 -10 95 -10", "2: 105 -10 200 -10", "0: 0 -10 0 10",
        "0: 200 -10 200 10", "1: 105 -10 105 -100", "2: 95 -10 95 -100", "0: 95 -100 105 -100"}},
      {"straight change of type: the steps between the faces are drawn",
       {{{{0, 0}, {100, 0}}, 1}, {{{100, 0}, {200, 0}}, 2}},
       {"1: 0 10 100 10", "2: 0 -10 100 -10", "0: 0 -10 0 10", "2: 100 -10 100 -5",
        "1: 100 5 100 10", "1: 100 5 200 5", "2: 100 -5 200 -5", "0: 200 -5 200 5"}},
      {"L joint of two types: the faces meet at the outer and the inner corner",
       {{{{0, 0}, {100, 0}}, 1}, {{{100, 0}, {100, 100}}, 2}},
       {"1: 0 10 95 10", "2: 0 -10 105 -10", "0: 0 -10 0 10", "1: 95 10 95 100",
        "2: 105 -10 105 100", "0: 105 100 95 100"}},
      {"acute L beyond the limit is a butt joint with end edges",
       {{{{0, 0}, {100, 0}}, 1}, {{{100, 0}, {0, 1}}, 2}},
       {"1: 0 10 100 10", "2: 0 -10 100 -10", "0: 0 -10 0 -4.00025", "0: 0 1 0 10",
        "2: 100 -10 100 0", "1: 100 5.00025 100 10", "1: 0 -4.00025 -0.049998 -3.99975",
        "2: 100.049998 4.99975 100 5.00025", "0: 0 1 -0.049998 -3.99975",
        "2: 100.049998 4.99975 100 0"}},
      {"X of two types opens into a cross",
       {{{{-100, 0}, {100, 0}}, 1}, {{{0, -100}, {0, 100}}, 2}},
       {"1: -100 10 -5 10", "1: 5 10 100 10", "2: -100 -10 -5 -10", "2: 5 -10 100 -10",
        "0: -100 -10 -100 10", "0: 100 -10 100 10", "1: -5 -100 -5 -10", "1: -5 10 -5 100",
        "2: 5 -100 5 -10", "2: 5 10 5 100", "0: 5 -100 -5 -100", "0: 5 100 -5 100"}},
      {"an unclaimed line touching a free end is left out and the end stays free",
       {{{{0, 0}, {100, 0}}, 1}, {{{100, 0}, {100, 100}}, 3}},
       {"1: 0 10 100 10", "2: 0 -10 100 -10", "0: 0 -10 0 10", "0: 100 -10 100 10"}},
      {"no claim: every line with the current preset, as one wall",
       {{{{0, 0}, {100, 0}}, 1}, {{{100, 0}, {100, 100}}, 3}},
       {"1: 0 10 90 10", "1: 90 10 90 100", "2: 0 -10 110 -10", "2: 110 -10 110 100",
        "0: 0 -10 0 10", "0: 110 100 90 100"},
       Walls::Outcome::Drawn,
       false},
      {"a wall meets an arc of another type at a right angle: both end on the joint line",
       {{{{0, 0}, {100, 0}}, 1}},
       {"1: 0 10 105.527782 10", "2: 0 -10 95.477275 -10", "0: 0 -10 0 10",
        "1: ci 200 0 95 173.957672 270", "2: ci 200 0 105 185.465024 270", "0: 200 -105 200 -95"},
       Walls::Outcome::Drawn,
       true,
       {{{200, 0}, 100, 180, 270, 2}}},
      {"nothing of a claimed colour",
       {{{{0, 0}, {100, 0}}, 3}},
       {},
       Walls::Outcome::NothingClaimed},
      {"a claimed line of no length only",
       {{{{0, 0}, {0, 0}}, 1}, {{{0, 0}, {100, 0}}, 3}},
       {},
       Walls::Outcome::NothingSelected},
  };
}

// Each case gets a fresh recorder and table. DrawSelection reports an Outcome: NothingClaimed when
// no line has a claimed colour, and NothingSelected when the claimed lines have no length. In
// both, nothing is recorded.
TEST(WallTypes, EachColourDrawsWithItsPreset) {
  for (const TypedCase& c : TypedCases()) {
    Recorder recorder;
    Walls::Selection selection;
    selection.Lines = c.Lines;
    selection.Arcs = c.Arcs;
    EXPECT_EQ(Walls::DrawSelection(selection, TypedTable(c.Claims), 1.0, recorder), c.Outcome)
        << c.Name;
    EXPECT_EQ(recorder.Drawn, c.Drawn) << c.Name;
  }
}

// Curved walls: arcs as chain steps, round walls, sectors clipping.
struct CurvedCase {
  const char* Name;
  std::vector<Segment> Lines;
  std::vector<Walls::SelectedArc> Arcs;
  std::vector<Walls::SelectedCircle> Circles;
  Settings::TLineTable Preset;
  std::vector<std::string> Drawn;
};

// A room 0..400 x 0..300 with its four corners rounded by arcs of radius
// 50, its lines drawn counter-clockwise or clockwise.
Walls::Selection RoundedRoom(bool clockwise) {
  // The sides stop 50 short of each corner, where the arcs of radius 50 take over.
  Walls::Selection room;
  const Segment sides[] = {
      {{50, 0}, {350, 0}}, {{400, 50}, {400, 250}}, {{350, 300}, {50, 300}}, {{0, 250}, {0, 50}}};
  // Only the lines are reversed for the clockwise room. The arcs keep their angles and colour 1
  // either way.
  for (const Segment& s : sides) room.Lines.push_back({clockwise ? Segment{s.B, s.A} : s, 1});
  room.Arcs = {{{350, 50}, 50, 270, 0, 1},
               {{350, 250}, 50, 0, 90, 1},
               {{50, 250}, 50, 90, 180, 1},
               {{50, 50}, 50, 180, 270, 1}};
  return room;
}

std::vector<CurvedCase> CurvedCases() {
  // Worked numbers for the bay: face y = 10 meets the row-1 circle of radius 20 at x = 130 ± √(400
  // - 100) = 130 ± 17.320508, which gives 112.679492. Face y = -10 meets radius 40 at 130 - √1500
  // = 91.270167.
  return {
      {"a bay meeting straight walls at right angles: the rows cross at clean corners",
       {{{0, 0}, {100, 0}}, {{160, 0}, {260, 0}}},
       {{{130, 0}, 30, 180, 0, 1}},
       {},
       Wall(),
       {"1: 0 10 112.679492 10", "2: 0 -10 91.270167 -10", "1: ci 130 0 20 150 30",
        "2: ci 130 0 40 194.477512 345.522488", "1: 147.320508 10 260 10",
        "2: 168.729833 -10 260 -10"}},
      {"an S of two tangent arcs: every row ends at its own point",
       {},
       {{{0, 50}, 50, 90, 270, 1}, {{0, -50}, 50, 270, 90, 1}},
       {},
       Wall(),
       {"1: ci 0 50 40 90 270", "2: ci 0 50 60 90 270", "1: ci 0 -50 60 270 90",
        "2: ci 0 -50 40 270 90"}},
      {"two arcs meeting at an angle: the rows end where their circles cross",
       {},
       {{{0, 0}, 100, 0, 90, 1}, {{-100, 100}, 100, 0, 90, 1}},
       {},
       Wall(),
       {"1: ci 0 0 90 0 96.783077", "2: ci 0 0 110 0 85.002748", "1: ci -100 100 90 353.216923 90",
        "2: ci -100 100 110 4.997252 90"}},
      {"a free arc gets radial caps",
       {},
       {{{0, 0}, 100, 0, 90, 1}},
       {},
       Wall(0, true),
       {"1: ci 0 0 90 0 90", "2: ci 0 0 110 0 90", "0: 110 0 90 0", "0: 0 110 0 90"}},
      {"an arc ending on a wall's face: the face opens, the arc's rows stop at it",
       {{{-200, 0}, {200, 0}}},
       {{{0, 100}, 100, 180, 270, 1}},
       {},
       Wall(),
       {"1: -200 10 -63.245553 10", "1: 0 10 200 10", "2: -200 -10 200 -10",
        "1: ci 0 100 90 180 270", "2: ci 0 100 110 180 234.903199"}},
      {"a round column, and a ring crossing a wall: each cut by the other's band",
       {{{-200, 0}, {200, 0}}},
       {},
       {{{0, 0}, 50, 1}, {{0, 300}, 30, 1}},
       Wall(),
       {"1: -200 10 -59.160798 10", "1: -38.729833 10 38.729833 10", "1: 59.160798 10 200 10",
        "2: -200 -10 -59.160798 -10", "2: -38.729833 -10 38.729833 -10", "2: 59.160798 -10 200 -10",
        "1: ci 0 0 40 14.477512 165.522488", "1: ci 0 0 40 194.477512 345.522488",
        "2: ci 0 0 60 9.594068 170.405932", "2: ci 0 0 60 189.594068 350.405932",
        "1: circle 0 300 20", "2: circle 0 300 40"}},
  };
}

// Every line takes colour 1, and preset 1 is the case's preset, so all the elements are drawn as
// one wall type.
TEST(CurvedWalls, ArcsJoinChainsAndRoundWallsClip) {
  for (const CurvedCase& c : CurvedCases()) {
    Walls::Selection selection;
    for (const Segment& s : c.Lines) selection.Lines.push_back({s, 1});
    selection.Arcs = c.Arcs;
    selection.Circles = c.Circles;
    Settings::PresetTable table;
    table.Preset(1) = c.Preset;
    Recorder recorder;
    EXPECT_EQ(Walls::DrawSelection(selection, table, 1.0, recorder), Walls::Outcome::Drawn)
        << c.Name;
    EXPECT_EQ(recorder.Drawn, c.Drawn) << c.Name;
  }
}

// A rounded room drawn either way round is turned counter-clockwise: a
// positive offset lies inside, the same walls both times; corners rounded
// tighter than the offset leave sharp inner corners.
TEST(CurvedWalls, ARoundedRoomIsTurnedLikeAPlainRoom) {
  Settings::PresetTable table;
  // Rows at 0 and 120 put the whole band on one side, inside the room once it is
  // counter-clockwise. The inner face then sits at 120 from each side: 120..280 by 120..180.
  table.Preset(1) = OneSided(120);
  std::vector<std::string> drawn[2];
  // Both texts are sorted before the comparison, so the order in which the two runs draw does not
  // matter, only what they draw.
  for (const bool clockwise : {false, true}) {
    Recorder recorder;
    Walls::DrawSelection(RoundedRoom(clockwise), table, 1.0, recorder);
    drawn[clockwise] = recorder.Drawn;
    std::sort(drawn[clockwise].begin(), drawn[clockwise].end());
  }
  EXPECT_EQ(drawn[0], drawn[1]);
  // Exactly four row-2 texts means the inner face is four straight lines. Corners of radius 50
  // give no arcs at an offset of 120.
  EXPECT_EQ(std::count_if(drawn[0].begin(), drawn[0].end(),
                          [](const std::string& d) { return d.rfind("2: ", 0) == 0; }),
            4)
      << TestWriter::Joined(drawn[0]);
  EXPECT_NE(std::find(drawn[0].begin(), drawn[0].end(), "2: 120 120 280 120"), drawn[0].end())
      << TestWriter::Joined(drawn[0]);
}

// The writer's lines one by one, as the preview takes them: no parts.
class OneThread final : public MultiLine::ILineSink {
 public:
  // Each call is forwarded unchanged to one WriterSink member. Runs through this sink give the
  // text the parts writer must match.
  void BeginRow(int row, const Settings::LineRow& line) override { writer_.BeginRow(row, line); }
  void Line(const MyFunc::Point& a, const MyFunc::Point& b) override { writer_.Line(a, b); }
  void Arc(const MultiLine::CornerArc& arc) override { writer_.Arc(arc); }

 private:
  MultiLine::WriterSink writer_;
};

// A large selection is drawn on several threads, each chain range into a
// part of the writer; the file must be what one thread writes. Random
// grids of walls in three colours, split and whole, quarter arcs across
// the cells, round columns, with and without claims.
TEST(WallThreads, PartsWriteWhatOneThreadWrites) {
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    TestSupport::SplitMix random(seed);
    Walls::Selection selection;
    // Colours 2 and up match the SelectColor 1 + p that presets 1..3 claim on even seeds.
    const auto colour = [&] { return static_cast<std::int32_t>(2 + random.Below(3)); };
    for (int i = 0; i < 50; ++i) {
      for (int j = 0; j < 50; ++j) {
        const double x = 1000.0 * i, y = 1000.0 * j;
        if (random.Below(5) != 0) {
          if (random.Below(3) == 0) {
            selection.Lines.push_back({{{x, y}, {x + 400, y}}, colour()});
            selection.Lines.push_back({{{x + 1000, y}, {x + 400, y}}, colour()});
          } else {
            selection.Lines.push_back({{{x, y}, {x + 1000, y}}, colour()});
          }
        }
        if (random.Below(5) != 0) selection.Lines.push_back({{{x, y}, {x, y + 1000}}, colour()});
        if (random.Below(40) == 0) selection.Arcs.push_back({{x, y}, 1000, 0, 90, colour()});
        if (random.Below(60) == 0) selection.Circles.push_back({{x + 500, y + 500}, 150, colour()});
      }
    }
    Settings::PresetTable table;
    table.CurrentPreset = 1;
    for (int p = 1; p <= 3; ++p) {
      Settings::TLineTable& preset = table.Preset(p);
      preset.Row(1) = {true, -60.0 * p, 30.0, false, 2, 1, 0};
      preset.Row(2) = {true, 60.0, 1.0 * random.Below(2) * 20, false, 5, 3, -1};
      preset.Options.StartCap = random.Below(2) != 0;
      preset.Options.EndCap = random.Below(2) != 0;
      preset.Options.RoundCorners = random.Below(3) == 0;
      // Even seeds give each preset a claimed colour. Odd seeds set 0 for all three, so both the
      // claimed and the unclaimed paths are compared.
      preset.Options.SelectColor = seed % 2 == 0 ? 1 + p : 0;
    }
    const auto written = [&](MultiLine::ILineSink& sink) {
      // Each run calls StartRun first, so both renders begin from the same writer state before
      // DrawSelection fills it.
      TestWriter::StartRun(true);
      EXPECT_EQ(Walls::DrawSelection(selection, table, 1.0, sink), Walls::Outcome::Drawn);
      // The rendered file text is what the two runs are compared on, byte for byte.
      return ZizAvodi::RenderExchangeFile();
    };
    MultiLine::WriterSink parts;
    OneThread one;
    // The one-thread run comes first and serves as the reference for both runs in parts.
    const std::string expected = written(one);
    // This ensures the grid is large enough that the comparison covers a long file.
    EXPECT_GT(expected.size(), 100000u) << "seed " << seed;
    const std::string got = written(parts);
    // The mismatch position only feeds the failure message. The == comparison is the actual check,
    // and it also fails when one text is a prefix of the other.
    const auto differ = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
    EXPECT_TRUE(got == expected) << "seed " << seed << ": first difference at byte "
                                 << differ.first - got.begin();
    // The same lines read where a store keeps them, in blocks, not copied.
    ZizAvodi::BlockList<ZizAvodi::TJwwEntLine> store;
    for (const Walls::SelectedLine& line : selection.Lines) {
      ZizAvodi::TJwwEntLine& kept = store.Append();
      kept.X1 = line.Segment.A.X;
      kept.Y1 = line.Segment.A.Y;
      kept.X2 = line.Segment.B.X;
      kept.Y2 = line.Segment.B.Y;
      kept.Attr.Color = line.Color;
    }
    // More than two blocks ensures the lines cross block boundaries when read.
    ASSERT_GT(store.BlockCount(), 2) << "seed " << seed;
    selection.Lines.clear();
    // With Lines cleared, DrawSelection must take every line from StoreLines. The file must still
    // be byte for byte the one-thread text.
    selection.StoreLines = &store;
    EXPECT_TRUE(written(parts) == expected) << "seed " << seed << ", lines in a store";
  }
}

} // namespace
