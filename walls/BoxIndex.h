// An index over axis-aligned boxes, each with an id: which boxes meet a
// query box (closed intervals, as touching boxes meet). It answers exactly
// that set, in no promised order; what a box stands for (a band's quad, and
// later perhaps an arc's sector) and every exact test on it stay with the
// caller.
//
// The boxes go into a uniform grid of cells sized from the boxes themselves
// (most bands are alike), each box listed in every cell it covers. The cell
// size grows until the lists hold a few entries per box, so memory stays
// linear in the boxes whatever their sizes; a very uneven set only makes
// queries slower. A box must have finite corners with Min no greater than
// Max; a query box may be anything finite.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "walls/Parallel.h"

namespace Walls {

struct Box {
  double MinX = 0.0;
  double MinY = 0.0;
  double MaxX = 0.0;
  double MaxY = 0.0;
};

// True when a and b meet: no gap between them along either axis.
inline bool BoxesMeet(const Box& a, const Box& b) {
  return !(a.MaxX < b.MinX || a.MinX > b.MaxX || a.MaxY < b.MinY || a.MinY > b.MaxY);
}

class BoxIndex {
 public:
  struct Entry {
    Box Bounds;
    std::uint32_t Id = 0;
  };

  BoxIndex() = default;
  // The entries are kept as given (a caller may fill them on several
  // threads, into memory first touched there).
  explicit BoxIndex(UnwrittenVector<Entry> entries);
  explicit BoxIndex(const std::vector<Entry>& entries)
      : BoxIndex(UnwrittenVector<Entry>(entries.begin(), entries.end())) {}

  bool Empty() const { return entries_.empty(); }

  // Appends to found the ids of every entry whose box meets query, each once.
  void Query(const Box& query, std::vector<std::uint32_t>& found) const;

  // The entries are kept in slots 0 .. Size() - 1 in the order given: a
  // caller whose entries follow its drawing order, and whose own data
  // follows the slots, reads neighbours from neighbouring memory.
  std::size_t Size() const { return entries_.size(); }
  std::uint32_t Id(std::uint32_t slot) const { return entries_[slot].Id; }
  const Box& Bounds(std::uint32_t slot) const { return entries_[slot].Bounds; }
  // As Query, with the slots of the entries instead of their ids.
  void QuerySlots(const Box& query, std::vector<std::uint32_t>& found) const;

 private:
  template <typename Visit>
  void ForEachMeeting(const Box& query, Visit visit) const;

  int Column(double x) const;
  int Row(double y) const;

  UnwrittenVector<Entry> entries_;
  double originX_ = 0.0;
  double originY_ = 0.0;
  // Cells per unit of length; zero where the grid has one column or row.
  double scaleX_ = 0.0;
  double scaleY_ = 0.0;
  int columns_ = 1;
  int rows_ = 1;
  // Cell c lists entries cellItems_[cellStart_[c] .. cellStart_[c + 1]),
  // the entries kept in the order of their first cells. Each listing is an
  // entry's slot, with a flag for the entry's first column (the column of
  // its Min corner) and one for its first row.
  static constexpr std::uint32_t FirstColumn = std::uint32_t{1} << 30;
  static constexpr std::uint32_t FirstRow = std::uint32_t{1} << 31;
  static constexpr std::uint32_t SlotMask = FirstColumn - 1;
  std::vector<std::uint32_t> cellStart_;
  UnwrittenVector<std::uint32_t> cellItems_;
};

} // namespace Walls
