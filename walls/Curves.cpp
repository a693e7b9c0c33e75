// Angles: a row's end on an arc is kept as the arc's own angle plus the
// signed turn to its new end point, so an arc whose ends do not move is
// written with the record's angles exactly; every angle goes through
// DirectionDegrees or UnitAtDegrees, so every build writes the same digits.
#include "walls/Curves.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/Circles.h"

namespace Walls {

namespace {

using MyFunc::Point;

struct EnabledRow {
  int Number = 0;
  double D = 0.0;
};

// Where a row ends at a seam: at the point given, or (Set false) at its own
// end on each side.
struct SeamPoint {
  bool Set = false;
  Point At;
};

// A row's curve along one step: the line through its shifted segment, or
// the circle of its arc (none where the radius has no extent).
struct Curve {
  bool Exists = true;
  bool IsCircle = false;
  Point A, B;
  Point Centre;
  double Radius = 0.0;
};

double Cross(const Point& a, const Point& b) { return a.X * b.Y - a.Y * b.X; }

double Distance(const Point& a, const Point& b) {
  return MyFunc::PointDistance(a.X, a.Y, b.X, b.Y);
}

// An angle in [0, 360).
double Normalized(double degrees) {
  double a = std::fabs(degrees) < 360.0 ? degrees : std::fmod(degrees, 360.0);
  if (a < 0.0) a += 360.0;
  return a >= 360.0 ? 0.0 : a;
}

// The signed turn from angle a to angle b, in (-180, 180].
double Turn(double a, double b) {
  double t = Normalized(b) - Normalized(a);
  if (t > 180.0) t -= 360.0;
  if (t <= -180.0) t += 360.0;
  return t;
}

// The crossing of two curves nearest to near; false where they do not
// cross (parallel lines, circles apart).
bool Crossing(const Curve& a, const Curve& b, const Point& near, Point& out) {
  if (!a.IsCircle && !b.IsCircle) {
    return MyFunc::IntersectLines({a.A, a.B}, {b.A, b.B}, out) != MyFunc::LinesParallel;
  }
  Point found[2];
  int count = 0;
  if (a.IsCircle && b.IsCircle) {
    count = MyFunc::CircleCircleCrossings(a.Centre, a.Radius, b.Centre, b.Radius, found);
  } else {
    const Curve& line = a.IsCircle ? b : a;
    const Curve& circle = a.IsCircle ? a : b;
    count = MyFunc::LineCircleCrossings(line.A, {line.B.X - line.A.X, line.B.Y - line.A.Y},
                                        circle.Centre, circle.Radius, found);
  }
  return MyFunc::NearestPoint(found, count, near, out);
}

// A longest run of line steps, or one arc step: steps First..Last.
struct Part {
  bool Arc = false;
  int First = 0;
  int Last = 0;
};

// One row of an arc step as drawn: counter-clockwise from Start to End
// (not normalised), none where Drawn is false.
struct ArcRow {
  bool Drawn = false;
  double Radius = 0.0;
  double Start = 0.0;
  double End = 0.0;
};

} // namespace

struct CurvedChain::Layout {
  std::vector<Point> P;
  std::vector<ArcStep> S;
  bool Closed = false;
  bool FreeStart = false;
  bool FreeEnd = false;
  int StartArms = 0;
  int EndArms = 0;
  const std::vector<ArcElement>* Arcs = nullptr;
  const Settings::TLineTable* Preset = nullptr;
  double Scale = 1.0;
  Extent Band;
  double Limit = 0.0;
  const JointEnds* Joints = nullptr;
  std::vector<EnabledRow> Rows;
  std::vector<Part> Parts;
  // Seams[j][row]: between part j and the next (the first, for the last
  // part of a closed chain).
  std::vector<std::vector<SeamPoint>> Seams;
  // ArcRows[part][row], for arc parts.
  std::vector<std::vector<ArcRow>> ArcRows;

