// The band index answers exactly the boxes that meet a query, each once,
// whatever the spread of the boxes' sizes and places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/support/SplitMix.h"
#include "walls/BoxIndex.h"

namespace {

using Walls::Box;

struct IndexCase {
  const char* Name;
  double Spread;  // where boxes lie: within [-Spread, Spread]
  double MaxSize; // and how large they are, at most
  bool FewGiants; // a tenth of them span the whole spread
  std::uint32_t Count = 2000;
};

double Between(TestSupport::SplitMix& rng, double low, double high) {
  const double t = static_cast<double>(rng.Next() % 1000001) / 1000000.0;
  return low * (1.0 - t) + high * t; // finite even where high - low is not
}

Box RandomBox(TestSupport::SplitMix& rng, double spread, double size) {
  const double x = Between(rng, -spread, spread);
  const double y = Between(rng, -spread, spread);
  return {x, y, x + Between(rng, 0.0, size), y + Between(rng, 0.0, size)};
}

TEST(BoxIndex, FindsExactlyTheBoxesThatMeetAQuery) {
  const IndexCase cases[] = {
      {"alike, as most bands are", 10000.0, 300.0, false},
      {"points and touching boxes on a coarse lattice", 10.0, 0.0, false},
      {"sizes spread over many orders", 1e6, 1e5, true},
      {"extent beyond the doubles", 1.5e308, 1e300, false},
      {"enough to be listed on several threads", 100000.0, 1500.0, true, 40000},
  };
  for (const IndexCase& c : cases) {
    TestSupport::SplitMix rng(7);
    std::vector<Walls::BoxIndex::Entry> entries;
    for (std::uint32_t i = 0; i < c.Count; ++i) {
      const bool giant = c.FewGiants && i % 10 == 0;
      Box b = RandomBox(rng, c.Spread, giant ? 2 * c.Spread : c.MaxSize);
      if (c.MaxSize == 0.0) {
        // Whole numbers: points, and unit boxes that touch them.
        b.MinX = std::round(b.MinX);
        b.MinY = std::round(b.MinY);
        b.MaxX = b.MinX + static_cast<double>(i % 2);
        b.MaxY = b.MinY;
      }
      entries.push_back({b, 3 * i + 1});
    }
    const Walls::BoxIndex index(entries);
    std::vector<std::uint32_t> found;
    for (int q = 0; q < 500; ++q) {
      Box query = RandomBox(rng, c.Spread, 3 * c.MaxSize + 1.0);
      // Min beyond Max: still meets the boxes spanning the gap.
      if (q % 7 == 0) std::swap(query.MinX, query.MaxX);
      std::vector<std::uint32_t> expected;
      for (const auto& e : entries) {
        if (Walls::BoxesMeet(e.Bounds, query)) expected.push_back(e.Id);
      }
      found.clear();
      index.Query(query, found);
      std::sort(found.begin(), found.end());
      ASSERT_EQ(found, expected) << c.Name << ", query " << q;
    }
  }
}

} // namespace
