#include "support/test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zanthor::testing {

namespace {
std::atomic<int> folderCount{0};

std::string Quote(std::string_view word) {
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

TempFolder::TempFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name =
      "zanthor-test-" + std::to_string(::getpid()) + "-" + std::to_string(folderCount++);
  if (info) name += std::string("-") + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  path_ = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (info && info->result()->Failed()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempFolder::Write(std::string_view name, std::string_view bytes) const {
  WriteFile(path_ / name, bytes);
}

std::string TempFolder::Read(std::string_view name) const { return ReadFile(path_ / name); }

bool TempFolder::Exists(std::string_view name) const {
  return std::filesystem::exists(path_ / name);
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

RunResult RunZanthor(const std::filesystem::path& folder, const std::vector<std::string>& args,
                     std::string_view input, unsigned timeoutSeconds) {
  TempFolder io;
  io.Write("stdin", input);
  std::string command = "cd " + Quote(folder.string()) + " && ";
  if (timeoutSeconds > 0) command += "timeout -s KILL " + std::to_string(timeoutSeconds) + " ";
  command += Quote(ZANTHOR_BINARY);
  for (const auto& arg : args) command += " " + Quote(arg);
  command += " <" + Quote((io.path() / "stdin").string());
  command += " >" + Quote((io.path() / "stdout").string());
  command += " 2>" + Quote((io.path() / "stderr").string());
  int raw = std::system(command.c_str());
  RunResult result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  if (timeoutSeconds > 0 && result.status == 128 + SIGKILL) result.status = -1;
  result.out = io.Read("stdout");
  result.err = io.Read("stderr");
  return result;
}

::testing::AssertionResult SameBytes(const std::filesystem::path& actual,
                                     std::string_view expected) {
  if (!std::filesystem::exists(actual)) {
    return ::testing::AssertionFailure() << actual << " was not written";
  }
  std::string bytes = ReadFile(actual);
  if (bytes == expected) return ::testing::AssertionSuccess();
  std::filesystem::path beside = actual;
  beside += ".expected";
  WriteFile(beside, expected);
  size_t at = 0;
  while (at < bytes.size() && at < expected.size() && bytes[at] == expected[at]) ++at;
  return ::testing::AssertionFailure()
         << actual << " differs from " << beside << " at byte " << at << "\n--- actual:\n"
         << bytes.substr(at > 80 ? at - 80 : 0, 240) << "\n--- expected:\n"
         << expected.substr(at > 80 ? at - 80 : 0, 240);
}

}  // namespace zanthor::testing
