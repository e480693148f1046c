// The program's entry: the arguments, and the threads ZANTHOR_THREADS or the memory allow.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run.h"
#include "platform/console.h"
#include "platform/interruption.h"
#include "platform/threads.h"
#include "platform/wide_text.h"

namespace {

// ZANTHOR_THREADS=N runs the conversion on at most N threads (1: everything on this
// one). Unset, or anything but a positive number, leaves the choice to the program:
// one thread when the process's memory or the size of its files is bounded, else as
// many as pay.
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
  if (threads == 0 && (zanthor::MemoryIsBounded() || zanthor::FileSizeIsBounded())) return 1;
  return threads;
}

// Sets the process up and runs the converter. Closed standard streams are opened on
// the null device before any file is, so that no file takes their place.
int Run(const std::vector<std::string>& args) {
  zanthor::OpenClosedStandardStreams();
  zanthor::HandleInterruptions();
  if (zanthor::MemoryIsBounded()) {
    zanthor::ShareOneHeap();
  } else {
    zanthor::KeepFreedMemory();
  }
  zanthor::Console console;
  return zanthor::RunConverter(args, console, ThreadsToRunOn());
}

}  // namespace

#ifdef _WIN32
// The words of the command line come in wide characters (the entry point of
// -municode), split as the C runtime splits them for main, and become UTF-8.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(zanthor::Utf8FromWide(argv[i]));
  return Run(args);
}
#else
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return Run(args);
}
#endif
