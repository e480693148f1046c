// Files read as raw bytes and files written through a buffer, and the run's write failures.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interruption.h"

namespace zanthor {

class Console;

// The output files of a run that were not written whole: one whose write or close
// failed (a full disk, a quota, an I/O error), reported at the failure with "Cannot
// write file <name>" on the console, once per file, and one that could not be
// created, which its creator reports in its own words. After any of them the run
// ends with exit status 1.
class OutputFailures {
 public:
  explicit OutputFailures(Console& console) : console_(console) {}
  OutputFailures(const OutputFailures&) = delete;
  OutputFailures& operator=(const OutputFailures&) = delete;

  void CannotWrite(std::string_view fileName);
  void CannotCreate() { ++count_; }
  bool any() const { return count_ > 0; }
  size_t count() const { return count_; }  // the files not written whole

 private:
  Console& console_;
  size_t count_ = 0;
};

// A file read as raw bytes, without newline translation.
class InputFile {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // False when the path names a folder or cannot be opened for reading.
  bool Open(const std::string& path);
  bool IsOpen() const { return file_ != nullptr; }
  // The size of the open file in bytes, 0 when unknown.
  size_t Size() const { return size_; }
  // Reads up to `size` bytes; 0 at the end of the file or on a read error.
  size_t Read(char* data, size_t size);
  // Moves the read position to `offset` bytes from the start; false when it cannot.
  bool Seek(size_t offset);
  const std::string& path() const { return path_; }
  // Reads everything from the current position to the end.
  std::string ReadAll();
  void Close();

 private:
  std::FILE* file_ = nullptr;
  size_t size_ = 0;
  std::string path_;
};

class AheadFiles;

// The old files that files written ahead replace, kept until a thread of their own
// lets go of them: the system frees a replaced file's space when the last hold on it
// ends, which then takes nothing from the thread that gives the new files their names.
// The space is the same once every file has been let go of, which Wait makes sure of
// before a file is written in its turn. Where the system has no such hold (Windows),
// nothing is kept.
class OldFiles {
 public:
  OldFiles();
  OldFiles(const OldFiles&) = delete;
  OldFiles& operator=(const OldFiles&) = delete;
  ~OldFiles();  // lets go of every file, and waits

  // A hold on the file now at `path`, if it is one (-1: none), which keeps its space
  // once a new file takes its name; it opens nothing.
  int Hold(const std::string& path) const;
  // Lets go of the file held by `hold` on the thread of its own, or at once when no
  // thread can be had.
  void LetGo(int hold);
  // Every file let go of so far has been.
  void Wait();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// A file written through a buffer. In text mode every line feed is written as
// CR LF, whatever the platform; otherwise the bytes are written as they are.
// The file is written under a temporary name in its folder and takes its own name,
// in place of any old file or link of that name, only when it is closed: on Close
// and on destruction, so a run that an error stops leaves every byte written so far
// under the file's name, while one that is interrupted leaves the old file (see
// platform/interruption.h). A name that stands for a device or a pipe, itself or
// through a link, is written in place. Writing to a file that is not open writes
// nothing. Every write, the close and the rename are checked: after the first
// failure the file takes no more bytes and never takes its name (its temporary file
// is removed on Close, so the old file stays), and `failures`, when given, hears of
// it under the file's bare name.
//
// A file written ahead of its turn (CreateAhead) is written the same way, but its
// close leaves it under its temporary name, in the care of its AheadFiles, which
// gives it its name in its turn.
class OutputFile {
 public:
  enum class Mode { kRaw, kText };

  OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Begins the file; false when it cannot be created: `path` names a folder or a
  // file that cannot be written, or no file can be made in its folder.
  bool Create(const std::string& path, Mode mode, OutputFailures* failures = nullptr,
              std::string_view fileName = {});
  // Begins the file ahead of its turn, as one of `ahead`'s. False, and `ahead` is then
  // not whole, when it cannot be created so: besides Create's reasons, when `path`
  // stands for a device or a pipe, which takes its bytes at once.
  bool CreateAhead(const std::string& path, Mode mode, AheadFiles& ahead,
                   std::string_view fileName);
  bool IsOpen() const { return file_ != nullptr; }
  // A write, the close or the rename failed: the file was not written whole, and
  // the old file of its name, if any, stays.
  bool failed() const { return failed_; }
  void Write(std::string_view text) {
    if (mode_ == Mode::kRaw && text.size() <= kBufferSize - used_) {
      if (text.empty()) return;  // an empty view may have no data at all
      std::memcpy(buffer_.get() + used_, text.data(), text.size());
      used_ += text.size();
      return;
    }
    WriteSlowly(text);
  }
  // Write, for a text that holds no line feed: in either mode, its bytes as they are.
  void WriteWithoutLineFeeds(std::string_view text) {
    if (text.size() <= kBufferSize - used_) {
      if (text.empty()) return;
      std::memcpy(buffer_.get() + used_, text.data(), text.size());
      used_ += text.size();
      return;
    }
    WriteRaw(text);
  }
  void Put(char c) {
    if (mode_ == Mode::kText && c == '\n') Put('\r');
    if (used_ == kBufferSize) FlushBuffer();
    buffer_[used_++] = c;
  }
  // Writes what the buffer holds to the file.
  void Flush() { FlushBuffer(); }
  void Close();

  // A file under its temporary name: its own path and bare name, the temporary path
  // (as the system's calls take it) and its slot in the record of interruptions. It
  // stays where it is made, since the record points into its texts.
  struct Replacement {
    std::string path;
    std::string fileName;
    std::basic_string<SystemPathChar> temporary;
    int slot = -1;
    int oldFile = -1;           // the hold on the old file of its name (OldFiles), if any
    bool replacesFile = false;  // a file of its name was there when it began
  };

 private:
  static constexpr size_t kBufferSize = 1 << 18;
  void WriteSlowly(std::string_view text);
  void WriteRaw(std::string_view text);
  void FlushBuffer();
  void Fail();
  bool Begin(const std::string& path, Mode mode, OutputFailures* failures,
             std::string_view fileName, AheadFiles* ahead);
  bool CreateReplacement(const std::string& path, std::string_view fileName, bool ahead);

  std::FILE* file_ = nullptr;
  Mode mode_ = Mode::kRaw;
  bool failed_ = false;
  OutputFailures* failures_ = nullptr;
  std::string fileName_;
  std::unique_ptr<Replacement> replacement_;  // null for a device or a pipe
  AheadFiles* ahead_ = nullptr;               // the file is written ahead of its turn
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
};

// The files of one piece of work done ahead of its turn (OutputFile::CreateAhead): each
// is written under its temporary name, and they take their names only in the work's
// turn, on the thread whose turn it is, as files written in their turn would on Close.
// Those that have not taken their names when it goes are removed, which leaves the old
// files. Work whose files are not whole (one could not be created ahead, or a write or
// close failed) cannot be kept as it was done: it is to be done again in its turn.
class AheadFiles {
 public:
  AheadFiles() = default;
  AheadFiles(const AheadFiles&) = delete;
  AheadFiles& operator=(const AheadFiles&) = delete;
  ~AheadFiles();

  // Every file was created ahead and written and closed whole.
  bool whole() const { return !failed_; }
  // The old files the files replace are held in `old` when they close, and let go of
  // there once they are replaced.
  void HoldOldFilesIn(OldFiles* old) { oldFiles_ = old; }
  // The work's turn has come: the record of interruptions names its files as being
  // written from now on.
  void BeginTurn();
  // Gives each closed file its name, in the order they were closed, as Close gives a
  // file written in its turn; a rename that fails removes the file and is reported to
  // `failures` (when given) under the file's bare name.
  void TakeNames(OutputFailures* failures);

 private:
  friend class OutputFile;
  std::vector<std::unique_ptr<OutputFile::Replacement>> closed_;
  size_t open_ = 0;  // files created and not yet closed, for which `closed_` has room
  bool failed_ = false;
  OldFiles* oldFiles_ = nullptr;
};

// Joins a folder prefix (ending in a separator, or empty) and a bare file name.
std::string PathInFolder(std::string_view folder, std::string_view name);

}  // namespace zanthor
