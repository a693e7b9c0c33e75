#include "walls/Parallel.h"

#include <condition_variable>
#include <mutex>
#include <vector>

namespace Walls::Workers {

namespace {

class Pool {
 public:
  Pool() = default;
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;
  // At the program's end every thread is told to stop and waited for: none
  // outlives the objects it waits on.
  ~Pool() {
    {
      const std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  bool Run(void (*job)(void*), void* context, std::size_t helpers) {
    std::unique_lock lock(mutex_);
    if (busy_) return false;
    // Threads are started as first needed and kept until the end.
    while (threads_.size() < helpers) {
      try {
        threads_.emplace_back(&Pool::Wait, this);
      } catch (const std::system_error&) {
        break; // no more threads to be had: those there are do the work
      }
    }
    busy_ = true;
    job_ = job;
    context_ = context;
    wanted_ = std::min(helpers, threads_.size());
    lock.unlock();
    wake_.notify_all();
    job(context);
    lock.lock();
    // Workers that have not woken yet need not: the caller's own call has
    // taken every item. Those at work are waited for.
    wanted_ = 0;
    done_.wait(lock, [&] { return running_ == 0; });
    busy_ = false;
    return true;
  }

 private:
  void Wait() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return wanted_ > 0 || quit_; });
      if (quit_) return;
      --wanted_;
      ++running_;
      void (*job)(void*) = job_;
      void* context = context_;
      lock.unlock();
      job(context);
      lock.lock();
      if (--running_ == 0) done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  bool busy_ = false;
  bool quit_ = false;
  std::vector<std::thread> threads_;
  std::size_t wanted_ = 0;
  std::size_t running_ = 0;
  void (*job_)(void*) = nullptr;
  void* context_ = nullptr;
};

} // namespace

bool Run(void (*job)(void*), void* context, std::size_t helpers) {
  static Pool pool;
  return pool.Run(job, context, helpers);
}

} // namespace Walls::Workers
