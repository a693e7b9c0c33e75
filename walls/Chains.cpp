// Nodes are found through grid cells numbered by sorting the end points, so
// that joining them stays near linear in the number of lines however large
// the selection, in passes over flat arrays. Every other step walks arrays
// indexed by node or by arm. An arm is one end of a
// kept line: arm 2k is the start of kept line k, arm 2k + 1 its end.
#include "walls/Chains.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "walls/Parallel.h"

namespace Walls {

namespace {

using MyFunc::Point;

// Below this many nodes one thread links their arms, and below this many
// end points one thread sorts them.
constexpr std::size_t NodesWorthThreads = 16384;
constexpr std::size_t EndsWorthThreads = 16384;

// A cell far larger than the join distance, so that every node within it of
// an end point lies in the point's own cell or one of the eight around it,
// and small beside the distances between a plan's nodes (about a
// millimetre), so that a cell holds few of them. Not a round size, which
// would put the round coordinates of drawings on the cells' edges. A cell is
// found by a product (cells per unit: exactly 15625 / 2^14) rather than a
// quotient.
constexpr double CellsPerUnit = 15625.0 / 16384.0;
static_assert(1.0 / CellsPerUnit > 1000 * MyFunc::JoinTolerance);
// Cell numbers stay far inside the 64-bit range; points beyond share the
// outermost cells, which costs only comparisons.
constexpr double CellLimit = 1e15;

std::int64_t CellOf(double v) {
  const double q = v * CellsPerUnit;
  if (!(q > -CellLimit)) return static_cast<std::int64_t>(-CellLimit);
  if (q > CellLimit) return static_cast<std::int64_t>(CellLimit);
  // floor without a library call: truncate, then one down below zero.
  const auto t = static_cast<std::int64_t>(q);
  return static_cast<double>(t) > q ? t - 1 : t;
}

// True when v lies well inside its cell along one axis, so that v - Reach
// and v + Reach (Reach far below a cell) share it: a cheap first test that
// only ever sends a point to the exact one below.
bool WellInside(double v) {
  const double q = v * CellsPerUnit;
  if (!(std::fabs(q) < 1e12)) return false;
  const double inCell = q - static_cast<double>(CellOf(v));
  return inCell > 1.0 / 64 && inCell < 1.0 - 1.0 / 64;
}

struct Cell {
  std::int64_t X = 0;
  std::int64_t Y = 0;
  bool operator==(const Cell&) const = default;
  bool operator<(const Cell& o) const { return X < o.X || (X == o.X && Y < o.Y); }
};

// The cells of the end points, numbered densely in the order of the cells,
// and a way back from a cell to its number.
class CellNumbers {
 public:
  // The point of end e is at(e).
  template <typename At>
  CellNumbers(std::size_t n, At at);

  std::uint32_t Of(std::size_t e) const { return number_[e]; }
  std::size_t Count() const { return packed_ ? keys_.size() : cells_.size(); }
  // The number of the cell, or -1 where no end point lies in it.
  std::ptrdiff_t Find(const Cell& c) const;