  const ArcElement& ArcOf(int step) const {
    return (*Arcs)[static_cast<std::size_t>(S[static_cast<std::size_t>(step)].Arc)];
  }
  bool IsArc(int step) const { return S[static_cast<std::size_t>(step)].Arc >= 0; }
  bool Ccw(int step) const { return S[static_cast<std::size_t>(step)].Ccw; }
  const Point& Node(int k) const { return P[static_cast<std::size_t>(k)]; }
  int PartCount() const { return static_cast<int>(Parts.size()); }

  // The seams before and after a part, or -1 at an open chain's ends.
  int SeamBefore(int p) const {
    if (p > 0) return p - 1;
    return Closed ? PartCount() - 1 : -1;
  }
  int SeamAfter(int p) const {
    if (p + 1 < PartCount()) return p;
    return Closed ? p : -1;
  }
  int NextPart(int p) const { return p + 1 < PartCount() ? p + 1 : 0; }

  // The arc's own angle where the chain enters (atStart) or leaves it.
  double ArcAngle(int step, bool atStart) const {
    const ArcElement& a = ArcOf(step);
    return atStart == Ccw(step) ? a.Start : a.End;
  }
  double Sigma(int step) const { return Ccw(step) ? 1.0 : -1.0; }

  Curve CurveOf(int step, double d) const {
    Curve c;
    if (!IsArc(step)) {
      const MyFunc::Segment s = MultiLine::ShiftedSegment(Node(step), Node(step + 1), d);
      c.A = s.A;
      c.B = s.B;
      return c;
    }
    const ArcElement& a = ArcOf(step);
    c.IsCircle = true;
    c.Centre = a.Centre;
    c.Radius = a.Radius - Sigma(step) * d;
    c.Exists = c.Radius > MyFunc::TinyPieceTolerance;
    return c;
  }

  // The step's direction away from the node at its start or end.
  Point Arm(int step, bool atStart) const {
    if (!IsArc(step)) {
      const Point& from = Node(atStart ? step : step + 1);
      const Point& to = Node(atStart ? step + 1 : step);
      return MyFunc::UnitDirection(to.X - from.X, to.Y - from.Y);
    }
    const Point t = MyFunc::UnitAtDegrees(ArcAngle(step, atStart));
    // The travel direction there, reversed at the step's end.
    const double s = (Ccw(step) == atStart) ? 1.0 : -1.0;
    return {-t.Y * s, t.X * s};
  }

  int RowIndex(double d) const {
    for (std::size_t i = 0; i < Rows.size(); ++i) {
      if (Rows[i].D == d) return static_cast<int>(i);
    }
    return -1;
  }

  void MakeParts() {
    const int steps = static_cast<int>(S.size());
    for (int i = 0; i < steps; ++i) {
      if (IsArc(i)) {
        Parts.push_back({true, i, i});
      } else if (!Parts.empty() && !Parts.back().Arc) {
        Parts.back().Last = i;
      } else {
        Parts.push_back({false, i, i});
      }
    }
  }

  // Rule of a seam: the rows' crossings, where the steps are not tangent.
  void MakeSeam(int j) {
    const Part& before = Parts[static_cast<std::size_t>(j)];
    const Part& after = Parts[static_cast<std::size_t>(NextPart(j))];
    const int b = before.Last;
    const int a = after.First;
    const Point& node = Node(b + 1);
    std::vector<SeamPoint>& seam = Seams[static_cast<std::size_t>(j)];
    seam.assign(Rows.size(), {});
    if (std::fabs(Cross(Arm(b, false), Arm(a, true))) <= MyFunc::ParallelArmTolerance) return;
    for (std::size_t r = 0; r < Rows.size(); ++r) {
      const Curve cb = CurveOf(b, Rows[r].D);
      const Curve ca = CurveOf(a, Rows[r].D);
      Point x;
      if (cb.Exists && ca.Exists && Crossing(cb, ca, node, x) && Distance(x, node) <= Limit) {
        seam[r] = {true, x};
      }
    }
  }

