// The console's buffer, printf-style printing, and the wait for Enter.
#include "platform/console.h"

#include <cstdarg>

namespace zanthor {

namespace {
// Gathers output in one buffer that is passed on once it holds 65536 bytes, before a wait for
// Enter, on request and on destruction. It goes to the capture string if there is one, else to
// standard output. Reports join it unless a taker is set.
constexpr size_t kFlushSize = 1 << 16;
}

Console::Console() = default;

Console::Console(std::string* capture, std::string_view input) : capture_(capture), input_(input) {}

Console::~Console() { Flush(); }

void Console::Write(std::string_view text) {
  buffer_.append(text);
  if (buffer_.size() >= kFlushSize) Flush();
}

void Console::Put(char c) {
  buffer_.push_back(c);
  if (buffer_.size() >= kFlushSize) Flush();
}

void Console::Print(const char* format, ...) {
  char small[512];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) return;
  // `n` leaves out the terminating null, so 511 characters still fit and 512 take the second pass.
  if (static_cast<size_t>(n) < sizeof small) {
    Write(std::string_view(small, static_cast<size_t>(n)));
    return;
  }
  std::string big(static_cast<size_t>(n) + 1, '\0');
  // The first pass used up `args`, so they are started again.
  va_start(args, format);
  std::vsnprintf(big.data(), big.size(), format, args);
  va_end(args);
  big.pop_back();
  Write(big);
}

void Console::Flush() {
  if (buffer_.empty()) return;
  if (capture_) {
    capture_->append(buffer_);
  } else {
    std::fwrite(buffer_.data(), 1, buffer_.size(), stdout);
    std::fflush(stdout);
  }
  buffer_.clear();
}

void Console::Report(std::initializer_list<std::string_view> pieces) {
  if (taker_ == nullptr) {
    for (std::string_view piece : pieces) Write(piece);
    return;
  }
  std::string report;
  for (std::string_view piece : pieces) report.append(piece);
  taker_->Take(report);
}

void Console::WaitForEnter() {
  // Comes before the check of `waits_`, so pending text is shown even when nothing waits.
  Flush();
  if (!waits_) return;
  if (capture_) {
    while (inputPos_ < input_.size() && input_[inputPos_++] != '\n') {
    }
    return;
  }
  int c;
  while ((c = std::getchar()) != EOF && c != '\n') {
  }
}

}  // namespace zanthor
