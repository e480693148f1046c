// Worker threads with a small stack, the one shared heap, and the test for a memory bound.
#include "platform/threads.h"

#include <new>
#include <utility>

#if defined(_WIN32)
#include <system_error>
#include <thread>
#else
#include <pthread.h>
#include <sys/resource.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zanthor {

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZANTHOR_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZANTHOR_SANITIZED 1
#endif
#endif

// No work of the program recurses deeply, so a thread needs little stack; the
// sanitizers' frames are several times larger.
#if defined(ZANTHOR_SANITIZED)
constexpr size_t kStackBytes = size_t{8} << 20;
#else
constexpr size_t kStackBytes = size_t{1} << 20;
#endif

}  // namespace

struct WorkerThread::State {
  std::function<void()> work;
  std::exception_ptr error;
#if defined(_WIN32)
  std::thread thread;
#else
  pthread_t thread{};
#endif
  bool joined = false;

  void Run() noexcept {
    try {
      work();
    } catch (...) {
      error = std::current_exception();
    }
  }
};

WorkerThread::WorkerThread() = default;
WorkerThread::WorkerThread(WorkerThread&&) noexcept = default;
WorkerThread::~WorkerThread() { Join(); }

bool WorkerThread::Start(std::function<void()> work) {
  Join();
  std::unique_ptr<State> state(new (std::nothrow) State);
  if (!state) return false;
  try {
    state->work = std::move(work);
  } catch (const std::bad_alloc&) {
    return false;
  }
#if defined(_WIN32)
  try {
    state->thread = std::thread([raw = state.get()] { raw->Run(); });
  } catch (const std::system_error&) {
    return false;
  }
#else
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_attr_setstacksize(&attributes, kStackBytes);
  int failed = pthread_create(
      &state->thread, &attributes,
      [](void* raw) -> void* {
        static_cast<State*>(raw)->Run();
        return nullptr;
      },
      state.get());
  pthread_attr_destroy(&attributes);
  if (failed != 0) return false;
#endif
  state_ = std::move(state);
  return true;
}

std::exception_ptr WorkerThread::Join() {
  if (!state_) return nullptr;
  if (!state_->joined) {
#if defined(_WIN32)
    state_->thread.join();
#else
    pthread_join(state_->thread, nullptr);
#endif
    state_->joined = true;
  }
  return state_->error;
}

void ShareOneHeap() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 1);
#endif
}

void KeepFreedMemory() {
#if defined(__GLIBC__)
  // Blocks up to 32 MiB (the most it takes) come from the heap, which keeps up to
  // 128 MiB free at its top.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

bool MemoryIsBounded() {
#if defined(_WIN32)
  return false;
#else
  for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    rlimit limit{};
    if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) return true;
  }
  return false;
#endif
}

bool FileSizeIsBounded() {
#if defined(_WIN32)
  return false;
#else
  rlimit limit{};
  return getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
#endif
}

}  // namespace zanthor