  // Where row r of arc part p ends at the part's start or end in the
  // chain's direction, where a seam or a joint moves it.
  bool EndOf(int p, bool atStart, std::size_t r, double radius, Point& at) const {
    const int seam = atStart ? SeamBefore(p) : SeamAfter(p);
    if (seam >= 0) {
      const SeamPoint& s = Seams[static_cast<std::size_t>(seam)][r];
      at = s.At;
      return s.Set;
    }
    if (!(atStart ? Joints->Start : Joints->End).Set) return false;
    const int step = Parts[static_cast<std::size_t>(p)].First;
    const ArcElement& a = ArcOf(step);
    return Joints->ArcPoint(atStart, a.Centre, radius,
                            MyFunc::PointOnCircle(a.Centre, radius, ArcAngle(step, atStart)), at);
  }

  ArcRow MakeArcRow(int p, std::size_t r) const {
    const int step = Parts[static_cast<std::size_t>(p)].First;
    const ArcElement& a = ArcOf(step);
    ArcRow row;
    row.Radius = a.Radius - Sigma(step) * Rows[r].D;
    if (!(row.Radius > MyFunc::TinyPieceTolerance)) return row;
    // The turn from the row's own end to where a seam or a joint ends it,
    // at the record's start and end angles.
    const auto turnAt = [&](bool atChainStart) {
      Point x;
      if (!EndOf(p, atChainStart, r, row.Radius, x)) return 0.0;
      return Turn(ArcAngle(step, atChainStart),
                  MyFunc::DirectionDegrees(x.X - a.Centre.X, x.Y - a.Centre.Y));
    };
    const double atStart = turnAt(Ccw(step));
    const double atEnd = turnAt(!Ccw(step));
    row.Start = a.Start + atStart;
    row.End = a.End + atEnd;
    row.Drawn = MyFunc::SweepDegrees(a.Start, a.End) + atEnd - atStart > 0.0;
    return row;
  }

  // Where an arc between two seams has no row at an offset, the rows of the
  // parts on either side meet at their crossing nearest to its centre.
  void BridgeMissingRows(int p, std::vector<std::pair<int, std::size_t>>& bridged) {
    const int in = SeamBefore(p);
    const int out = SeamAfter(p);
    if (in < 0 || out < 0) return;
    const int prev = Parts[static_cast<std::size_t>(in)].Last;
    const int next = Parts[static_cast<std::size_t>(NextPart(out))].First;
    const Point& centre = ArcOf(Parts[static_cast<std::size_t>(p)].First).Centre;
    for (std::size_t r = 0; r < Rows.size(); ++r) {
      if (ArcRows[static_cast<std::size_t>(p)][r].Drawn) continue;
      const Curve cb = CurveOf(prev, Rows[r].D);
      const Curve ca = CurveOf(next, Rows[r].D);
      if (!cb.Exists || !ca.Exists) continue;
      Point x;
      bool found = Crossing(cb, ca, centre, x);
      if (!found && !cb.IsCircle && !ca.IsCircle) {
        // Two rows on one line meet at the foot of the centre on it.
        const Point u = MyFunc::UnitDirection(cb.B.X - cb.A.X, cb.B.Y - cb.A.Y);
        const Point w{ca.A.X - cb.A.X, ca.A.Y - cb.A.Y};
        if (std::fabs(Cross(u, w)) <= MyFunc::JoinTolerance) {
          const double t = (centre.X - cb.A.X) * u.X + (centre.Y - cb.A.Y) * u.Y;
          x = {cb.A.X + t * u.X, cb.A.Y + t * u.Y};
          found = true;
        }
      }
      if (!found || !(Distance(x, centre) <= Limit)) continue;
      Seams[static_cast<std::size_t>(in)][r] = {true, x};
      Seams[static_cast<std::size_t>(out)][r] = {true, x};
      bridged.emplace_back(p, r);
    }
  }

  void MakeArcRows() {
    ArcRows.assign(Parts.size(), {});
    for (int p = 0; p < PartCount(); ++p) {
      if (!Parts[static_cast<std::size_t>(p)].Arc) continue;
      for (std::size_t r = 0; r < Rows.size(); ++r) {
        ArcRows[static_cast<std::size_t>(p)].push_back(MakeArcRow(p, r));
      }
    }
  }

