// Shows error boxes (Windows) or lines on standard error, or hands them to the sink.
#include "platform/message_box.h"

#include <atomic>
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <windows.h>

#include "platform/wide_text.h"
#endif

namespace zanthor {

namespace {

// Process state, as the record of interruptions (platform/interruption.cpp) is, and
// the only other piece of it. A box is a thing of the whole
// process, and so is the choice never to open one: a test or fuzz program makes it
// once, before anything runs, instead of every fatal path of every layer carrying
// a parameter for it. The program itself never sets it.
std::atomic<ErrorBoxSink*> installedSink{nullptr};

void WriteErrorLine(std::string_view text) {
  std::string line = "Error: ";
  line.append(text);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

ErrorBoxSink* SetErrorBoxSink(ErrorBoxSink* sink) { return installedSink.exchange(sink); }

void ShowErrorBox(std::string_view text) {
  if (ErrorBoxSink* sink = installedSink.load()) {
    sink->Take(text);
    return;
  }
#ifdef _WIN32
  // A box with one OK button answers IDOK when it was shown and closed; anything
  // else (0, or -1 from a Wine without a display) means nobody saw it.
  if (MessageBoxW(nullptr, WideFromUtf8(text).c_str(), L"Error", MB_OK) == IDOK) return;
#endif
  WriteErrorLine(text);
}

void WriteErrorDetail(std::string_view text) {
  if (ErrorBoxSink* sink = installedSink.load(); sink != nullptr && !sink->KeepsDetails()) return;
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace zanthor
