// Files read as raw bytes and files written through a buffer, and the run's write failures.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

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

// Takes the bytes of a file written ahead of its turn, one flush of its buffer at a
// time, so that they can be written later exactly as they would have been.
class FlushKeeper {
 public:
  virtual ~FlushKeeper() = default;
  virtual void Keep(std::string_view bytes) = 0;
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
  // Opens a file in memory: each flush of its buffer goes to `keeper`, until Close.
  void KeepInMemory(FlushKeeper& keeper, Mode mode);
  bool IsOpen() const { return file_ != nullptr || keeper_ != nullptr; }
  // Writes what the buffer holds, then `bytes`, each as one flush of the buffer.
  void WriteFlush(std::string_view bytes);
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
  void Put(char c) {
    if (mode_ == Mode::kText && c == '\n') Put('\r');
    if (used_ == kBufferSize) FlushBuffer();
    buffer_[used_++] = c;
  }
  void Close();

 private:
  static constexpr size_t kBufferSize = 1 << 18;
  void WriteSlowly(std::string_view text);
  void WriteRaw(std::string_view text);
  void FlushBuffer();
  void Fail();
  bool CreateReplacement(const std::string& path);
  void FinishReplacement(bool keep);

  std::FILE* file_ = nullptr;
  FlushKeeper* keeper_ = nullptr;
  Mode mode_ = Mode::kRaw;
  bool failed_ = false;
  OutputFailures* failures_ = nullptr;
  std::string fileName_;
  // A file written under a temporary name: its own path, the temporary one (as the
  // system's calls take it) and its slot in the record of interruptions.
  std::string path_;
  std::basic_string<SystemPathChar> temporary_;
  int slot_ = -1;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
};

// Joins a folder prefix (ending in a separator, or empty) and a bare file name.
std::string PathInFolder(std::string_view folder, std::string_view name);

}  // namespace zanthor