  // The points of a run, first to last node.
  std::vector<Point> RunPoints(const Part& part) const {
    return {P.begin() + part.First, P.begin() + part.Last + 2};
  }
};

namespace {

// A run's ends: its seam points, or the chain's joint at the chain's ends.
class RunEnds final : public MultiLine::IEndPoints {
 public:
  RunEnds(const CurvedChain::Layout& layout, int part) : layout_(layout), part_(part) {}

  bool StartPoint(double d, const MyFunc::Segment& first, Point& at) const override {
    const int seam = layout_.SeamBefore(part_);
    if (seam >= 0) return SeamAt(seam, d, at);
    return layout_.Joints->StartPoint(d, first, at);
  }
  bool EndPoint(double d, const MyFunc::Segment& last, Point& at) const override {
    const int seam = layout_.SeamAfter(part_);
    if (seam >= 0) return SeamAt(seam, d, at);
    return layout_.Joints->EndPoint(d, last, at);
  }

 private:
  bool SeamAt(int seam, double d, Point& at) const {
    const int r = layout_.RowIndex(d);
    if (r < 0) return false;
    const SeamPoint& s = layout_.Seams[static_cast<std::size_t>(seam)][static_cast<std::size_t>(r)];
    if (!s.Set) return false;
    at = s.At;
    return true;
  }

  const CurvedChain::Layout& layout_;
  int part_;
};

// The unit vectors at an arc's rows' angles: most rows of an arc share
// the record's angles, so each is worked out once.
class Units {
 public:
  Point At(double degrees) {
    for (const auto& [angle, unit] : known_) {
      if (angle == degrees) return unit;
    }
    const Point u = MyFunc::UnitAtDegrees(degrees);
    if (known_.size() < 4) known_.emplace_back(degrees, u);
    return u;
  }

