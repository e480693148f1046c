// Opens, reads, seeks, writes and closes files, checking every write and close.
#include "platform/files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/console.h"
#include "platform/wide_text.h"

namespace zanthor {

namespace {

// Opens the file at the UTF-8 `path` as std::fopen does; `mode` is ASCII.
std::FILE* OpenFile(const std::string& path, const char* mode) {
#ifdef _WIN32
  return _wfopen(WideFromUtf8(path).c_str(), WideFromUtf8(mode).c_str());
#else
  return std::fopen(path.c_str(), mode);
#endif
}

}  // namespace

void OutputFailures::CannotWrite(std::string_view fileName) {
  console_.Write("Cannot write file ");
  console_.Write(fileName);
  console_.Put('\n');
  ++count_;
}

InputFile::~InputFile() { Close(); }

bool InputFile::Open(const std::string& path) {
  Close();
  std::error_code ec;
  if (std::filesystem::is_directory(SystemPath(path), ec)) return false;
  file_ = OpenFile(path, "rb");
  if (!file_) return false;
  // A file that opens but cannot be read counts as not opened.
  int first = std::fgetc(file_);
  if (first == EOF ? std::ferror(file_) != 0 : std::ungetc(first, file_) == EOF) {
    Close();
    return false;
  }
  auto size = std::filesystem::file_size(SystemPath(path), ec);
  size_ = ec ? 0 : static_cast<size_t>(size);
  path_ = path;
  return true;
}

bool InputFile::Seek(size_t offset) {
  if (!file_) return false;
#ifdef _WIN32
  return _fseeki64(file_, static_cast<__int64>(offset), SEEK_SET) == 0;
#else
  return fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

size_t InputFile::Read(char* data, size_t size) {
  if (!file_) return 0;
  return std::fread(data, 1, size, file_);
}

std::string InputFile::ReadAll() {
  std::string all;
  char chunk[1 << 14];
  size_t n;
  while ((n = Read(chunk, sizeof chunk)) > 0) all.append(chunk, n);
  return all;
}

void InputFile::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

OutputFile::OutputFile() : buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

OutputFile::~OutputFile() { Close(); }

bool OutputFile::Create(const std::string& path, Mode mode, OutputFailures* failures,
                        std::string_view fileName) {
  Close();
  failed_ = false;
  failures_ = failures;
  fileName_.assign(fileName);
  mode_ = mode;
  std::error_code ec;
  if (std::filesystem::is_directory(SystemPath(path), ec)) return false;
  file_ = OpenFile(path, "wb");
  if (!file_) return false;
  // The file has a buffer of its own here, so each flush of it goes straight to the
  // system, and a write that fails is seen where it happens.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  return true;
}

void OutputFile::KeepInMemory(FlushKeeper& keeper, Mode mode) {
  Close();
  failed_ = false;
  failures_ = nullptr;
  mode_ = mode;
  keeper_ = &keeper;
}

void OutputFile::WriteFlush(std::string_view bytes) {
  FlushBuffer();
  if (file_ && !bytes.empty() && !failed_ &&
      std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    Fail();
  }
}

void OutputFile::WriteSlowly(std::string_view text) {
  if (mode_ == Mode::kText) {
    // Each run up to a line feed is copied at once, then the line end as CR LF.
    while (!text.empty()) {
      size_t line = std::min(text.find('\n'), text.size());
      WriteRaw(text.substr(0, line));
      if (line == text.size()) return;
      Put('\n');
      text.remove_prefix(line + 1);
    }
    return;
  }
  WriteRaw(text);
}

void OutputFile::WriteRaw(std::string_view text) {
  while (!text.empty()) {
    if (used_ == kBufferSize) FlushBuffer();
    size_t n = std::min(text.size(), kBufferSize - used_);
    std::memcpy(buffer_.get() + used_, text.data(), n);
    used_ += n;
    text.remove_prefix(n);
  }
}

void OutputFile::FlushBuffer() {
  if (keeper_ && used_ > 0) keeper_->Keep(std::string_view(buffer_.get(), used_));
  if (file_ && used_ > 0 && !failed_ && std::fwrite(buffer_.get(), 1, used_, file_) != used_) {
    Fail();
  }
  used_ = 0;
}

void OutputFile::Fail() {
  if (failed_) return;
  failed_ = true;
  if (failures_) failures_->CannotWrite(fileName_);
}

void OutputFile::Close() {
  FlushBuffer();
  if (file_ && std::fclose(file_) != 0) Fail();
  file_ = nullptr;
  keeper_ = nullptr;
}

std::string PathInFolder(std::string_view folder, std::string_view name) {
  std::string path(folder);
  path.append(name);
  return path;
}

}  // namespace zanthor
