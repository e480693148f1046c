// Runs a program in a folder with its standard streams in files, within a time limit.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zanthor::testing {

// Runs `program` in `folder` with `args`, each one word of its command line, its
// standard input read from the file `input` and its standard output and error
// written to the files `out` and `err`. Returns its exit status, or -1 when it could
// not be started, did not exit normally, or was still running after `timeoutSeconds`
// (0: no limit), when it is stopped.
int RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& folder, const std::filesystem::path& input,
               const std::filesystem::path& out, const std::filesystem::path& err,
               unsigned timeoutSeconds = 0);

// How a standard stream of a BackgroundProgram is connected.
enum class Stream {
  kUsual,   // input: a pipe the test holds open until Wait; output and error: files
  kClosed,  // closed when the program starts
  kPipe,    // output only: a pipe that the test reads and may close
};

// What a BackgroundProgram is started with.
struct ProgramSetup {
  std::vector<std::string> args;
  std::filesystem::path folder;  // where it runs
  Stream input = Stream::kUsual;
  Stream output = Stream::kUsual;
  Stream error = Stream::kUsual;
  // The largest file the program may write, in bytes (0: no bound); a write beyond it
  // fails as on a full disk. POSIX only.
  uint64_t fileSizeLimit = 0;
};

// A program running beside the test: the test can watch its files and console while
// it runs, interrupt it, and read what it printed once it has ended.
class BackgroundProgram {
 public:
  BackgroundProgram(const std::filesystem::path& program, const ProgramSetup& setup);
  ~BackgroundProgram();  // stops it if it still runs
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;

  bool started() const;
  bool Running();
  // Standard output and error as written so far (kUsual only), their line ends as on
  // Linux.
  std::string Output() const;
  std::string Error() const;
  // Reads the output pipe (kPipe) up to and including its next line feed, or to its
  // end; the line ends as on Linux.
  std::string ReadOutputLine();
  // The test stops reading: the pipe's reading end is closed.
  void CloseOutputPipe();
  // Sends the signal `signal` (on Windows: Ctrl-C to the console, whatever `signal`);
  // false when it cannot be sent.
  bool Interrupt(int signal);
  // Closes its standard input, then waits for its end: its exit status, or -1 when
  // it did not exit normally or still ran after `timeoutSeconds` (then it is stopped).
  int Wait(unsigned timeoutSeconds);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace zanthor::testing
