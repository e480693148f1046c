// The program's entry: the arguments, and the threads ZANTHOR_THREADS or the memory allow.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run.h"
#include "platform/console.h"
#include "platform/interruption.h"
#include "platform/threads.h"

namespace {

// ZANTHOR_THREADS=N runs the conversion on at most N threads (1: everything on this
// one). Unset, or anything but a positive number, leaves the choice to the program:
// one thread when the process's memory is bounded, else as many as pay.
unsigned ThreadsToRunOn() {
  unsigned threads = 0;
  if (const char* value = std::getenv("ZANTHOR_THREADS")) {
    for (std::string_view digits = value; char c : digits) {
      if (c < '0' || c > '9' || threads > 1000) {
        threads = 0;
        break;
      }
      threads = threads * 10 + static_cast<unsigned>(c - '0');
    }
  }
  if (threads == 0 && zanthor::MemoryIsBounded()) return 1;
  return threads;
}

}  // namespace

int main(int argc, char** argv) {
  // Before any file is opened, so that none takes the place of a closed standard stream.
  zanthor::OpenClosedStandardStreams();
  zanthor::HandleInterruptions();
  zanthor::ShareOneHeap();
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  zanthor::Console console;
  return zanthor::RunConverter(args, console, ThreadsToRunOn());
}
