// Fatal errors shown to the user: the error box, its detail lines, and the sink of tests.
#pragma once

#include <string_view>

namespace zanthor {

// Shows a fatal error to the user: a modal box titled "Error" on Windows, one line
// "Error: <text>" on standard error elsewhere. When the box cannot be shown (a
// Windows without a desktop), the line goes to standard error there too, so no
// fatal error passes unseen.
void ShowErrorBox(std::string_view text);

// One line of detail on standard error (never shown in a box).
void WriteErrorDetail(std::string_view text);

// Where the boxes' texts go in a program that must never open a window or write
// them out: the tests record them, the fuzz targets drop them.
class ErrorBoxSink {
 public:
  virtual void Take(std::string_view text) = 0;
  // The detail lines that go with the boxes: kept on standard error unless the sink
  // says otherwise (the fuzz targets drop them too).
  virtual bool KeepsDetails() const { return true; }

 protected:
  ~ErrorBoxSink() = default;
};

// Sends every later ShowErrorBox text to `sink` instead (nullptr: the box again)
// and returns the sink it replaces, so that a scope can put it back. The caller
// keeps the sink alive while it is installed.
ErrorBoxSink* SetErrorBoxSink(ErrorBoxSink* sink);

}  // namespace zanthor
