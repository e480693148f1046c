// Runs that run out of memory: the Nth large allocation of a conversion fails (this
// program replaces the allocation functions), or the real binary runs under an address
// space limit. A run on several threads must end as some run on one thread ends.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "driver/run.h"
#include "platform/console.h"
#include "platform/message_box.h"
#include "platform/threads.h"
#include "support/run_program.h"
#include "support/test_support.h"

namespace {

// The seam: once armed, allocations of at least `gLeast` bytes are counted, and the
// one numbered `gFailing` (from 1) fails.
std::atomic<bool> gArmed{false};
std::atomic<size_t> gLeast{0};
std::atomic<long> gCounted{0};
std::atomic<long> gFailing{0};

void* Allocate(size_t size) {
  if (gArmed.load(std::memory_order_relaxed) && size >= gLeast.load(std::memory_order_relaxed)) {
    long n = gCounted.fetch_add(1) + 1;
    if (n == gFailing.load()) throw std::bad_alloc();
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t& nothrow) noexcept {
  return operator new(size, nothrow);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace zanthor {
namespace {

using testing::TempFolder;

// The sample design with seven more levels, each holding one long text, the last
// longer than a level ahead of its turn may keep: about 11 MB, so that it is read in
// parts and its level files are written in many flushes.
const std::string& LargeExport() {
  static const std::string text = [] {
    std::string sample =
        testing::ReadFile(std::filesystem::path(ZANTHOR_SOURCE_DIR) / "examples" / "design.json");
    std::string levels;
    for (int k = 0; k < 7; ++k) {
      size_t length = k == 6 ? size_t{5} << 20 : size_t{3} << 18;
      levels += "{\"id\": \"" + std::to_string(20 + k) +
                "\", \"strings\": [], \"config\": {\"map_width\": \"1\", \"map_height\": \"1\", "
                "\"is_overland\": \"0\", \"name\": \"n\", \"entry_points\": [], "
                "\"rest_events\": [], \"art_slots\": {\"treasure\": \"\", \"camp\": \"\"}, "
                "\"zones\": [], \"step_events\": []}, \"map_grid\": [],\n\"events\": [{\"id\": "
                "\"1\", \"type\": \"Text Statement\", \"text\": \"" +
                std::string(length, static_cast<char>('a' + k)) + "\"}]},\n";
    }
    const std::string list = "\"levels\": [\n";
    size_t at = sample.find(list);
    if (at == std::string::npos) return std::string();
    sample.insert(at + list.size(), levels);
    return sample;
  }();
  return text;
}

// What a run left: its exit status, console, error boxes and files.
struct Outcome {
  int status = -1;
  std::string console;
  std::vector<std::string> boxes;
  std::map<std::string, std::string> files;

  // The same outcome gives the same key.
  std::string Key() const {
    std::string key = std::to_string(status) + '\0' + console + '\0';
    for (const auto& box : boxes) key += box + '\0';
    for (const auto& [name, bytes] : files) {
      key += name + '\0' + std::to_string(bytes.size()) + '\0' +
             std::to_string(std::hash<std::string>{}(bytes)) + '\0';
    }
    return key;
  }
};

class BoxRecorder final : public ErrorBoxSink {
 public:
  explicit BoxRecorder(std::vector<std::string>& texts)
      : texts_(texts), previous_(SetErrorBoxSink(this)) {}
  ~BoxRecorder() { SetErrorBoxSink(previous_); }
  void Take(std::string_view text) override { texts_.emplace_back(text); }
  bool KeepsDetails() const override { return false; }

 private:
  std::vector<std::string>& texts_;
  ErrorBoxSink* previous_;
};

// Converts the large export on `threads` threads with the `failing`th allocation of
// at least `least` bytes failing (0: none); `counted` is how many there were.
Outcome ConvertFailing(unsigned threads, size_t least, long failing, long* counted = nullptr) {
  TempFolder folder;
  folder.Write("design.json", LargeExport());
  folder.Write("QELTArtMap.txt", testing::ReadFile(std::filesystem::path(ZANTHOR_SOURCE_DIR) /
                                                   "examples" / "QELTArtMap.txt"));
  Outcome outcome;
  {
    BoxRecorder boxes(outcome.boxes);
    Console console(&outcome.console);
    gLeast = least;
    gCounted = 0;
    gFailing = failing;
    gArmed = true;
    outcome.status = RunConverter({folder.prefix() + "design.json"}, console, threads);
    gArmed = false;
    console.Flush();
  }
  if (counted) *counted = gCounted;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    std::string name = entry.path().filename().string();
    if (name != "design.json" && name != "QELTArtMap.txt") {
      outcome.files[name] = testing::ReadFile(entry.path());
    }
  }
  return outcome;
}

#if defined(ZANTHOR_SANITIZED_TESTS)
constexpr long kStride = 7;  // every run is several times slower
#else
constexpr long kStride = 1;
#endif

TEST(OutOfMemoryTest, OneThreadAndManyWriteTheSameBytes) {
  ASSERT_FALSE(LargeExport().empty());
  const Outcome alone = ConvertFailing(1, 0, 0);
  ASSERT_EQ(alone.status, 0) << alone.console;
  for (unsigned threads : {2u, 3u, 8u, 0u}) {
    EXPECT_EQ(ConvertFailing(threads, 0, 0).Key(), alone.Key()) << threads;
  }
}

TEST(OutOfMemoryTest, AFailedAllocationEndsAsOnOneThread) {
  ASSERT_FALSE(LargeExport().empty());
  const Outcome whole = ConvertFailing(1, 0, 0);
  ASSERT_EQ(whole.status, 0) << whole.console;
  ASSERT_GE(whole.files.size(), 12u);
  // The sizes of the level files' flushes and of what a level ahead keeps of them, of
  // the tree's blocks and of the parser's buffers.
  for (size_t least : {size_t{262145}, size_t{262144}, size_t{65536}}) {
    long oneThreadCount = 0;
    ConvertFailing(1, least, 0, &oneThreadCount);
    std::set<std::string> oneThreadEnds{whole.Key()};
    for (long n = 1; n <= oneThreadCount; ++n) {
      oneThreadEnds.insert(ConvertFailing(1, least, n).Key());
    }
    long count = 0;
    ConvertFailing(3, least, 0, &count);
    ASSERT_GT(count, 10) << least;
    for (long n = 1; n <= count; n += kStride) {
      Outcome failed = ConvertFailing(3, least, n);
      SCOPED_TRACE("allocation " + std::to_string(n) + " of at least " + std::to_string(least));
      ASSERT_TRUE(failed.status == 0 || failed.status == 1) << failed.status;
      // Every file is whole or what the whole file begins with: no block is missing.
      for (const auto& [name, bytes] : failed.files) {
        auto it = whole.files.find(name);
        ASSERT_NE(it, whole.files.end()) << name;
        EXPECT_TRUE(it->second.starts_with(bytes)) << name << " " << bytes.size();
      }
      EXPECT_TRUE(oneThreadEnds.contains(failed.Key())) << failed.console;
    }
  }
}

#if !defined(_WIN32) && !defined(ZANTHOR_SANITIZED_TESTS)
// The sanitizers reserve far more address space than any limit here allows.

// The real binary on `threads` threads (0: as many as it likes) under an address space
// limit of `mib` MiB.
Outcome RunLimited(size_t mib, unsigned threads) {
  TempFolder folder;
  folder.Write("design.json", LargeExport());
  folder.Write("QELTArtMap.txt", testing::ReadFile(std::filesystem::path(ZANTHOR_SOURCE_DIR) /
                                                   "examples" / "QELTArtMap.txt"));
  TempFolder io;
  io.Write("stdin", "");
  Outcome outcome;
  outcome.status = testing::RunProgram(
      "/bin/sh",
      {"-c", "ulimit -v \"$1\" && ZANTHOR_THREADS=\"$2\" exec \"$3\" design.json", "sh",
       std::to_string(mib << 10), std::to_string(threads), ZANTHOR_BINARY},
      folder.path(), io.path() / "stdin", io.path() / "out", io.path() / "err", 120);
  outcome.console = io.Read("out");
  outcome.boxes.push_back(io.Read("err"));
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    std::string name = entry.path().filename().string();
    if (name != "design.json" && name != "QELTArtMap.txt") {
      outcome.files[name] = testing::ReadFile(entry.path());
    }
  }
  return outcome;
}

TEST(OutOfMemoryTest, UnderAnAddressSpaceLimitThreadsEndAsOneThreadDoes) {
  ASSERT_FALSE(LargeExport().empty());
  // The least limit, in MiB, under which the run on one thread completes.
  size_t fails = 8;
  size_t completes = 4096;
  ASSERT_EQ(RunLimited(completes, 1).status, 0);
  while (completes - fails > 1) {
    size_t mid = (fails + completes) / 2;
    (RunLimited(mid, 1).status == 0 ? completes : fails) = mid;
  }
  std::vector<size_t> limits;
  for (size_t mib = completes > 40 ? completes - 40 : 8; mib <= completes + 40; mib += 4) {
    limits.push_back(mib);
  }
  limits.push_back(completes + 200);
  for (size_t mib : limits) {
    SCOPED_TRACE(std::to_string(mib) + " MiB (one thread completes from " +
                 std::to_string(completes) + ")");
    const Outcome alone = RunLimited(mib, 1);
    for (int run = 0; run < 3; ++run) {
      Outcome threaded = RunLimited(mib, 0);
      EXPECT_EQ(threaded.status, alone.status);
      EXPECT_EQ(threaded.console, alone.console);
      EXPECT_EQ(threaded.boxes, alone.boxes);
      EXPECT_EQ(threaded.Key(), alone.Key());
    }
  }
}

#endif

}  // namespace
}  // namespace zanthor
