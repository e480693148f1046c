// Threads of the run: a worker that hands back what it threw, one heap, a memory bound.
#pragma once

// Threads of the run: each starts with a small stack, is joined by its owner, and
// hands what it threw to the thread that joins it.

#include <exception>
#include <functional>
#include <memory>

namespace zanthor {

// One thread running one piece of work. Joined at the latest by the destructor, so an
// exception that leaves the owner's scope never finds the thread still running.
class WorkerThread {
 public:
  WorkerThread();
  WorkerThread(WorkerThread&&) noexcept;
  WorkerThread& operator=(WorkerThread&&) = delete;
  ~WorkerThread();

  // Starts `work` on a thread of its own; false when no thread can be had (or no
  // memory for it), and `work` is then not run.
  bool Start(std::function<void()> work);
  bool started() const { return state_ != nullptr; }
  // Waits for the end of the work; what it threw, or null. Null when never started.
  std::exception_ptr Join();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Lets every thread allocate from the one heap of the program. The C library may
// otherwise give each thread a heap of its own that holds tens of megabytes of
// address space, which could make a run on several threads run out of memory where
// a run on one thread would not, and differently from one run to the next.
void ShareOneHeap();

// Whether the process is held to a bound on its address space or data (`ulimit -v`,
// `ulimit -d`). Its run is then on one thread: what the threads use beside it could
// make a run end for want of memory where a run on one thread goes on, and where it
// ends would depend on how the threads happened to run.
bool MemoryIsBounded();

}  // namespace zanthor
