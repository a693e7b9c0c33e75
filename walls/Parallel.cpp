#include "walls/Parallel.h"

#include <condition_variable>
#include <mutex>

namespace Walls::Workers {

namespace {

class Pool {
 public:
  bool Run(void (*job)(void*), void* context, std::size_t helpers) {
    std::unique_lock lock(mutex_);
    if (busy_) return false;
    // Threads are started as first needed and never end: the process's
    // end takes them.
    while (started_ < helpers) {
      try {
        std::thread(&Pool::Wait, this).detach();
      } catch (const std::system_error&) {
        break; // no more threads to be had: those there are do the work
      }
      ++started_;
    }
    busy_ = true;
    job_ = job;
    context_ = context;
    wanted_ = std::min(helpers, started_);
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
      wake_.wait(lock, [&] { return wanted_ > 0; });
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
  std::size_t started_ = 0;
  std::size_t wanted_ = 0;
  std::size_t running_ = 0;
  void (*job_)(void*) = nullptr;
  void* context_ = nullptr;
};

} // namespace

bool Run(void (*job)(void*), void* context, std::size_t helpers) {
  // Made once and never destroyed: its threads wait on it to the end.
  static Pool* const pool = new Pool;
  return pool->Run(job, context, helpers);
}

} // namespace Walls::Workers