 private:
  UnwrittenVector<std::uint32_t> number_;
  // Where both sides' cells fit in 64 bits together (every drawing of less
  // than thousands of kilometres), each cell is one key, x above y;
  // otherwise the cells themselves.
  bool packed_ = false;
  Cell low_;
  Cell high_;
  int yBits_ = 0;
  UnwrittenVector<std::uint64_t> keys_;
  std::vector<Cell> cells_;
};

template <typename At>
CellNumbers::CellNumbers(std::size_t n, At at) : number_(n) {
  // Cells are worked out again where needed rather than kept: cheaper than
  // a pass through memory.
  const auto cellOf = [&](std::size_t e) {
    const Point p = at(e);
    return Cell{CellOf(p.X), CellOf(p.Y)};
  };
  // A large set's passes over every point are shared out in ranges, whose
  // threads also touch first the pages of the arrays written later.
  const std::size_t parts = n < EndsWorthThreads ? 1 : ThreadCount();
  const auto begin = [&](std::size_t k) { return EvenStart(n, parts, k); };
  std::vector<Cell> lows(parts, n == 0 ? Cell{} : cellOf(0));
  std::vector<Cell> highs(lows);
  OnThreads(parts, [&](std::size_t k) {
    Cell low = lows[k];
    Cell high = highs[k];
    for (std::size_t e = begin(k); e < begin(k + 1); ++e) {
      const Cell c = cellOf(e);
      low = {std::min(low.X, c.X), std::min(low.Y, c.Y)};
      high = {std::max(high.X, c.X), std::max(high.Y, c.Y)};
    }
    lows[k] = low;
    highs[k] = high;
  });
  low_ = lows[0];
  high_ = highs[0];
  for (std::size_t k = 1; k < parts; ++k) {
    low_ = {std::min(low_.X, lows[k].X), std::min(low_.Y, lows[k].Y)};
    high_ = {std::max(high_.X, highs[k].X), std::max(high_.Y, highs[k].Y)};
  }
  const auto widthOf = [](std::uint64_t range) { return static_cast<int>(std::bit_width(range)); };
  yBits_ = widthOf(static_cast<std::uint64_t>(high_.Y - low_.Y));
  const int bits = widthOf(static_cast<std::uint64_t>(high_.X - low_.X)) + yBits_;
  const int indexBits = widthOf(n);
  packed_ = bits + indexBits <= 64;
  if (packed_) {
    // Each end point one word, its cell's key above its index, sorted by
    // Digit bits at a time from the lowest of the key (few enough places to
    // write to that the writes stay in cache). Each pass keeps the order of
    // the one before, so points of one cell stay in the order of their
    // indices; a pass whose digit is the same for every word is left out.
    // How many words have each digit does not depend on their order: every
    // pass's counts are taken as the words are made.
    constexpr int Digit = 11;
    constexpr std::size_t Digits = std::size_t{1} << Digit;
    const std::size_t passes = static_cast<std::size_t>((bits + Digit - 1) / Digit);
    using Counts = std::vector<std::array<std::uint32_t, Digits>>;
    std::vector<Counts> partCounts(parts, Counts(passes));
    UnwrittenVector<std::uint64_t> words(n);
    UnwrittenVector<std::uint64_t> next(n);
    OnThreads(parts, [&](std::size_t k) {
      Counts& counts = partCounts[k];
      for (std::size_t e = begin(k); e < begin(k + 1); ++e) {
        const Cell c = cellOf(e);
        const std::uint64_t key = static_cast<std::uint64_t>(c.X - low_.X) << yBits_ |
                                  static_cast<std::uint64_t>(c.Y - low_.Y);
        words[e] = key << indexBits | e;
        for (std::size_t pass = 0; pass < passes; ++pass) {
          ++counts[pass][(key >> (pass * Digit)) & (Digits - 1)];
        }
      }
    });
    for (std::size_t pass = 0; pass < passes; ++pass) {
      std::array<std::uint32_t, Digits> place{};
      for (const Counts& counts : partCounts) {
        for (std::size_t d = 0; d < Digits; ++d) place[d] += counts[pass][d];
      }
      if (std::find(place.begin(), place.end(), n) != place.end()) continue;
      std::uint32_t placed = 0;
      for (std::uint32_t& p : place) placed += std::exchange(p, placed);
      const int shift = indexBits + static_cast<int>(pass) * Digit;
      for (const std::uint64_t w : words) next[place[(w >> shift) & (Digits - 1)]++] = w;
      words.swap(next);
    }
    // The sorted words' cells, each once, into the spare array.
    next.clear();
    const std::uint64_t indexMask = (std::uint64_t{1} << indexBits) - 1;
    for (const std::uint64_t w : words) {
      const std::uint64_t key = w >> indexBits;
      if (next.empty() || next.back() != key) next.push_back(key);
      number_[static_cast<std::size_t>(w & indexMask)] =
          static_cast<std::uint32_t>(next.size() - 1);
    }
    keys_ = std::move(next);
    return;
  }
  std::vector<Cell> of(n);
  std::vector<std::uint32_t> order(n);
  for (std::size_t e = 0; e < n; ++e) {
    of[e] = cellOf(e);
    order[e] = static_cast<std::uint32_t>(e);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return of[a] < of[b]; });
  for (const std::uint32_t e : order) {
    if (cells_.empty() || !(cells_.back() == of[e])) cells_.push_back(of[e]);
    number_[e] = static_cast<std::uint32_t>(cells_.size() - 1);
  }
}

std::ptrdiff_t CellNumbers::Find(const Cell& c) const {
  if (!packed_) {
    const auto at = std::lower_bound(cells_.begin(), cells_.end(), c);
    return at != cells_.end() && *at == c ? at - cells_.begin() : -1;
  }
  if (c.X < low_.X || c.X > high_.X || c.Y < low_.Y || c.Y > high_.Y) return -1;
  const std::uint64_t key =
      static_cast<std::uint64_t>(c.X - low_.X) << yBits_ | static_cast<std::uint64_t>(c.Y - low_.Y);
  const auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
  return at != keys_.end() && *at == key ? at - keys_.begin() : -1;
}

// The node of every end point, in their order (the point of end e is
// at(e)): the earliest node within the join distance, else a new one at the
// point. Each cell keeps a list of its nodes; the cells are found by number
// (their own) or by a binary search (the few points near a cell's edge that
// look in the next one too), so that the work walks small arrays instead of
// a large hash table.
template <typename At>
std::vector<int> JoinEndPoints(std::size_t n, At at, std::vector<Point>& nodes) {
  // Only cells within Reach of p can hold a node within the join distance
  // (a node's offset along each axis is at most the distance, and rounding
  // to the doubles keeps that order): most points look in their own cell.
  constexpr double Reach = 2 * MyFunc::JoinTolerance;
  const CellNumbers cells(n, at);
  std::vector<int> head(cells.Count(), -1);
  // Room for a node per point: pages never written cost nothing.
  std::vector<int> nextInCell;
  nextInCell.reserve(n);
  nodes.clear();
  nodes.reserve(n);
  std::vector<int> nodeOf(n);
  for (std::size_t e = 0; e < n; ++e) {
    const Point p = at(e);
    int found = -1;
    const auto look = [&](std::size_t cell) {
      for (int k = head[cell]; k >= 0; k = nextInCell[static_cast<std::size_t>(k)]) {
        const Point& q = nodes[static_cast<std::size_t>(k)];
        if ((found < 0 || k < found) &&
            MyFunc::PointDistance(p.X, p.Y, q.X, q.Y) <= MyFunc::JoinTolerance) {
          found = k;
        }
      }
    };
    const bool inside = WellInside(p.X) && WellInside(p.Y);
    const std::int64_t x0 = inside ? 0 : CellOf(p.X - Reach);
    const std::int64_t x1 = inside ? 0 : CellOf(p.X + Reach);
    const std::int64_t y0 = inside ? 0 : CellOf(p.Y - Reach);
    const std::int64_t y1 = inside ? 0 : CellOf(p.Y + Reach);
    if (x0 == x1 && y0 == y1) {
      look(cells.Of(e)); // the point's own cell, the only one within reach
    } else {
      for (std::int64_t i = x0; i <= x1; ++i) {
        for (std::int64_t j = y0; j <= y1; ++j) {
          const std::ptrdiff_t cell = cells.Find(Cell{i, j});
          if (cell >= 0) look(static_cast<std::size_t>(cell));
        }
      }
    }
    if (found < 0) {
      found = static_cast<int>(nodes.size());
      nodes.push_back(p);
      int& first = head[cells.Of(e)];
      nextInCell.push_back(first);
      first = found;
    }
    nodeOf[e] = found;
  }
  return nodeOf;
}

struct Kept {
  int From;
  int To;
  int Type;
  int Arc = -1; // an arc's index, or -1 for a line
};

class ChainWalker {
 public:
  ChainWalker(std::vector<Point> nodes, std::vector<Kept> kept,
              const std::vector<ArcElement>& arcs = {})
      : nodes_(std::move(nodes)), kept_(std::move(kept)), arcs_(arcs) {
    CollectArms();
    LinkArms();
  }

