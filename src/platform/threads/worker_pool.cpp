/*
 * Runs jobs through a handshake of two atomics. The function and context are written before
 * job_number_ is raised with release order and read after a thread's acquire load, so they need no
 * lock. In return running_ counts the pool threads down to 0, and only then does the caller read
 * errors_.
 */
#include "platform/threads/worker_pool.h"

#include <mutex>

namespace platform {

WorkerPool::WorkerPool(int threads) : errors_(static_cast<std::size_t>(threads)) {
  threads_.reserve(static_cast<std::size_t>(threads - 1));
  for (int thread = 1; thread < threads; ++thread) threads_.emplace_back([this, thread] { Serve(thread); });
}

WorkerPool::~WorkerPool() {
  stopping_ = true;  // seen by every thread with the job number raised below
  job_number_.fetch_add(1, std::memory_order_release);
  job_number_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::RunJob(JobFunction function, void* context) {
  function_ = function;
  context_ = context;
  // Set before the job number goes up, since a quick thread may count itself off at once; a pool
  // of 4 starts at 3.
  running_.store(static_cast<int>(threads_.size()), std::memory_order_relaxed);
  job_number_.fetch_add(1, std::memory_order_release);
  job_number_.notify_all();
  Call(0);
  for (int left = running_.load(std::memory_order_acquire); left != 0;
       left = running_.load(std::memory_order_acquire)) {
    running_.wait(left, std::memory_order_acquire);
  }
  std::exception_ptr first;
  // Clears every slot, or an old error would be thrown again after a later job.
  for (std::exception_ptr& error : errors_) {
    if (!first) first = error;
    error = nullptr;
  }
  if (first) std::rethrow_exception(first);
}

// Each thread sleeps on the job number until it changes: one job, or the end.
void WorkerPool::Serve(int thread) {
  // Matches the counter's first value, so a thread that starts late finds the first job's 1 and
  // doesn't sleep through it.
  std::uint32_t seen = 0;
  for (;;) {
    job_number_.wait(seen, std::memory_order_acquire);
    seen = job_number_.load(std::memory_order_acquire);
    if (stopping_) return;
    Call(thread);
    if (running_.fetch_sub(1, std::memory_order_acq_rel) == 1) running_.notify_one();
  }
}

void WorkerPool::Call(int thread) {
  try {
    function_(context_, thread);
  } catch (...) {
    errors_[static_cast<std::size_t>(thread)] = std::current_exception();
  }
}

std::shared_ptr<WorkerPool> SharedWorkerPool(int threads) {
  static std::mutex guard;
  static std::weak_ptr<WorkerPool> shared;
  const std::lock_guard<std::mutex> lock(guard);
  std::shared_ptr<WorkerPool> pool = shared.lock();
  if (!pool || pool->Threads() != threads) {
    pool = std::make_shared<WorkerPool>(threads);
    shared = pool;
  }
  return pool;
}

}  // namespace platform
