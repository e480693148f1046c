#include "platform/files.h"

#include <filesystem>
#include <system_error>

namespace zanthor {

InputFile::~InputFile() { Close(); }

bool InputFile::Open(const std::string& path) {
  Close();
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) return false;
  // A file that opens but cannot be read counts as not opened.
  int first = std::fgetc(file_);
  if (first == EOF ? std::ferror(file_) != 0 : std::ungetc(first, file_) == EOF) {
    Close();
    return false;
  }
  auto size = std::filesystem::file_size(path, ec);
  size_ = ec ? 0 : static_cast<size_t>(size);
  return true;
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

OutputFile::~OutputFile() { Close(); }

bool OutputFile::Create(const std::string& path, Mode mode) {
  Close();
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;
  file_ = std::fopen(path.c_str(), "wb");
  mode_ = mode;
  buffer_.reserve(kFlushSize + 1024);
  return file_ != nullptr;
}

void OutputFile::Write(std::string_view text) {
  if (mode_ == Mode::kRaw) {
    buffer_.append(text);
    if (buffer_.size() >= kFlushSize) FlushBuffer();
    return;
  }
  for (char c : text) Put(c);
}

void OutputFile::FlushBuffer() {
  if (file_ && !buffer_.empty()) std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
  buffer_.clear();
}

void OutputFile::Close() {
  FlushBuffer();
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

std::string PathInFolder(std::string_view folder, std::string_view name) {
  std::string path(folder);
  path.append(name);
  return path;
}

}  // namespace zanthor
