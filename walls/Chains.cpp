// Nodes are found through a hash of grid cells, so that joining end points
// stays linear in the number of lines however large the selection; the hash
// tables are flat arrays probed in turn. Every other step walks arrays
// indexed by node or by arm. An arm is one end of a
// kept line: arm 2k is the start of kept line k, arm 2k + 1 its end.
#include "walls/Chains.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace Walls {

namespace {

using MyFunc::Point;

// A cell no smaller than the join distance: every node within it of an end
// point lies in the point's own cell or one of the eight around it.
constexpr double CellSize = 1024 * MyFunc::JoinTolerance;
// Cell numbers stay far inside the 64-bit range; points beyond share the
// outermost cells, which costs only comparisons.
constexpr double CellLimit = 1e15;

std::int64_t CellOf(double v) {
  double q = std::floor(v / CellSize);
  if (!(q > -CellLimit)) q = -CellLimit;
  if (q > CellLimit) q = CellLimit;
  return static_cast<std::int64_t>(q);
}

// A hash table of 64-bit keys to non-negative ints: linear probing in a
// power-of-two array at most half full.
class FlatTable {
 public:
  explicit FlatTable(std::size_t entries) {
    std::size_t size = 16;
    while (size < 2 * entries) size *= 2;
    slots_.assign(size, {0, -1});
    mask_ = size - 1;
  }

  // The value stored under key, or -1.
  int Find(std::uint64_t key) const {
    for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.Value < 0 || s.Key == key) return s.Value;
    }
  }

  // The value under key, stored as value first when there was none.
  int& FindOrAdd(std::uint64_t key, int value) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.Value < 0) {
        s = {key, value};
        ++count_;
        return s.Value;
      }
      if (s.Key == key) return s.Value;
    }
  }

 private:
  struct Slot {
    std::uint64_t Key;
    int Value;
  };

  std::size_t Home(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask_;
  }

  void Grow() {
    std::vector<Slot> old(slots_.size() * 2, Slot{0, -1});
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    count_ = 0;
    for (const Slot& s : old) {
      if (s.Value >= 0) FindOrAdd(s.Key, s.Value);
    }
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
};

class NodeGrid {
 public:
  explicit NodeGrid(std::size_t endPoints) : heads_(endPoints) {
    Nodes.reserve(endPoints);
    nextInCell_.reserve(endPoints);
  }

  // The earliest node within the join distance of p, else a new one at p.
  int NodeAt(const Point& p) {
    const std::int64_t cx = CellOf(p.X);
    const std::int64_t cy = CellOf(p.Y);
    // Only cells within Reach of p can hold a node within the join
    // distance (a node's offset along each axis is at most the distance,
    // and rounding to the doubles keeps that order): most points look in
    // their own cell only.
    const std::int64_t x0 = CellOf(p.X - Reach);
    const std::int64_t x1 = CellOf(p.X + Reach);
    const std::int64_t y0 = CellOf(p.Y - Reach);
    const std::int64_t y1 = CellOf(p.Y + Reach);
    int found = -1;
    for (std::int64_t i = x0; i <= x1; ++i) {
      for (std::int64_t j = y0; j <= y1; ++j) {
        for (int n = heads_.Find(Key(i, j)); n >= 0; n = nextInCell_[static_cast<std::size_t>(n)]) {
          const Point& q = Nodes[static_cast<std::size_t>(n)];
          if ((found < 0 || n < found) &&
              MyFunc::PointDistance(p.X, p.Y, q.X, q.Y) <= MyFunc::JoinTolerance) {
            found = n;
          }
        }
      }
    }
    if (found >= 0) return found;
    const int made = static_cast<int>(Nodes.size());
    Nodes.push_back(p);
    int& head = heads_.FindOrAdd(Key(cx, cy), made);
    nextInCell_.push_back(head == made ? -1 : head);
    head = made;
    return made;
  }

  std::vector<Point> Nodes;

 private:
  static constexpr double Reach = 2 * MyFunc::JoinTolerance;

  // Cells whose keys collide merely share a list.
  static std::uint64_t Key(std::int64_t cx, std::int64_t cy) {
    return static_cast<std::uint64_t>(cx) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(cy);
  }
  FlatTable heads_;
  std::vector<int> nextInCell_;
};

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
  // earliest such pair first.
  void LinkArms() {
    next_.assign(arms_.size(), -1);
    for (std::size_t node = 0; node < nodes_.size(); ++node) {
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

  Chain ChainFrom(int seed, std::vector<bool>& used) const {
    const Kept& s = kept_[static_cast<std::size_t>(seed)];
    std::vector<int> forward;
    std::vector<int> forwardArms;
    std::vector<int> order;
    // Each step as the arm it is left by: even when run from its start.
    std::vector<int> steps;
    if (Follow(2 * seed + 1, seed, used, forward, forwardArms)) {
      // The walk's last node is the seed's start again.
      order.push_back(s.From);
    } else {
      std::vector<int> backArms;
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
};

} // namespace

std::vector<Chain> ChainSegments(const std::vector<MyFunc::Segment>& segments,
                                 const std::vector<int>& types) {
  std::vector<int> circles;
  return ChainElements(segments, types, {}, {}, circles);
}

std::vector<Chain> ChainElements(const std::vector<MyFunc::Segment>& segments,
                                 const std::vector<int>& types, const std::vector<ArcElement>& arcs,
                                 const std::vector<int>& arcTypes, std::vector<int>& circles) {
  NodeGrid grid((segments.size() + arcs.size()) * 2);
  std::vector<Kept> kept;
  kept.reserve(segments.size() + arcs.size());
  FlatTable drawn(segments.size());
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const MyFunc::Segment& s = segments[i];
    const int a = grid.NodeAt(s.A);
    const int b = grid.NodeAt(s.B);
    if (a == b) continue;
    // A line drawn twice, either way round, is one wall.
    const auto low = static_cast<std::uint64_t>(std::min(a, b));
    const auto high = static_cast<std::uint64_t>(std::max(a, b));
    if (drawn.FindOrAdd(low << 32 | high, static_cast<int>(i)) != static_cast<int>(i)) continue;
    kept.push_back({a, b, i < types.size() ? types[i] : 0});
  }
  for (std::size_t i = 0; i < arcs.size(); ++i) {
    const ArcElement& arc = arcs[i];
    const int a = grid.NodeAt(MyFunc::PointOnCircle(arc.Centre, arc.Radius, arc.Start));
    const int b = grid.NodeAt(MyFunc::PointOnCircle(arc.Centre, arc.Radius, arc.End));
    if (a == b) {
      if (MyFunc::SweepDegrees(arc.Start, arc.End) > 180.0) circles.push_back(static_cast<int>(i));
      continue;
    }
    kept.push_back({a, b, i < arcTypes.size() ? arcTypes[i] : 0, static_cast<int>(i)});
  }
  return ChainWalker(std::move(grid.Nodes), std::move(kept), arcs).Walk();
}

} // namespace Walls
