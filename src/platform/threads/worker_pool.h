#pragma once
// Threads started once that run one job at a time, each job on every thread
// of the pool, the caller's included, and sleep in the kernel between jobs
// (std::atomic::wait: a futex, after a spin of a few dozen instructions).
// The only synchronisation is at a job's start and end.
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

namespace platform {

class WorkerPool {
 public:
  // Starts threads - 1 threads; the caller of Run is thread 0.
  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int Threads() const { return static_cast<int>(threads_.size()) + 1; }

  // Calls job(thread) for every thread from 0 (the caller) to Threads() - 1
  // at once and returns when all calls have; then rethrows the first error
  // any of them raised.
  template <class Job>
  void Run(Job& job) {
    RunJob([](void* context, int thread) { (*static_cast<Job*>(context))(thread); }, &job);
  }

 private:
  using JobFunction = void (*)(void* context, int thread);
  void RunJob(JobFunction function, void* context);
  void Serve(int thread);
  void Call(int thread);

  std::vector<std::thread> threads_;
  std::vector<std::exception_ptr> errors_;  // per thread, of the current job
  JobFunction function_ = nullptr;
  void* context_ = nullptr;
  bool stopping_ = false;
  std::atomic<std::uint32_t> job_number_{0};  // raised to start a job
  std::atomic<int> running_{0};               // pool threads still in the current job
};

// Picture rows go to threads in bands of this many: band b to thread b mod n.
// The device draws them so and the window presents them so, on the same
// pool, so that each thread finds the rows it presents in its own cache.
inline constexpr int kBandRows = 16;

// The pool of `threads` threads that whoever asks for that many shares,
// started at the first call, stopped when the last holder lets go. Only one
// thread may run jobs on it at a time (the program's one thread does).
std::shared_ptr<WorkerPool> SharedWorkerPool(int threads);

}  // namespace platform
