// Runs a program with redirected streams: CreateProcess on Windows, a shell or fork
// and exec elsewhere.
#include "support/run_program.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/wide_text.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/test_support.h"

namespace zanthor::testing {

#ifdef _WIN32

namespace {

// One word of a command line as the C runtime splits it back into argv: quoted when
// it holds a blank or a quote, with the backslashes before a quote (or before the
// closing quote) doubled.
std::string QuoteWord(const std::string& word) {
  // A word without blanks or quotes goes through unchanged, backslashes included, since they are
  // special only before a quote. An empty word must still be quoted, or it would vanish from argv.
  if (!word.empty() && word.find_first_of(" \t\n\v\"") == std::string::npos) return word;
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (char c : word) {
    // Backslashes are held back and counted, because how many to write depends on the character
    // that follows the run.
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Before a quote, n held backslashes become 2n + 1: the doubled ones are read back as n, and
    // the odd one makes the quote literal. So a\"b is written with three backslashes before its
    // quote. Before any other character they are written as they were.
    quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  // A run at the end stands before the closing quote. The word `my dir\` becomes `"my dir\\"`;
  // with a single backslash the closing quote would be taken as part of the word.
  quoted.append(2 * backslashes, '\\');
  quoted.push_back('"');
  return quoted;
}

// Opens one file as a stream for a child: the TRUE in the attributes makes the handle inheritable,
// without which the child could not use it. A file opened for writing is created or emptied, one
// for reading must exist. Failure gives INVALID_HANDLE_VALUE, not null, and the callers test for
// that.
HANDLE OpenInherited(const std::filesystem::path& path, bool write) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ, &inherit,
                     write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

// The status stays -1 on every path except one: all three files opened, the process started, it
// ended in time and its exit code was read.
int RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& folder, const std::filesystem::path& input,
               const std::filesystem::path& out, const std::filesystem::path& err,
               unsigned timeoutSeconds) {
  // The words are UTF-8, as the program takes them from its wide command line.
  std::wstring commandLine = L"\"" + program.wstring() + L"\"";
  // Quoting before widening works because the characters it looks for are ASCII, and no byte of a
  // longer UTF-8 sequence has an ASCII value.
  for (const auto& arg : args) commandLine += L" " + WideFromUtf8(QuoteWord(arg));
  HANDLE handles[3] = {OpenInherited(input, false), OpenInherited(out, true),
                       OpenInherited(err, true)};
  int status = -1;
  if (handles[0] != INVALID_HANDLE_VALUE && handles[1] != INVALID_HANDLE_VALUE &&
      handles[2] != INVALID_HANDLE_VALUE) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = handles[0];
    startup.hStdOutput = handles[1];
    startup.hStdError = handles[2];
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant one. The TRUE lets the child inherit the three stream handles.
    if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       folder.c_str(), &startup, &process)) {
      DWORD code = 0;
      // The wait is in milliseconds: a limit of 5 becomes 5000, and 0 waits without end.
      DWORD wait = timeoutSeconds > 0 ? 1000 * static_cast<DWORD>(timeoutSeconds) : INFINITE;
      if (WaitForSingleObject(process.hProcess, wait) == WAIT_OBJECT_0) {
        if (GetExitCodeProcess(process.hProcess, &code)) status = static_cast<int>(code);
      } else {
        // TerminateProcess only begins the end of the process. The wait after it makes sure the
        // process is gone before the caller reads the output files. The exit code 1 given here is
        // not reported; the status remains -1.
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, INFINITE);
      }
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    }
  }
  for (HANDLE handle : handles) {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
  return status;
}

namespace {

// Ctrl-C goes to every process of the console, the test's own too, which takes no
// notice of it.
BOOL WINAPI IgnoreConsoleEvent(DWORD) { return TRUE; }

}  // namespace

// A null handle means not started, not connected or already closed. The state is destroyed after
// the destructor's body has stopped the process, so `io` removes its folder only when the program
// no longer writes there.
struct BackgroundProgram::State {
  TempFolder io;
  HANDLE process = nullptr;
  HANDLE input = nullptr;   // the writing end of its standard input
  HANDLE output = nullptr;  // the reading end of its standard output, for Stream::kPipe
  bool ended = false;
  int status = -1;
};

