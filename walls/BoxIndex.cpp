#include "walls/BoxIndex.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Walls {

namespace {

// Grid cells per box at most, and list entries per box at most, before the
// cells grow: both keep memory linear in the boxes.
constexpr double CellsPerBox = 2.0;
constexpr double EntriesPerBox = 4.0;
constexpr double SpareCells = 16.0;
// Below this many entries one thread lists them in their cells.
constexpr std::size_t EntriesWorthThreads = 16384;

// The middle of the boxes' larger sides: a cell about one box across. A
// few thousand boxes spread evenly over the list tell it as well as all.
double TypicalSize(const UnwrittenVector<BoxIndex::Entry>& entries) {
  constexpr std::size_t Samples = 4096;
  const std::size_t step = std::max<std::size_t>(1, entries.size() / Samples);
  std::vector<double> sizes;
  sizes.reserve(entries.size() / step + 1);
  for (std::size_t i = 0; i < entries.size(); i += step) {
    const Box& b = entries[i].Bounds;
    sizes.push_back(std::max(b.MaxX - b.MinX, b.MaxY - b.MinY));
  }
  const auto middle = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2);
  std::nth_element(sizes.begin(), middle, sizes.end());
  return *middle;
}

} // namespace

BoxIndex::BoxIndex(UnwrittenVector<Entry> entries) : entries_(std::move(entries)) {
  cellStart_.assign(2, 0);
  if (entries_.empty()) return;
  Box all = entries_.front().Bounds;
  for (const Entry& e : entries_) {
    all.MinX = std::min(all.MinX, e.Bounds.MinX);
    all.MinY = std::min(all.MinY, e.Bounds.MinY);
    all.MaxX = std::max(all.MaxX, e.Bounds.MaxX);
    all.MaxY = std::max(all.MaxY, e.Bounds.MaxY);
  }
  originX_ = all.MinX;
  originY_ = all.MinY;
  const double width = all.MaxX - all.MinX;
  const double height = all.MaxY - all.MinY;
  const auto n = static_cast<double>(entries_.size());
  // An extent beyond the doubles (boxes near both ends of the range) gets
  // one cell: a list to walk, still exact.
  if (std::isfinite(width) && std::isfinite(height) && std::max(width, height) > 0.0) {
    double cell = TypicalSize(entries_);
    if (!(cell > 0.0)) cell = std::max(width, height) / std::sqrt(n);
    for (;;) {
      const double columns = std::floor(width / cell) + 1.0;
      const double rows = std::floor(height / cell) + 1.0;
      if (columns * rows > CellsPerBox * n + SpareCells) {
        cell *= std::max(1.25, std::sqrt(columns * rows / (CellsPerBox * n + SpareCells)));
        continue;
      }
      columns_ = static_cast<int>(columns);
      rows_ = static_cast<int>(rows);
      scaleX_ = 1.0 / cell;
      scaleY_ = 1.0 / cell;
      double listed = 0.0;
      for (const Entry& e : entries_) {
        listed += static_cast<double>(Column(e.Bounds.MaxX) - Column(e.Bounds.MinX) + 1) *
                  static_cast<double>(Row(e.Bounds.MaxY) - Row(e.Bounds.MinY) + 1);
      }
      if (listed <= EntriesPerBox * n + SpareCells || (columns_ == 1 && rows_ == 1)) break;
      cell *= 2.0;
    }
  }
  const auto cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
  const auto cellOf = [&](int column, int row) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column);
  };
  // The entries stay in the order given: sorting them by cell takes longer
  // than it saves the queries, even where a drawing's lines come in no
  // order at all.
  // Each listing marks whether it is in its entry's first column and first
  // row, for the test that reports an entry once.
  if (entries_.size() > SlotMask) throw std::bad_alloc();
  cellStart_.assign(cells + 1, 0);
  const auto forEachCell = [&](const Box& b, auto visit) {
    const int c0 = Column(b.MinX);
    const int c1 = Column(b.MaxX);
    const int r0 = Row(b.MinY);
    const int r1 = Row(b.MaxY);
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) {
        visit(cellOf(c, r), (c == c0 ? FirstColumn : 0) | (r == r0 ? FirstRow : 0));
      }
    }
  };
  // Listed in ranges of entries, on several threads where there are many:
  // each range counts its listings per cell, the counts become each range's
  // first place in every cell (earlier ranges first, as one thread would
  // list them), and each range fills its places.
  const std::size_t count = entries_.size();
  const std::size_t parts = count < EntriesWorthThreads ? 1 : ThreadCount();
  const auto begin = [&](std::size_t k) { return EvenStart(count, parts, k); };
  std::vector<std::vector<std::uint32_t>> places(parts);
  OnThreads(parts, [&](std::size_t k) {
    std::vector<std::uint32_t>& counted = places[k];
    counted.assign(cells, 0);
    for (std::size_t i = begin(k); i < begin(k + 1); ++i) {
      forEachCell(entries_[i].Bounds, [&](std::size_t c, std::uint32_t) { ++counted[c]; });
    }
  });
  std::uint32_t listed = 0;
  for (std::size_t c = 0; c < cells; ++c) {
    cellStart_[c] = listed;
    for (std::vector<std::uint32_t>& place : places) {
      const std::uint32_t here = place[c];
      place[c] = listed;
      listed += here;
    }
  }
  cellStart_[cells] = listed;
  cellItems_.resize(listed);
  OnThreads(parts, [&](std::size_t k) {
    std::vector<std::uint32_t>& place = places[k];
    for (std::size_t i = begin(k); i < begin(k + 1); ++i) {
      forEachCell(entries_[i].Bounds, [&](std::size_t c, std::uint32_t first) {
        cellItems_[place[c]++] = static_cast<std::uint32_t>(i) | first;
      });
    }
  });
}

