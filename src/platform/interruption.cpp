// The signal handlers (the console handler on Windows), the standard streams opened on
// the null device, and the record of temporary files that an interruption removes.
#include "platform/interruption.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#ifdef _WIN32
#include <windows.h>
#else
#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>
#endif

namespace zanthor {

namespace {

// Every output file a run has at once under a temporary name: the log, the three
// databases, and a level file for each level converted ahead and not yet handed over
// (at most 40 while the export is first read, 6 at a time after), with room to spare.
constexpr int kSlots = 64;
constexpr size_t kNameBytes = 256;  // a longer name is cut in the interruption's line

struct Slot {
  const SystemPathChar* temporary = nullptr;
  const char* name = nullptr;
  uint64_t order = 0;  // when it was created (or took its turn), among the record's steps;
                       // 0 for a file written ahead of its turn
};

// What an interruption needs, in the one place a signal handler can reach. It is
// process state, as the interruption is: the files of every thread are in it. The
// slots and names change only under `lock`, which a thread holds with the
// interruption's signals blocked, so a handler that takes the lock never waits for
// the thread it runs on; once a handler has it, it never gives it back.
struct InterruptionRecord {
  std::atomic_flag lock;
  std::atomic<int> stopping{0};  // an interruption is ending the process
  Slot slots[kSlots];
  uint64_t steps = 0;              // files recorded and finished so far
  char finished[kNameBytes] = {};  // the file finished last, if any
  uint64_t finishedOrder = 0;      // when it was finished; 0: none yet
};

constinit InterruptionRecord record;

// The line of an interruption, from the record: the file being written that was
// created (or took its turn) last, or, when a file was finished after it, that file.
// A file written ahead of its turn is never named.
size_t StopLine(char (&line)[3 * kNameBytes]) {
  size_t length = 0;
  auto add = [&](const char* text) {
    while (*text != '\0' && length + 3 < sizeof line) line[length++] = *text++;
  };
  const Slot* open = nullptr;
  for (const Slot& slot : record.slots) {
    if (slot.temporary != nullptr && slot.order != 0 &&
        (open == nullptr || slot.order > open->order)) {
      open = &slot;
    }
  }
  const bool anyFinished = record.finishedOrder != 0;
  add("zanthor: interrupted");
  if (open != nullptr && open->order > record.finishedOrder) {
    add(" while writing ");
    add(open->name);
    add(anyFinished ? "; the files written before it are new, the others are as they were"
                    : "; every file is as it was");
  } else if (anyFinished) {
    add(" after writing ");
    add(record.finished);
    add("; it and the files written before it are new, the others are as they were");
  } else {
    add("; every file is as it was");
  }
#ifdef _WIN32
  line[length++] = '\r';
#endif
  line[length++] = '\n';
  return length;
}

// Waits a little, in a handler as well.
void Pause() {
#ifdef _WIN32
  Sleep(1);
#else
  timespec pause{0, 1000000};
  nanosleep(&pause, nullptr);
#endif
}

// Ends the process for an interruption: every temporary file of the record is
// removed, the line written, and the process ends with `status`. Does only what a
// signal handler may do.
[[noreturn]] void EndInterrupted(int status) {
  int none = 0;
  if (!record.stopping.compare_exchange_strong(none, 1)) {
    // Another thread took an interruption and is ending the process.
    for (;;) Pause();
  }
  while (record.lock.test_and_set(std::memory_order_acquire)) Pause();
  for (const Slot& slot : record.slots) {
    if (slot.temporary == nullptr) continue;
#ifdef _WIN32
    DeleteFileW(slot.temporary);  // an open file goes when the process's handle does
#else
    unlink(slot.temporary);
#endif
  }
  char line[3 * kNameBytes];
  size_t length = StopLine(line);
#ifdef _WIN32
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), line, static_cast<DWORD>(length), &written, nullptr);
#else
  if (write(STDERR_FILENO, line, length) < 0) {
    // Standard error is gone too: the status still tells.
  }
#endif
  _exit(status);
}

#ifdef _WIN32

BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
      EndInterrupted(130);
    default:
      return FALSE;
  }
}

#else

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t InterruptionSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal : kSignals) sigaddset(&signals, signal);
  return signals;
}

extern "C" void OnInterruption(int signal) { EndInterrupted(128 + signal); }

#endif

}  // namespace

void OpenClosedStandardStreams() {
#ifdef _WIN32
  // Nothing to do: the C library keeps descriptors 0 to 2 for the standard streams
  // even when their handles are closed, so no file opened later can take them.
#else
  // Descriptors are handed out lowest first, so each one closed is opened in its turn.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int null = open("/dev/null", O_RDWR);
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      close(null);
    }
  }
#endif
}

void HandleInterruptions() {
#ifdef _WIN32
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
#else
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);

  struct sigaction action {};
  action.sa_handler = OnInterruption;
  action.sa_mask = InterruptionSignals();
  for (int signal : kSignals) {
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
#endif
}

FileStep::FileStep() {
#ifndef _WIN32
  sigset_t signals = InterruptionSignals();
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &signals, &before);
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    if (sigismember(&before, kSignals[i]) == 0) blocked_ |= 1u << i;
  }
#endif
  // A step holds the lock for one call of the system, so a few yields mostly find it
  // free; past them the thread sleeps briefly rather than spin against a thread that
  // waits for its disk.
  constexpr unsigned kYields = 8;
  for (unsigned tries = 0; record.lock.test_and_set(std::memory_order_acquire); ++tries) {
#ifdef _WIN32
    Sleep(tries < kYields ? 0 : 1);
#else
    if (tries < kYields) {
      sched_yield();
    } else {
      timespec pause{0, 50000};
      nanosleep(&pause, nullptr);
    }
#endif
  }
}

FileStep::~FileStep() {
  record.lock.clear(std::memory_order_release);
#ifndef _WIN32
  sigset_t signals;
  sigemptyset(&signals);
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    if ((blocked_ & (1u << i)) != 0) sigaddset(&signals, kSignals[i]);
  }
  pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
#endif
}

int FileStep::Record(const SystemPathChar* temporary, const char* name, bool ahead) {
  for (int i = 0; i < kSlots; ++i) {
    Slot& slot = record.slots[i];
    if (slot.temporary != nullptr) continue;
    slot = Slot{temporary, name, ahead ? 0 : ++record.steps};
    return i;
  }
  return -1;
}

void FileStep::TakeTurn(int slot) {
  if (slot >= 0 && record.slots[slot].order == 0) record.slots[slot].order = ++record.steps;
}

void FileStep::Forget(int slot, bool finished) {
  if (slot < 0) return;
  if (finished) {
    const char* name = record.slots[slot].name;
    size_t length = 0;
    while (name[length] != '\0' && length + 1 < kNameBytes) {
      record.finished[length] = name[length];
      ++length;
    }
    record.finished[length] = '\0';
    record.finishedOrder = ++record.steps;
  }
  record.slots[slot] = Slot{};
}

}  // namespace zanthor
