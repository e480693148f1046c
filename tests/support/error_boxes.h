// The recorder of error boxes, which keeps their texts so that no test opens a window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/message_box.h"

namespace zanthor::testing {

// While it lives, the texts of the error boxes are kept here instead of shown; the
// sink it replaced comes back when it ends. The tests' main holds one for the whole
// program, so no test opens a window; a test that checks the texts makes its own.
class ErrorBoxRecorder final : public ErrorBoxSink {
 public:
  ErrorBoxRecorder() : previous_(SetErrorBoxSink(this)) {}
  ~ErrorBoxRecorder() { SetErrorBoxSink(previous_); }
  ErrorBoxRecorder(const ErrorBoxRecorder&) = delete;
  ErrorBoxRecorder& operator=(const ErrorBoxRecorder&) = delete;

  void Take(std::string_view text) override { texts_.emplace_back(text); }
  const std::vector<std::string>& texts() const { return texts_; }

 private:
  ErrorBoxSink* previous_;
  std::vector<std::string> texts_;
};

}  // namespace zanthor::testing