  std::vector<Chain> Walk() {
    std::vector<Chain> chains;
    std::vector<bool> used(kept_.size(), false);
    for (std::size_t seed = 0; seed < kept_.size(); ++seed) {
      if (used[seed]) continue;
      used[seed] = true;
      chains.push_back(ChainFrom(static_cast<int>(seed), used));
    }
    return chains;
  }

 private:
  int NodeOfArm(int arm) const {
    const Kept& k = kept_[static_cast<std::size_t>(arm / 2)];
    return arm % 2 == 0 ? k.From : k.To;
  }
  int ArmCount(int node) const {
    return armStart_[static_cast<std::size_t>(node) + 1] -
           armStart_[static_cast<std::size_t>(node)];
  }

  // Arms grouped by node, each group in line order.
  void CollectArms() {
    armStart_.assign(nodes_.size() + 1, 0);
    for (const Kept& k : kept_) {
      ++armStart_[static_cast<std::size_t>(k.From) + 1];
      ++armStart_[static_cast<std::size_t>(k.To) + 1];
    }
    for (std::size_t n = 0; n < nodes_.size(); ++n) armStart_[n + 1] += armStart_[n];
    arms_.resize(kept_.size() * 2);
    std::vector<int> fill(armStart_.begin(), armStart_.end() - 1);
    for (int arm = 0; arm < static_cast<int>(arms_.size()); ++arm) {
      arms_[static_cast<std::size_t>(fill[static_cast<std::size_t>(NodeOfArm(arm))]++)] = arm;
    }
  }

