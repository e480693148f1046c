// The console: standard output through a buffer, standard input for the prompts.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace zanthor {

// The program's standard output, buffered, and its standard input for the prompts.
// A console made with a capture string keeps everything it prints there instead
// (tests), and reads its input lines from a given text.
class Console {
 public:
  Console();
  explicit Console(std::string* capture, std::string_view input = {});
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  ~Console();

  void Write(std::string_view text);
  void Put(char c);
  // printf-style output into a small buffer; the format is always the program's own.
#if defined(__GNUC__)
  __attribute__((format(printf, 2, 3)))
#endif
  void
  Print(const char* format, ...);
  void Flush();
  // Waits for one line on standard input; end of input counts as a line.
  void WaitForEnter();

 private:
  std::string buffer_;
  std::string* capture_ = nullptr;
  std::string input_;
  size_t inputPos_ = 0;
};

}  // namespace zanthor