 private:
  std::vector<std::pair<double, Point>> known_;
};

MultiLine::CornerArc RowArc(const Point& centre, const ArcRow& row, Units& units) {
  MultiLine::CornerArc arc;
  arc.Centre = centre;
  arc.Radius = row.Radius;
  arc.StartDegrees = Normalized(row.Start);
  arc.EndDegrees = Normalized(row.End);
  const Point from = units.At(row.Start);
  const Point to = units.At(row.End);
  arc.From = {centre.X + row.Radius * from.X, centre.Y + row.Radius * from.Y};
  arc.To = {centre.X + row.Radius * to.X, centre.Y + row.Radius * to.Y};
  return arc;
}

Settings::LineRow CapPen(const Settings::DrawOptions& options) {
  Settings::LineRow pen;
  pen.Enabled = true;
  pen.Color = options.CapColor;
  pen.LineType = options.CapLineType;
  pen.LineWidth = options.CapLineWidth;
  return pen;
}

// The pen of the first enabled row at offset d.
int RowAt(const std::vector<EnabledRow>& rows, double d) {
  for (const EnabledRow& r : rows) {
    if (r.D == d) return r.Number;
  }
  return 0;
}

} // namespace

CurvedChain::CurvedChain(const Chain& chain, const std::vector<ArcElement>& arcs,
                         const Settings::TLineTable& preset, double scale, const Extent& extent,
                         const JointEnds& joints)
    : layout_(std::make_unique<Layout>()) {
  Layout& l = *layout_;
  l.P = chain.Points;
  l.S = chain.Steps;
  l.Closed = chain.Closed;
  l.FreeStart = chain.FreeStart;
  l.FreeEnd = chain.FreeEnd;
  l.StartArms = chain.StartArms;
  l.EndArms = chain.EndArms;
  l.Arcs = &arcs;
  l.Preset = &preset;
  l.Scale = scale;
  l.Band = extent;
  l.Joints = &joints;
  l.Limit = LimitFactor * std::max(std::fabs(extent.Min), std::fabs(extent.Max));
  if (l.Closed) {
    // Begin after the last arc, so that a run of lines over the chain's
    // first point is one run and that point an ordinary corner.
    const auto steps = static_cast<int>(l.S.size());
    int last = steps - 1;
    while (last >= 0 && !l.IsArc(last)) --last;
    const int shift = (last + 1) % steps;
    std::rotate(l.S.begin(), l.S.begin() + shift, l.S.end());
    l.P.pop_back();
    std::rotate(l.P.begin(), l.P.begin() + shift, l.P.end());
    l.P.push_back(l.P.front());
  }
  for (int r = 1; r <= Settings::RowCount; ++r) {
    const Settings::LineRow& row = preset.Row(r);
    if (row.Enabled) l.Rows.push_back({r, row.PaperUnit ? row.Interval * scale : row.Interval});
  }
  l.MakeParts();
  const int seams = l.Closed ? l.PartCount() : l.PartCount() - 1;
  l.Seams.assign(static_cast<std::size_t>(std::max(seams, 0)), {});
  for (int j = 0; j < seams; ++j) l.MakeSeam(j);
  l.MakeArcRows();
  std::vector<std::pair<int, std::size_t>> bridged;
  for (int p = 0; p < l.PartCount(); ++p) {
    if (l.Parts[static_cast<std::size_t>(p)].Arc) l.BridgeMissingRows(p, bridged);
  }
  // The bridged seams move the neighbouring arcs' rows; a bridged row
  // itself stays out.
  l.MakeArcRows();
  for (const auto& [p, r] : bridged) l.ArcRows[static_cast<std::size_t>(p)][r].Drawn = false;
}

CurvedChain::~CurvedChain() = default;
CurvedChain::CurvedChain(CurvedChain&&) noexcept = default;
CurvedChain& CurvedChain::operator=(CurvedChain&&) noexcept = default;

void CurvedChain::AppendBands(int chain, std::vector<BandQuad>& quads,
                              std::vector<BandSector>& sectors) const {
  const Layout& l = *layout_;
  if (!l.Band.Band) return;
  for (int p = 0; p < l.PartCount(); ++p) {
    const Part& part = l.Parts[static_cast<std::size_t>(p)];
    if (!part.Arc) {
      const RunEnds ends(l, p);
      const std::vector<Point> points = l.RunPoints(part);
      const std::size_t first = quads.size();
      AppendBand(quads, chain, MultiLine::MitredVertices(points, l.Band.Min, &ends),
                 MultiLine::MitredVertices(points, l.Band.Max, &ends), false);
      // Only the chain's own ends are outer faces; at a seam the band goes
      // on in the arc's sector.
      if (quads.size() > first) {
        quads[first].OuterDA = !l.Closed && p == 0;
        quads.back().OuterBC = !l.Closed && p + 1 == l.PartCount();
      }
      continue;
    }
    const int step = part.First;
    const ArcElement& a = l.ArcOf(step);
    const double sigma = l.Sigma(step);
    BandSector s;
    s.Centre = a.Centre;
    const double r1 = a.Radius - sigma * l.Band.Min;
    const double r2 = a.Radius - sigma * l.Band.Max;
    s.Outer = std::max(r1, r2);
    s.Inner = std::max(0.0, std::min(r1, r2));
    if (!(s.Outer > 0.0)) continue;
    // At a seam where the rows cross, the radial edge moves out to the
    // end of the row at dmin or dmax where that lies beyond the node, so
    // that no sliver of the bend lies in neither band; at a joint it lies
    // at P or Q, whichever is farther into the arc.
    double before = 0.0;
    double after = 0.0;
    for (const bool atChainStart : {true, false}) {
      const bool recordStart = atChainStart == l.Ccw(step);
      const int seam = atChainStart ? l.SeamBefore(p) : l.SeamAfter(p);
      const JointLine& joint = atChainStart ? l.Joints->Start : l.Joints->End;
      double& turn = recordStart ? before : after;
      const double own = recordStart ? a.Start : a.End;
      if (seam < 0 && joint.Set) {
        const double tp =
            Turn(own, MyFunc::DirectionDegrees(joint.P.X - a.Centre.X, joint.P.Y - a.Centre.Y));
        const double tq =
            Turn(own, MyFunc::DirectionDegrees(joint.Q.X - a.Centre.X, joint.Q.Y - a.Centre.Y));
        turn = recordStart ? std::max(tp, tq) : std::min(tp, tq);
        continue;
      }
      if (seam < 0) continue;
      for (const double d : {l.Band.Min, l.Band.Max}) {
        const ArcRow& row =
            l.ArcRows[static_cast<std::size_t>(p)][static_cast<std::size_t>(l.RowIndex(d))];
        if (!row.Drawn) continue;
        turn = recordStart ? std::min(turn, row.Start - a.Start) : std::max(turn, row.End - a.End);
      }
    }
    s.Start = Normalized(a.Start + before);
    s.Sweep = std::clamp(MyFunc::SweepDegrees(a.Start, a.End) - before + after, 0.0, 360.0);
    // The record's start is the chain's start where the step runs
    // counter-clockwise.
    const bool startAtChainStart = l.Ccw(step) ? p == 0 : p + 1 == l.PartCount();
    const bool endAtChainEnd = l.Ccw(step) ? p + 1 == l.PartCount() : p == 0;
    s.OuterStart = !l.Closed && startAtChainStart;
    s.OuterEnd = !l.Closed && endAtChainEnd;
    s.Chain = chain;
    sectors.push_back(s);
  }
}

void CurvedChain::Draw(const Settings::TLineTable& preset, ClippingSink& clipped,
                       MultiLine::ILineSink& sink) const {
  const Layout& l = *layout_;
  const Settings::DrawOptions& options = preset.Options;
  const double over = options.CapPaperUnit ? options.CapOverhang * l.Scale : options.CapOverhang;
  Settings::TLineTable run = preset;
  for (int p = 0; p < l.PartCount(); ++p) {
    const Part& part = l.Parts[static_cast<std::size_t>(p)];
    const bool first = !l.Closed && p == 0;
    const bool last = !l.Closed && p + 1 == l.PartCount();
    if (!part.Arc) {
      run.Options.StartCap = options.StartCap && first;
      run.Options.EndCap = options.EndCap && last;
      const RunEnds ends(l, p);
      MultiLine::BuildRows(l.RunPoints(part), run, l.Scale, clipped, &ends);
      continue;
    }
    const int step = part.First;
    const ArcElement& a = l.ArcOf(step);
    Units units;
    for (std::size_t r = 0; r < l.Rows.size(); ++r) {
      const ArcRow& row = l.ArcRows[static_cast<std::size_t>(p)][r];
      if (!row.Drawn) continue;
      const int number = l.Rows[r].Number;
      clipped.BeginRow(number, preset.Row(number));
      clipped.Arc(RowArc(a.Centre, row, units));
    }
    const bool capStart = options.StartCap && first;
    const bool capEnd = options.EndCap && last;
    if (!(capStart || capEnd) || !l.Band.Rows) continue;
    // A radial line across the arc's end, from the innermost row less the
    // overhang to the outermost and beyond.
    clipped.BeginRow(MultiLine::CapRow, CapPen(options));
    const double sigma = l.Sigma(step);
    for (const bool atStart : {true, false}) {
      if (atStart ? !capStart : !capEnd) continue;
      const double angle = l.ArcAngle(step, atStart);
      clipped.Line(MyFunc::PointOnCircle(a.Centre, a.Radius - sigma * (l.Band.Min - over), angle),
                   MyFunc::PointOnCircle(a.Centre, a.Radius - sigma * (l.Band.Max + over), angle));
    }
  }
  if (l.Closed || !l.Band.Band) return;
  // End edges where other lines meet the chain's ends, start first.
  const double middle = (l.Band.Min + l.Band.Max) / 2;
  const auto edge = [&](const Point& inner, const Point& outer, const auto& offsetOf) {
    for (const MyFunc::Segment& piece : clipped.Uncovered(inner, outer)) {
      const Point m{(piece.A.X + piece.B.X) / 2, (piece.A.Y + piece.B.Y) / 2};
      const int number = RowAt(l.Rows, offsetOf(m) > middle ? l.Band.Max : l.Band.Min);
      if (number == 0) continue;
      sink.BeginRow(number, preset.Row(number));
      sink.Line(piece.A, piece.B);
    }
  };
  for (const bool atStart : {true, false}) {
    if ((atStart ? l.StartArms : l.EndArms) < 2) continue;
    const JointLine& joint = atStart ? l.Joints->Start : l.Joints->End;
    if (joint.Set && joint.OtherBand) continue;
    const Part& part = atStart ? l.Parts.front() : l.Parts.back();
    const int p = atStart ? 0 : l.PartCount() - 1;
    if (!part.Arc) {
      const RunEnds ends(l, p);
      const std::vector<Point> points = l.RunPoints(part);
      const std::vector<Point> inner = MultiLine::MitredVertices(points, l.Band.Min, &ends);
      const std::vector<Point> outer = MultiLine::MitredVertices(points, l.Band.Max, &ends);
      const Point& node = atStart ? points.front() : points.back();
      const Point& next = atStart ? points[1] : points[points.size() - 2];
      const Point along = atStart ? MyFunc::UnitDirection(next.X - node.X, next.Y - node.Y)
                                  : MyFunc::UnitDirection(node.X - next.X, node.Y - next.Y);
      edge(atStart ? inner.front() : inner.back(), atStart ? outer.front() : outer.back(),
           [&](const Point& m) { return (m.Y - node.Y) * along.X - (m.X - node.X) * along.Y; });
      continue;
    }
    const int step = part.First;
    const ArcElement& a = l.ArcOf(step);
    const double sigma = l.Sigma(step);
    const double angle = l.ArcAngle(step, atStart);
    const double r1 = a.Radius - sigma * l.Band.Min;
    const double r2 = a.Radius - sigma * l.Band.Max;
    const double outer = std::max(r1, r2);
    const double inner = std::max(0.0, std::min(r1, r2));
    if (!(outer > 0.0)) continue;
    const auto offset = [&](const Point& m) { return sigma * (a.Radius - Distance(m, a.Centre)); };
    Point atMin;
    Point atMax;
    if (l.EndOf(p, atStart, static_cast<std::size_t>(l.RowIndex(l.Band.Min)), r1, atMin) &&
        l.EndOf(p, atStart, static_cast<std::size_t>(l.RowIndex(l.Band.Max)), r2, atMax)) {
      // Ended on a joint line: across between the rows' ends on it.
      edge(atMin, atMax, offset);
      continue;
    }
    edge(MyFunc::PointOnCircle(a.Centre, outer, angle),
         MyFunc::PointOnCircle(a.Centre, inner, angle), offset);
  }
}

void DrawRoundWall(const Point& centre, double radius, const Settings::TLineTable& preset,
                   double scale, MultiLine::ILineSink& sink) {
  for (int r = 1; r <= Settings::RowCount; ++r) {
    const Settings::LineRow& row = preset.Row(r);
    if (!row.Enabled) continue;
    sink.BeginRow(r, row);
    const double rho = radius - (row.PaperUnit ? row.Interval * scale : row.Interval);
    if (!(rho > MyFunc::TinyPieceTolerance)) continue;
    MultiLine::CornerArc circle;
    circle.Centre = centre;
    circle.Radius = rho;
    circle.Full = true;
    sink.Arc(circle);
  }
}

bool RoundWallBand(const Point& centre, double radius, const Extent& extent, int chain,
                   BandSector& sector) {
  if (!extent.Band) return false;
  sector = {};
  sector.Centre = centre;
  sector.Outer = radius - extent.Min;
  sector.Inner = std::max(0.0, radius - extent.Max);
  sector.Ring = true;
  sector.Chain = chain;
  return sector.Outer > 0.0;
}

} // namespace Walls