  Point Direction(int arm) const {
    const int arc = kept_[static_cast<std::size_t>(arm / 2)].Arc;
    if (arc >= 0) {
      // Along the counter-clockwise tangent at the start, against it at
      // the end.
      const ArcElement& a = arcs_[static_cast<std::size_t>(arc)];
      const Point t = MyFunc::UnitAtDegrees(arm % 2 == 0 ? a.Start : a.End);
      return arm % 2 == 0 ? Point{-t.Y, t.X} : Point{t.Y, -t.X};
    }
    const Point& at = nodes_[static_cast<std::size_t>(NodeOfArm(arm))];
    const Point& to = nodes_[static_cast<std::size_t>(NodeOfArm(arm ^ 1))];
    const double dx = to.X - at.X;
    const double dy = to.Y - at.Y;
    const double length = std::sqrt(dx * dx + dy * dy);
    return {dx / length, dy / length};
  }

  int TypeOfArm(int arm) const { return kept_[static_cast<std::size_t>(arm / 2)].Type; }

  // next_[arm]: the arm a chain arriving along arm leaves by, or -1 where
  // it ends. Only arms of one type continue each other: two of a type at a
  // node do; where there are more, only arms of opposite directions do, the
  // earliest such pair first. Each node settles its own arms only, so a
  // large selection's nodes are taken in ranges on several threads.
  void LinkArms() {
    next_.assign(arms_.size(), -1);
    const std::size_t nodes = nodes_.size();
    const std::size_t parts = nodes < NodesWorthThreads ? 1 : 4 * ThreadCount();
    OnThreads(parts, [&](std::size_t k) {
      LinkArms(EvenStart(nodes, parts, k), EvenStart(nodes, parts, k + 1));
    });
  }

  void LinkArms(std::size_t from, std::size_t to) {
    for (std::size_t node = from; node < to; ++node) {
      const int first = armStart_[node];
      const int count = armStart_[node + 1] - first;
      const int* arms = arms_.data() + first;
      if (count == 2 && TypeOfArm(arms[0]) == TypeOfArm(arms[1])) {
        next_[static_cast<std::size_t>(arms[0])] = arms[1];
        next_[static_cast<std::size_t>(arms[1])] = arms[0];
        continue;
      }
      for (int i = 0; i < count; ++i) {
        if (next_[static_cast<std::size_t>(arms[i])] >= 0) continue;
        const int type = TypeOfArm(arms[i]);
        int sameType = 0;
        int other = -1;
        for (int j = 0; j < count; ++j) {
          if (TypeOfArm(arms[j]) != type) continue;
          ++sameType;
          if (j != i) other = j;
        }
        if (sameType == 2) {
          next_[static_cast<std::size_t>(arms[i])] = arms[other];
          next_[static_cast<std::size_t>(arms[other])] = arms[i];
          continue;
        }
        const Point u = Direction(arms[i]);
        for (int j = i + 1; j < count; ++j) {
          if (next_[static_cast<std::size_t>(arms[j])] >= 0 || TypeOfArm(arms[j]) != type) continue;
          const Point v = Direction(arms[j]);
          const double dot = u.X * v.X + u.Y * v.Y;
          const double cross = u.X * v.Y - u.Y * v.X;
          if (dot < 0.0 && std::fabs(cross) <= MyFunc::ParallelArmTolerance) {
            next_[static_cast<std::size_t>(arms[i])] = arms[j];
            next_[static_cast<std::size_t>(arms[j])] = arms[i];
            break;
          }
        }
      }
    }
  }

