// Work shared out over a few threads: items cut into consecutive ranges of
// about equal work, which the threads take in turn. Whoever calls waits for
// all of them; what each range makes is its own, so the caller puts the
// results together in order and gets what one thread would have made.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace Walls {

// An allocator that leaves elements as allocated until they are written,
// for types made only of numbers: a large array filled by several threads
// has its pages first touched there, in parallel, rather than cleared by
// one thread beforehand.
template <typename T>
struct Unwritten : std::allocator<T> {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
  template <typename U>
  struct rebind {
    using other = Unwritten<U>;
  };
  Unwritten() = default;
  template <typename U>
  explicit Unwritten(const Unwritten<U>& /*other*/) noexcept {}
  template <typename U>
  void construct(U* /*at*/) noexcept {}
  template <typename U, typename... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};
template <typename T>
using UnwrittenVector = std::vector<T, Unwritten<T>>;

// Two threads at least, so that every machine shares the work the same way.
// Asked once: the system reads it from a file each time.
inline std::size_t ThreadCount() {
  static const std::size_t count =
      std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 8);
  return count;
}

// Threads kept waiting for work from one run to the next, so that a run of
// many short parallel steps does not start and end threads for each. Whoever
// gives work runs it too; where the workers are busy (work given from
// within work, or from two threads at once), the caller starts threads of
// its own instead.
namespace Workers {
// Runs job() on up to helpers waiting threads besides the caller's own
// call, and returns once every call has returned; false (nothing run) where
// the workers are busy.
bool Run(void (*job)(void*), void* context, std::size_t helpers);
} // namespace Workers

// Where range k of count consecutive ranges of about as many items each
// begins; range count - 1 ends at items.
inline std::size_t EvenStart(std::size_t items, std::size_t count, std::size_t k) {
  return k == count ? items : items / count * k;
}

// Items cut into count consecutive ranges of about equal work: range k
// runs from ends[k] to ends[k + 1].
template <typename Work>
std::vector<std::size_t> Ranges(std::size_t items, std::size_t count, Work work) {
  std::size_t total = 0;
  for (std::size_t i = 0; i < items; ++i) total += work(i);
  std::vector<std::size_t> ends(count + 1, items);
  ends[0] = 0;
  std::size_t done = 0;
  std::size_t k = 1;
  // Range k ends where the work so far first reaches k of count shares.
  for (std::size_t i = 0; i < items && k < count; ++i) {
    done += work(i);
    while (k < count && done * count >= total * k) ends[k++] = i + 1;
  }
  return ends;
}

// run(k) for every k below count, on up to ThreadCount() threads (this one
// among them) that take them in turn; a failure in any is thrown here once
// all have ended.
template <typename Run>
void OnThreads(std::size_t count, Run run) {
  std::vector<std::exception_ptr> failures(count);
  std::atomic<std::size_t> next{0};
  const auto take = [&] {
    for (std::size_t k = next++; k < count; k = next++) {
      try {
        run(k);
      } catch (...) {
        failures[k] = std::current_exception();
      }
    }
  };
  const std::size_t threadCount = std::min(ThreadCount(), count);
  const auto call = [](void* f) { (*static_cast<decltype(take)*>(f))(); };
  if (threadCount > 1 &&
      Workers::Run(call, const_cast<void*>(static_cast<const void*>(&take)), threadCount - 1)) {
    for (const std::exception_ptr& failure : failures) {
      if (failure) std::rethrow_exception(failure);
    }
    return;
  }
  std::vector<std::thread> threads;
  threads.reserve(threadCount);
  for (std::size_t t = 1; t < threadCount; ++t) {
    try {
      threads.emplace_back(take);
    } catch (const std::system_error&) {
      break; // no more threads to be had: the rest wait for those there are
    }
  }
  take();
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

} // namespace Walls
