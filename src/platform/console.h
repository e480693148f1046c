// The console: standard output through a buffer, standard input for the prompts.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zanthor {

// The program's standard output, buffered, and its standard input for the prompts.
// A console made with a capture string keeps everything it prints there instead
// (tests), and reads its input lines from a given text.
class Console {
 public:
  // Takes the reports of a quiet console, each whole and as it would have been printed.
  class ReportTaker {
   public:
    virtual void Take(std::string_view report) = 0;

   protected:
    ~ReportTaker() = default;
  };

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
  // Waits for one line on standard input; end of input counts as a line. Returns at
  // once on a console that does not wait.
  void WaitForEnter();

  // A report that does not stop the run, whole, in the pieces it is made of: printed,
  // or on a quiet console joined and handed to its taker instead.
  void Report(std::initializer_list<std::string_view> pieces);
  // From now on every report goes to `taker` (--quiet); null prints them again.
  void SendReportsTo(ReportTaker* taker) { taker_ = taker; }
  bool quiet() const { return taker_ != nullptr; }
  // Whether WaitForEnter waits: not with --no-pause.
  void SetWaits(bool waits) { waits_ = waits; }
  bool waits() const { return waits_; }

 private:
  std::string buffer_;
  std::string* capture_ = nullptr;
  std::string input_;
  size_t inputPos_ = 0;
  ReportTaker* taker_ = nullptr;
  bool waits_ = true;
};

}  // namespace zanthor