  // Follows the chain from arm (the end of a line at the node it arrives
  // at) and appends the nodes it reaches and the arms it leaves by. True
  // when it comes back to seed.
  bool Follow(int arm, int seed, std::vector<bool>& used, std::vector<int>& nodes,
              std::vector<int>& leaves) const {
    for (;;) {
      const int leave = next_[static_cast<std::size_t>(arm)];
      if (leave < 0) return false;
      const int line = leave / 2;
      if (line == seed) return true;
      // Continuation pairs arms off, so no walk meets a line twice; the
      // check only keeps that from ever becoming an endless loop.
      if (used[static_cast<std::size_t>(line)]) return false;
      used[static_cast<std::size_t>(line)] = true;
      arm = leave ^ 1;
      nodes.push_back(NodeOfArm(arm));
      leaves.push_back(leave);
    }
  }

  Chain ChainFrom(int seed, std::vector<bool>& used) {
    const Kept& s = kept_[static_cast<std::size_t>(seed)];
    // Buffers kept from chain to chain.
    std::vector<int>& forward = forward_;
    std::vector<int>& forwardArms = forwardArms_;
    std::vector<int>& order = order_;
    // Each step as the arm it is left by: even when run from its start.
    std::vector<int>& steps = steps_;
    std::vector<int>& backArms = backArms_;
    for (std::vector<int>* buffer : {&forward, &forwardArms, &order, &steps, &backArms}) {
      buffer->clear();
    }
    if (Follow(2 * seed + 1, seed, used, forward, forwardArms)) {
      // The walk's last node is the seed's start again.
      order.push_back(s.From);
    } else {
      Follow(2 * seed, seed, used, order, backArms);
      std::reverse(order.begin(), order.end());
      // Walked backwards, each step is run from the arm's far end.
      for (auto a = backArms.rbegin(); a != backArms.rend(); ++a) steps.push_back(*a ^ 1);
      order.push_back(s.From);
    }
    order.push_back(s.To);
    steps.push_back(2 * seed);
    order.insert(order.end(), forward.begin(), forward.end());
    steps.insert(steps.end(), forwardArms.begin(), forwardArms.end());
    Chain chain;
    chain.Type = s.Type;
    chain.Closed = order.front() == order.back();
    if (!chain.Closed) {
      chain.StartNode = order.front();
      chain.EndNode = order.back();
      chain.StartArms = ArmCount(order.front());
      chain.EndArms = ArmCount(order.back());
      chain.FreeStart = chain.StartArms == 1;
      chain.FreeEnd = chain.EndArms == 1;
    }
    chain.Points.reserve(order.size());
    for (int n : order) chain.Points.push_back(nodes_[static_cast<std::size_t>(n)]);
    const bool arcs = std::any_of(steps.begin(), steps.end(), [&](int arm) {
      return kept_[static_cast<std::size_t>(arm / 2)].Arc >= 0;
    });
    if (arcs) {
      for (int arm : steps) {
        chain.Steps.push_back({kept_[static_cast<std::size_t>(arm / 2)].Arc, arm % 2 == 0});
      }
    }
    if (chain.Closed && TwiceSignedArea(chain) < 0.0) {
      std::reverse(chain.Points.begin(), chain.Points.end());
      std::reverse(chain.Steps.begin(), chain.Steps.end());
      for (ArcStep& step : chain.Steps) step.Ccw = !step.Ccw;
    }
    return chain;
  }

