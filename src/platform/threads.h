// Threads of the run: a worker that hands back what it threw, the heaps, a memory bound.
#pragma once

// Threads of the run: each starts with a small stack, is joined by its owner, and
// hands what it threw to the thread that joins it.

#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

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

// Runs `work` on the items 0 to count - 1, at most `atOnce` side by side, and hands
// each result to `handOver` on the calling thread, in the items' order. An item is
// worked on ahead of its turn on a thread of its own, as work(i, false); or on the
// calling thread in its turn, as work(i, true): every item when `atOnce` is 1 or less,
// and an item no thread could be had for. What work(i) throws is thrown in its turn,
// after the items before it have been handed over; when anything is thrown, the work
// under way ends first.
//
// Work ahead that cannot be kept as work in turn would have done it is done again in
// its turn: handOver(i, result) returns false for it, before it has passed anything
// on. Every item begun after it is then dropped (its work ended and its result
// destroyed), and it and every item after it are worked on in their turn. The result
// of work in turn is always handed over as it is.
template <typename Result, typename Work, typename HandOver>
void RunInOrder(size_t count, unsigned atOnce, Work&& work, HandOver&& handOver) {
  struct Ahead {
    Result result{};
    bool inTurn = false;  // no thread could be had
    WorkerThread thread;  // last, so that it is joined before the result goes
  };
  std::deque<std::unique_ptr<Ahead>> ahead;  // the items from `i` on that have begun
  bool oneByOne = atOnce <= 1;
  size_t begun = 0;
  for (size_t i = 0; i < count; ++i) {
    for (; !oneByOne && begun < count && begun < i + atOnce; ++begun) {
      Ahead& item = *ahead.emplace_back(std::make_unique<Ahead>());
      const size_t k = begun;
      if (!item.thread.Start([&item, &work, k] { item.result = work(k, false); })) {
        item.inTurn = true;
      }
    }
    std::unique_ptr<Ahead> item;
    if (!ahead.empty()) {
      item = std::move(ahead.front());
      ahead.pop_front();
    }
    if (item == nullptr || item->inTurn) {
      handOver(i, work(i, true));
      continue;
    }
    if (std::exception_ptr error = item->thread.Join()) std::rethrow_exception(error);
    if (handOver(i, std::move(item->result))) continue;
    item.reset();
    ahead.clear();
    oneByOne = true;
    handOver(i, work(i, true));
  }
}

// Lets every thread allocate from the one heap of the program, for a process whose
// memory is bounded. The C library otherwise gives each thread a heap of its own that
// holds tens of megabytes of address space, which could make a run on several threads
// run out of memory where a run on one thread would not, and differently from one run
// to the next. Where memory is not bounded, the threads' own heaps spare them waiting
// for each other's allocations.
void ShareOneHeap();

// Keeps the memory the program frees for what it asks for next, rather than giving
// it back to the system, which would clear new pages for each: the large blocks of
// one level's tree then serve the next level's. Not for a process whose memory is
// bounded, where keeping it could end a run that would go on.
void KeepFreedMemory();

// Whether the process is held to a bound on its address space or data (`ulimit -v`,
// `ulimit -d`). Its run is then on one thread: what the threads use beside it could
// make a run end for want of memory where a run on one thread goes on, and where it
// ends would depend on how the threads happened to run.
bool MemoryIsBounded();

// Whether the process is held to a bound on the size of the files it writes (`ulimit
// -f`). Its output is then written in turn: a write past the bound ends the process,
// and where that happens must not depend on how the threads happened to run.
bool FileSizeIsBounded();

}  // namespace zanthor