// The cell along an axis: monotonic in the coordinate, so that a box and a
// query that meet share a cell; coordinates outside the grid clamp to it.
int BoxIndex::Column(double x) const {
  const double t = (x - originX_) * scaleX_;
  if (!(t > 0.0)) return 0;
  if (t >= static_cast<double>(columns_)) return columns_ - 1;
  return static_cast<int>(t);
}

int BoxIndex::Row(double y) const {
  const double t = (y - originY_) * scaleY_;
  if (!(t > 0.0)) return 0;
  if (t >= static_cast<double>(rows_)) return rows_ - 1;
  return static_cast<int>(t);
}

template <typename Visit>
void BoxIndex::ForEachMeeting(const Box& query, Visit visit) const {
  if (entries_.empty()) return;
  // A query whose Min exceeds its Max still meets the boxes that span
  // from its Max to its Min.
  const int c0 = Column(std::min(query.MinX, query.MaxX));
  const int c1 = Column(std::max(query.MinX, query.MaxX));
  const int r0 = Row(std::min(query.MinY, query.MaxY));
  const int r1 = Row(std::max(query.MinY, query.MaxY));
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      const std::size_t cell = static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) +
                               static_cast<std::size_t>(c);
      // An entry listed in several cells is reported from the first cell
      // it shares with the query only: its own first column, or the
      // query's first where it begins before, and the same for rows. That
      // is settled from the listing alone, before the entry is read.
      const std::uint32_t mustBe = (c == c0 ? 0 : FirstColumn) | (r == r0 ? 0 : FirstRow);
      for (std::uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
        const std::uint32_t item = cellItems_[k];
        if ((item & mustBe) != mustBe) continue;
        const std::uint32_t i = item & SlotMask;
        if (!BoxesMeet(entries_[i].Bounds, query)) continue;
        visit(i);
      }
    }
  }
}

void BoxIndex::Query(const Box& query, std::vector<std::uint32_t>& found) const {
  ForEachMeeting(query, [&](std::uint32_t slot) { found.push_back(entries_[slot].Id); });
}

void BoxIndex::QuerySlots(const Box& query, std::vector<std::uint32_t>& found) const {
  ForEachMeeting(query, [&](std::uint32_t slot) { found.push_back(slot); });
}

} // namespace Walls