  // The shoelace sum of the nodes, and for each arc step twice the area
  // between it and its chord, r^2 (theta - sin theta), on the side it runs.
  double TwiceSignedArea(const Chain& chain) const {
    const std::vector<Point>& ring = chain.Points;
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
      sum += ring[i].X * ring[i + 1].Y - ring[i + 1].X * ring[i].Y;
    }
    for (const ArcStep& step : chain.Steps) {
      if (step.Arc < 0) continue;
      const ArcElement& a = arcs_[static_cast<std::size_t>(step.Arc)];
      const double sweep = MyFunc::SweepDegrees(a.Start, a.End);
      const double theta = sweep * (std::numbers::pi / 180.0);
      const double segment = a.Radius * a.Radius * (theta - MyFunc::UnitAtDegrees(sweep).Y);
      sum += step.Ccw ? segment : -segment;
    }
    return sum;
  }

  std::vector<Point> nodes_;
  std::vector<Kept> kept_;
  const std::vector<ArcElement>& arcs_;
  std::vector<int> armStart_;
  std::vector<int> arms_;
  std::vector<int> next_;
  std::vector<int> forward_;
  std::vector<int> forwardArms_;
  std::vector<int> order_;
  std::vector<int> steps_;
  std::vector<int> backArms_;
};

} // namespace

std::vector<Chain> ChainSegments(const std::vector<MyFunc::Segment>& segments,
                                 const std::vector<int>& types) {
  std::vector<int> circles;
  return ChainElements(segments, types, {}, {}, circles);
}

std::vector<Chain> ChainElements(SegmentView segments, const std::vector<int>& types,
                                 const std::vector<ArcElement>& arcs,
                                 const std::vector<int>& arcTypes, std::vector<int>& circles) {
  // The lines' ends are read from the lines themselves; the arcs' are
  // worked out once.
  std::vector<Point> arcEnds;
  arcEnds.reserve(arcs.size() * 2);
  for (const ArcElement& arc : arcs) {
    arcEnds.push_back(MyFunc::PointOnCircle(arc.Centre, arc.Radius, arc.Start));
    arcEnds.push_back(MyFunc::PointOnCircle(arc.Centre, arc.Radius, arc.End));
  }
  const std::size_t lineEnds = 2 * segments.size();
  const auto endAt = [&](std::size_t e) -> Point {
    if (e >= lineEnds) return arcEnds[e - lineEnds];
    return segments.End(e);
  };
  std::vector<Point> nodes;
  const std::vector<int> nodeOf = JoinEndPoints(lineEnds + arcEnds.size(), endAt, nodes);
  std::vector<Kept> kept;
  kept.reserve(segments.size() + arcs.size());
  // A line drawn twice, either way round, is one wall: the lines kept so
  // far listed by their lower node, each with its higher one.
  std::vector<int> byLow(nodes.size(), -1);
  std::vector<int> nextByLow;
  std::vector<int> highOf;
  nextByLow.reserve(segments.size());
  highOf.reserve(segments.size());
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const int a = nodeOf[2 * i];
    const int b = nodeOf[2 * i + 1];
    if (a == b) continue;
    const int low = std::min(a, b);
    const int high = std::max(a, b);
    bool repeat = false;
    for (int k = byLow[static_cast<std::size_t>(low)]; k >= 0 && !repeat;
         k = nextByLow[static_cast<std::size_t>(k)]) {
      repeat = highOf[static_cast<std::size_t>(k)] == high;
    }
    if (repeat) continue;
    nextByLow.push_back(byLow[static_cast<std::size_t>(low)]);
    byLow[static_cast<std::size_t>(low)] = static_cast<int>(highOf.size());
    highOf.push_back(high);
    kept.push_back({a, b, i < types.size() ? types[i] : 0});
  }
  for (std::size_t i = 0; i < arcs.size(); ++i) {
    const ArcElement& arc = arcs[i];
    const int a = nodeOf[lineEnds + 2 * i];
    const int b = nodeOf[lineEnds + 2 * i + 1];
    if (a == b) {
      if (MyFunc::SweepDegrees(arc.Start, arc.End) > 180.0) circles.push_back(static_cast<int>(i));
      continue;
    }
    kept.push_back({a, b, i < arcTypes.size() ? arcTypes[i] : 0, static_cast<int>(i)});
  }
  return ChainWalker(std::move(nodes), std::move(kept), arcs).Walk();
}

} // namespace Walls
