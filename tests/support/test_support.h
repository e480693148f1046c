// What the tests share: temporary folders, whole files, runs of the real binary, byte checks.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zanthor::testing {

// A small deterministic generator (splitmix64) for generated test inputs: the same
// numbers on every platform.
struct Random {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  size_t Below(size_t n) { return static_cast<size_t>(Next() % n); }
  template <size_t N>
  const char* Pick(const char* const (&options)[N]) {
    return options[Below(N)];
  }
};

// The bytes of a UTF-8 text as the program keeps its paths.
inline std::string Utf8String(std::u8string_view text) { return {text.begin(), text.end()}; }

// A fresh folder under the system's temporary folder, removed when the test ends
// unless the test failed (so its files can be inspected).
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The folder's path with a trailing separator (a backslash on Windows), in UTF-8
  // as every path inside the program.
  std::string prefix() const { return Utf8String((path_ / "").u8string()); }
  void Write(std::string_view name, std::string_view bytes) const;
  std::string Read(std::string_view name) const;
  bool Exists(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);

// An export's "global" object with every setting there, so that converting it reports
// nothing; the party starts on level `startLevel`.
std::string CompleteGlobalSettings(int startLevel);
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

// The result of running the real converter binary.
struct RunResult {
  int status = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs the converter with the given arguments (each passed as one word) in
// `folder`, standard input from `input`. With `timeoutSeconds`, a run still going
// after that long is killed (status -1): a guard against runaway inputs.
RunResult RunZanthor(const std::filesystem::path& folder, const std::vector<std::string>& args,
                     std::string_view input = "", unsigned timeoutSeconds = 0);

// The converter binary the tests run.
std::filesystem::path ZanthorBinary();

// Runs of the converter binary with ZANTHOR_THREADS set to `threads` (null: unset)
// while this lasts; unset again after.
class ThreadsSetting {
 public:
  explicit ThreadsSetting(const char* threads) { Set(threads); }
  ~ThreadsSetting() { Set(nullptr); }
  ThreadsSetting(const ThreadsSetting&) = delete;
  ThreadsSetting& operator=(const ThreadsSetting&) = delete;

 private:
  static void Set(const char* threads);
};

// Compares a produced file with the expected bytes; on a mismatch the expected
// text is left beside the actual file as "<name>.expected".
::testing::AssertionResult SameBytes(const std::filesystem::path& actual,
                                     std::string_view expected);

}  // namespace zanthor::testing
