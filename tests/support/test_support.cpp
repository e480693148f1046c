// Temporary folders, whole files read and written, the real binary run, bytes compared.
#include "support/test_support.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/run_program.h"

namespace zanthor::testing {

namespace {
// Tells apart the folders of one process, while the process id tells apart test programs running
// side by side. It is atomic so that threads never share a number.
std::atomic<int> folderCount{0};

#ifdef _WIN32
// The text with each CR LF made a line feed again.
std::string WithoutCarriageReturns(std::string_view text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) plain += text[i];
  }
  return plain;
}
#endif
}  // namespace

TempFolder::TempFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name =
      "zanthor-test-" + std::to_string(::getpid()) + "-" + std::to_string(folderCount++);
  // Outside a running test there is no test info, and the name ends with the counter.
  if (info) name += std::string("-") + info->name();
  // The names of parameterized tests contain a slash, as in Reads/0, which would make a nested
  // folder; it becomes Reads_0.
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  path_ = std::filesystem::temp_directory_path() / name;
  // A folder kept by an earlier failed test can have the same name once process ids repeat; its
  // files must not leak into this test.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Only failures recorded before this point count, so a check made after the folder has gone out
  // of scope does not keep it.
  if (info && info->result()->Failed()) return;
  // The overload with an error code does not throw, which a destructor must not do; a folder that
  // cannot be removed stays.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

// A subfolder in `name` must already exist, as opening a file does not create folders.
void TempFolder::Write(std::string_view name, std::string_view bytes) const {
  WriteFile(path_ / name, bytes);
}

std::string TempFolder::Read(std::string_view name) const { return ReadFile(path_ / name); }

bool TempFolder::Exists(std::string_view name) const {
  return std::filesystem::exists(path_ / name);
}

std::string CompleteGlobalSettings(int startLevel) {
  std::string text = R"({"design_name": "D", "start_level": )" + std::to_string(startLevel) +
                     R"(, "start_entrypoint": 1, "start_experience": 0,)"
                     R"( "start_platinum": 0, "start_gem": 0, "start_jewelry": 0,)"
                     R"( "start_equipment_level": "1")";
  char key[48];
  // Each entry brings its own leading comma, since the text so far ends without one. The numbers
  // are padded to three digits, from 001 to 012 here and to 008 below; an entry takes about 25
  // characters of the 48.
  for (int i = 1; i <= 12; ++i) {
    std::snprintf(key, sizeof key, ", \"special_item_%03d\": \"i\"", i);
    text += key;
  }
  for (int i = 1; i <= 8; ++i) {
    std::snprintf(key, sizeof key, ", \"special_key_%03d\": \"k\"", i);
    text += key;
  }
  return text + "}";
}

std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps CR LF as it stands, so comparisons see the real bytes. A missing file gives
  // an empty text, not an error, which is why SameBytes checks for existence first.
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
  // The streams' files live in a folder of their own, so `folder` holds only what the test and the
  // converter put there.
  TempFolder io;
  io.Write("stdin", input);
  RunResult result;
  result.status = RunProgram(ZANTHOR_BINARY, args, folder, io.path() / "stdin",
                             io.path() / "stdout", io.path() / "stderr", timeoutSeconds);
  result.out = io.Read("stdout");
  result.err = io.Read("stderr");
#ifdef _WIN32
  // The console streams of a Windows program end their lines with CR LF.
  result.out = WithoutCarriageReturns(result.out);
  result.err = WithoutCarriageReturns(result.err);
#endif
  return result;
}

std::filesystem::path ZanthorBinary() { return ZANTHOR_BINARY; }

::testing::AssertionResult SameBytes(const std::filesystem::path& actual,
                                     std::string_view expected) {
  if (!std::filesystem::exists(actual)) {
    return ::testing::AssertionFailure() << actual << " was not written";
  }
  std::string bytes = ReadFile(actual);
  if (bytes == expected) return ::testing::AssertionSuccess();
  // The suffix is added to the whole name: out.json gives out.json.expected.
  std::filesystem::path beside = actual;
  beside += ".expected";
  WriteFile(beside, expected);
  // Ends at the first differing byte, or at the shorter length when one text begins the other: abc
  // against abcd gives 3.
  size_t at = 0;
  while (at < bytes.size() && at < expected.size() && bytes[at] == expected[at]) ++at;
  // Both excerpts start 80 bytes before the difference, or at 0 when it is nearer the start, and
  // hold up to 240 bytes. For byte 100 they cover 20 to 259. `at` never exceeds either length, so
  // substr cannot throw.
  return ::testing::AssertionFailure()
         << actual << " differs from " << beside << " at byte " << at << "\n--- actual:\n"
         << bytes.substr(at > 80 ? at - 80 : 0, 240) << "\n--- expected:\n"
         << expected.substr(at > 80 ? at - 80 : 0, 240);
}

void ThreadsSetting::Set(const char* threads) {
#if defined(_WIN32)
  // On Windows an empty value removes the variable, the same result as unsetenv. The change is
  // made in the test's own environment, which programs started afterwards inherit.
  _putenv_s("ZANTHOR_THREADS", threads ? threads : "");
#else
  if (threads) {
    setenv("ZANTHOR_THREADS", threads, 1);
  } else {
    unsetenv("ZANTHOR_THREADS");
  }
#endif
}

}  // namespace zanthor::testing
