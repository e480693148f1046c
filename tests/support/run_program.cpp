// Runs a program with redirected streams: CreateProcess on Windows, a shell elsewhere.
#include "support/run_program.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/wide_text.h"
#else
#include <signal.h>
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <string>

namespace zanthor::testing {

#ifdef _WIN32

namespace {

// One word of a command line as the C runtime splits it back into argv: quoted when
// it holds a blank or a quote, with the backslashes before a quote (or before the
// closing quote) doubled.
std::string QuoteWord(const std::string& word) {
  if (!word.empty() && word.find_first_of(" \t\n\v\"") == std::string::npos) return word;
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (char c : word) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(2 * backslashes, '\\');
  quoted.push_back('"');
  return quoted;
}

HANDLE OpenInherited(const std::filesystem::path& path, bool write) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ, &inherit,
                     write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

int RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& folder, const std::filesystem::path& input,
               const std::filesystem::path& out, const std::filesystem::path& err,
               unsigned timeoutSeconds) {
  // The words are UTF-8, as the program takes them from its wide command line.
  std::wstring commandLine = L"\"" + program.wstring() + L"\"";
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
    if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       folder.c_str(), &startup, &process)) {
      DWORD code = 0;
      DWORD wait = timeoutSeconds > 0 ? 1000 * static_cast<DWORD>(timeoutSeconds) : INFINITE;
      if (WaitForSingleObject(process.hProcess, wait) == WAIT_OBJECT_0) {
        if (GetExitCodeProcess(process.hProcess, &code)) status = static_cast<int>(code);
      } else {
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

#else

namespace {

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

int RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& folder, const std::filesystem::path& input,
               const std::filesystem::path& out, const std::filesystem::path& err,
               unsigned timeoutSeconds) {
  std::string command = "cd " + QuoteWord(folder.string()) + " && ";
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

#endif

}  // namespace zanthor::testing