BackgroundProgram::BackgroundProgram(const std::filesystem::path& program,
                                     const ProgramSetup& setup)
    : state_(std::make_unique<State>()) {
  State& state = *state_;
  std::string commandLine = "\"" + program.string() + "\"";
  for (const auto& arg : setup.args) commandLine += " " + QuoteWord(arg);
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  // An entry left null is a closed stream: the child is given no handle for it.
  HANDLE streams[3] = {nullptr, nullptr, nullptr};
  if (setup.input == Stream::kUsual && CreatePipe(&streams[0], &state.input, &inherit, 0)) {
    // The test's end of the pipe must not be inherited. If the child held a writing end of its own
    // input, it would never see the end of that input when Wait closes this one.
    SetHandleInformation(state.input, HANDLE_FLAG_INHERIT, 0);
  }
  if (setup.output == Stream::kPipe && CreatePipe(&state.output, &streams[1], &inherit, 0)) {
    // For the same reason the reading end stays with the test: a copy in the child would keep the
    // pipe alive after CloseOutputPipe.
    SetHandleInformation(state.output, HANDLE_FLAG_INHERIT, 0);
  } else if (setup.output == Stream::kUsual) {
    streams[1] = OpenInherited(state.io.path() / "stdout", true);
  }
  if (setup.error == Stream::kUsual) streams[2] = OpenInherited(state.io.path() / "stderr", true);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = streams[0];
  startup.hStdOutput = streams[1];
  startup.hStdError = streams[2];
  PROCESS_INFORMATION started{};
  if (CreateProcessA(program.string().c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                     nullptr, setup.folder.string().c_str(), &startup, &started)) {
    CloseHandle(started.hThread);
    state.process = started.hProcess;
  }
  // The child has its own copies by now. Were the writing end of the output pipe kept open here,
  // ReadOutputLine would wait forever instead of meeting the end of the pipe.
  for (HANDLE stream : streams) {
    if (stream != nullptr && stream != INVALID_HANDLE_VALUE) CloseHandle(stream);
  }
}

BackgroundProgram::~BackgroundProgram() {
  if (Running()) {
    TerminateProcess(state_->process, 1);
    WaitForSingleObject(state_->process, INFINITE);
  }
  for (HANDLE handle : {state_->process, state_->input, state_->output}) {
    if (handle != nullptr) CloseHandle(handle);
  }
}

bool BackgroundProgram::started() const { return state_->process != nullptr; }

// Asks without waiting. The first call that finds the process ended records its exit code and sets
// `ended`; later calls answer from that.
bool BackgroundProgram::Running() {
  State& state = *state_;
  if (state.process == nullptr || state.ended) return false;
  if (WaitForSingleObject(state.process, 0) != WAIT_OBJECT_0) return true;
  DWORD code = 0;
  if (GetExitCodeProcess(state.process, &code)) state.status = static_cast<int>(code);
  state.ended = true;
  return false;
}

// Reads one byte at a time so that nothing after the line feed is taken from the pipe. It blocks
// until a byte comes or the writing end closes. An empty result means the end, or no pipe; a last
// line without a line feed is returned as it is.
std::string BackgroundProgram::ReadOutputLine() {
  std::string line;
  char c;
  DWORD got = 0;
  while (state_->output != nullptr && ::ReadFile(state_->output, &c, 1, &got, nullptr) &&
         got == 1) {
    line += c;
    if (c == '\n') break;
  }
  // The line ends as on Linux.
  if (line.ends_with("\r\n")) line.erase(line.size() - 2, 1);
  return line;
}

void BackgroundProgram::CloseOutputPipe() {
  if (state_->output != nullptr) CloseHandle(state_->output);
  // Null keeps the destructor from closing the handle again and makes later reads return an empty
  // line.
  state_->output = nullptr;
}

bool BackgroundProgram::Interrupt(int) {
  if (!Running()) return false;
  // Group 0 in the next call means every process that shares the console, so the handler must be
  // in place first, or the event would end the test as well.
  SetConsoleCtrlHandler(IgnoreConsoleEvent, TRUE);
  return GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) != 0;
}

