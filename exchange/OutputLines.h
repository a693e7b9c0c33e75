// The command lines a run writes, kept until the file is written: at most
// 255 bytes each, packed one after another in blocks of 1000 lines, so that
// a run of a few hundred thousand short line records touches little more
// memory than their bytes. Blocks are never moved once made, and a line
// stays where it was put. Like the element lists, the list keeps its count
// when its storage is released; lines appended after that come after as
// many empty ones as the count covers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace ZizAvodi {

class OutputLines {
 public:
  static constexpr std::int32_t BlockSize = 1000;
  static constexpr std::size_t MaxLineBytes = 255;

  struct Line {
    std::string_view Text;
    std::string_view View() const { return Text; }
  };

  std::int32_t Count() const { return count_; }
  // Lines the blocks made so far hold: a multiple of 1000.
  std::int32_t Capacity() const { return static_cast<std::int32_t>(blocks_.size()) * BlockSize; }

  // Appends the line's first 255 bytes (the cut ignores character
  // boundaries, as the host's own line limit does). Throws std::bad_alloc
  // when memory runs out; the lines before stay valid.
  void Append(std::string_view line) {
    while (count_ >= Capacity()) AddBlock();
    while (stored_ < count_) Store({});
    Store(line.substr(0, MaxLineBytes));
    ++count_;
  }

  Line operator[](std::int32_t i) const {
    if (i < 0 || i >= stored_) return {};
    const Block& b = blocks_[static_cast<std::size_t>(i / BlockSize)];
    const auto j = static_cast<std::size_t>(i % BlockSize);
    const std::uint32_t start = j == 0 ? 0 : b.Ends[j - 1];
    return {{b.Bytes.data() + start, b.Ends[j] - start}};
  }

  // Every line from first on in order, as operator[] gives it, without
  // working out each line's block.
  template <typename Visit>
  void ForEach(Visit visit, std::int32_t first = 0) const {
    first = std::max<std::int32_t>(first, 0);
    for (auto b = static_cast<std::size_t>(first / BlockSize); b < blocks_.size(); ++b) {
      const Block& block = blocks_[b];
      std::size_t j = b * BlockSize < static_cast<std::size_t>(first)
                          ? static_cast<std::size_t>(first) - b * BlockSize
                          : 0;
      std::uint32_t start = j == 0 ? 0 : block.Ends[j - 1];
      for (; j < block.Ends.size(); ++j) {
        visit(std::string_view(block.Bytes.data() + start, block.Ends[j] - start));
        start = block.Ends[j];
      }
    }
    for (std::int32_t i = std::max(first, stored_); i < count_; ++i) visit(std::string_view());
  }

  // Storage released; the count is left alone.
  void ReleaseStorage() {
    blocks_.clear();
    blocks_.shrink_to_fit();
    stored_ = 0;
  }
  void Clear() {
    ReleaseStorage();
    count_ = 0;
  }

 private:
  struct Block {
    std::vector<char> Bytes;
    std::vector<std::uint32_t> Ends; // one past each line's last byte
  };

  void AddBlock() {
    blocks_.reserve(blocks_.size() + 1); // may throw before anything changes
    Block b;
    // Room for a block of line records; a longer block grows its bytes.
    b.Bytes.reserve(static_cast<std::size_t>(BlockSize) * 40);
    b.Ends.reserve(BlockSize);
    blocks_.push_back(std::move(b));
  }

  void Store(std::string_view line) {
    Block& b = blocks_[static_cast<std::size_t>(stored_ / BlockSize)];
    b.Bytes.insert(b.Bytes.end(), line.begin(), line.end());
    b.Ends.push_back(static_cast<std::uint32_t>(b.Bytes.size()));
    ++stored_;
  }

  std::vector<Block> blocks_;
  std::int32_t count_ = 0;
  std::int32_t stored_ = 0; // lines 0..stored_-1 are held
};

} // namespace ZizAvodi