int BackgroundProgram::Wait(unsigned timeoutSeconds) {
  State& state = *state_;
  // Closing the input first lets a program that reads to the end of its input finish; otherwise
  // both sides could wait for each other.
  if (state.input != nullptr) CloseHandle(state.input);
  state.input = nullptr;
  if (state.process == nullptr) return -1;
  DWORD wait = timeoutSeconds > 0 ? 1000 * static_cast<DWORD>(timeoutSeconds) : INFINITE;
  if (WaitForSingleObject(state.process, wait) != WAIT_OBJECT_0) {
    TerminateProcess(state.process, 1);
    WaitForSingleObject(state.process, INFINITE);
    // Marking it ended here keeps the -1: a later Running would otherwise record the 1 given to
    // TerminateProcess.
    state.ended = true;
    state.status = -1;
    return -1;
  }
  // The process is known to have ended, so this call serves only to record its exit code.
  Running();
  return state.status;
}

#else

namespace {

// Within single quotes the shell takes every character literally except the single quote itself.
// That one closes the quotes, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
// An empty word becomes '' and so stays an argument.
std::string QuoteWord(std::string_view word) {
  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace

// Builds one shell line such as cd 'f' && timeout -s KILL 5 'prog' 'a' <'in' >'out' 2>'err'. The
// redirections belong to the command after &&, so relative stream paths are resolved in `folder`.
int RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& folder, const std::filesystem::path& input,
               const std::filesystem::path& out, const std::filesystem::path& err,
               unsigned timeoutSeconds) {
  std::string command = "cd " + QuoteWord(folder.string()) + " && ";
  // With KILL the program cannot catch or ignore the stop. `timeout` then reports 128 + 9 = 137,
  // which is turned into -1 below; a program that itself exits with 137 under a limit reads the
  // same.
  if (timeoutSeconds > 0) command += "timeout -s KILL " + std::to_string(timeoutSeconds) + " ";
  command += QuoteWord(program.string());
  for (const auto& arg : args) command += " " + QuoteWord(arg);
  command += " <" + QuoteWord(input.string());
  command += " >" + QuoteWord(out.string());
  command += " 2>" + QuoteWord(err.string());
  int raw = std::system(command.c_str());
  int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  // `timeout` answers a program it had to stop with the status of its signal.
  if (timeoutSeconds > 0 && status == 128 + SIGKILL) status = -1;
  return status;
}

// A descriptor of -1 is not open, and a pid of -1 means that no process was started.
struct BackgroundProgram::State {
  TempFolder io;
  pid_t pid = -1;
  int input = -1;   // the writing end of its standard input
  int output = -1;  // the reading end of its standard output, for Stream::kPipe
  bool ended = false;
  int status = -1;
};

BackgroundProgram::BackgroundProgram(const std::filesystem::path& program,
                                     const ProgramSetup& setup)
    : state_(std::make_unique<State>()) {
  State& state = *state_;
  // Everything the child needs is made before the fork: between the fork and the exec
  // it only places its streams, signals and limit.
  std::vector<std::string> words = {program.string()};
  words.insert(words.end(), setup.args.begin(), setup.args.end());
  // These pointers lead into the strings of `words`, which must not be changed or moved before the
  // exec. The null at the end is required by execv.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::string folder = setup.folder.string();
  const std::string outPath = (state.io.path() / "stdout").string();
  const std::string errPath = (state.io.path() / "stderr").string();
  int streams[3] = {-1, -1, -1};
  int inputPipe[2] = {-1, -1};
  int outputPipe[2] = {-1, -1};
  // O_CLOEXEC makes the child's copies of both pipe ends close at the exec, leaving it only the
  // duplicates made by dup2. Otherwise it would hold a writing end of its own input and never see
  // that input end.
  if (setup.input == Stream::kUsual && pipe2(inputPipe, O_CLOEXEC) == 0) {
    streams[0] = inputPipe[0];
    state.input = inputPipe[1];
  }
  if (setup.output == Stream::kPipe && pipe2(outputPipe, O_CLOEXEC) == 0) {
    streams[1] = outputPipe[1];
    state.output = outputPipe[0];
  } else if (setup.output == Stream::kUsual) {
    streams[1] = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  }
  if (setup.error == Stream::kUsual) {
    streams[2] = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  }
  const Stream kinds[3] = {setup.input, setup.output, setup.error};
  const uint64_t limit = setup.fileSizeLimit;
  pid_t pid = fork();
  if (pid == 0) {
    for (int fd = 0; fd < 3; ++fd) {
      // A stream that could not be opened is treated as a closed one, so the child never falls
      // back on the test's own stream.
      if (kinds[fd] == Stream::kClosed || streams[fd] < 0) {
        close(fd);
      } else if (dup2(streams[fd], fd) < 0) {
        // _exit skips the exit handlers and the stdio buffers copied from the test by the fork,
        // which would otherwise run or be written twice.
        _exit(127);
      }
    }
    // The dispositions and mask of a test run by a shell in the background are not
    // the program's to inherit.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // An exec resets caught signals to their defaults but leaves ignored ones ignored, so these
    // are reset by hand.
    for (int number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) signal(number, SIG_DFL);
    if (limit > 0) {
      // A write beyond the bound then fails as on a full disk instead of ending the
      // program.
      signal(SIGXFSZ, SIG_IGN);
      // Only the soft limit is replaced; the hard limit is passed back as it was read.
      rlimit bound{};
      getrlimit(RLIMIT_FSIZE, &bound);
      bound.rlim_cur = static_cast<rlim_t>(limit);
      setrlimit(RLIMIT_FSIZE, &bound);
    }
    // The folder is changed before the exec, so a relative program path is looked up from
    // `folder`.
    if (chdir(folder.c_str()) != 0) _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // A failed fork stores -1 here and started() is false. A failed chdir or exec happens in the
  // child, so started() is true and the status is 127.
  state.pid = pid;
  // The test gives up the child's ends, so that the output pipe ends when the child does.
  for (int fd : streams) {
    if (fd >= 0) close(fd);
  }
}

BackgroundProgram::~BackgroundProgram() {
  State& state = *state_;
  if (Running()) {
    kill(state.pid, SIGKILL);
    // Waiting after the kill reaps the child, so no zombie is left and nothing writes to the
    // folder when `io` removes it.
    waitpid(state.pid, nullptr, 0);
  }
  for (int fd : {state.input, state.output}) {
    if (fd >= 0) close(fd);
  }
}

bool BackgroundProgram::started() const { return state_->pid > 0; }

bool BackgroundProgram::Running() {
  State& state = *state_;
  if (state.pid <= 0 || state.ended) return false;
  int raw = 0;
  // waitpid answers 0 while the child runs and its pid once it has ended. A child can be reaped
  // only once, so `ended` and the status are kept for later calls. An exit with 3 gives 3, an end
  // by a signal -1.
  if (waitpid(state.pid, &raw, WNOHANG) != state.pid) return true;
  state.ended = true;
  state.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return false;
}

std::string BackgroundProgram::ReadOutputLine() {
  std::string line;
  char c;
  // One byte at a time, as anything read past the line feed would be lost to the next call.
  while (state_->output >= 0 && read(state_->output, &c, 1) == 1) {
    line += c;
    if (c == '\n') break;
  }
  return line;
}

void BackgroundProgram::CloseOutputPipe() {
  // With no reader left, the program's next write raises SIGPIPE, whose default action the
  // constructor restored.
  if (state_->output >= 0) close(state_->output);
  state_->output = -1;
}

bool BackgroundProgram::Interrupt(int signal) {
  // Running goes first because it reaps an ended child; a reaped pid may belong to another process
  // and must not be signalled.
  return Running() && kill(state_->pid, signal) == 0;
}

int BackgroundProgram::Wait(unsigned timeoutSeconds) {
  State& state = *state_;
  if (state.input >= 0) close(state.input);
  state.input = -1;
  const auto start = std::chrono::steady_clock::now();
  // waitpid has no time limit, so the end is polled every 2 ms, against a clock that does not jump
  // when the system time is set. A program that never started skips the loop and gives the initial
  // -1.
  while (Running()) {
    if (timeoutSeconds > 0 &&
        std::chrono::steady_clock::now() - start > std::chrono::seconds(timeoutSeconds)) {
      kill(state.pid, SIGKILL);
      waitpid(state.pid, nullptr, 0);
      state.ended = true;
      state.status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return state.status;
}

#endif

namespace {

// What a program printed, its line ends as on Linux (a Windows program's console
// streams end each line with CR LF).
std::string Printed(const TempFolder& io, std::string_view name) {
  // A stream that was not kUsual has no file here, and reading it gives an empty text.
  std::string text = io.Read(name);
#ifdef _WIN32
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a CR directly before a line feed is dropped; a lone CR is kept as printed.
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) plain += text[i];
  }
  return plain;
#else
  return text;
#endif
}

}  // namespace

std::string BackgroundProgram::Output() const { return Printed(state_->io, "stdout"); }
std::string BackgroundProgram::Error() const { return Printed(state_->io, "stderr"); }

}  // namespace zanthor::testing
