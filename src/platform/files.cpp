// Opens, reads, seeks, writes and closes files, checking every write and close, and gives
// each file written its name only when it is whole.
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/console.h"
#include "platform/interruption.h"
#include "platform/wide_text.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

// What a path to be written names, which decides how it is written.
enum class Standing {
  kReplaceable,  // nothing (a dangling link too) or a file that may be written
  kFolder,
  kReadOnlyFile,
  kDevice,  // a device or a pipe, which takes the bytes itself
};

Standing StandingOf(const std::string& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(SystemPath(path), ec);
  switch (status.type()) {
    case std::filesystem::file_type::regular:
#ifdef _WIN32
      if ((status.permissions() & std::filesystem::perms::owner_write) ==
          std::filesystem::perms::none) {
        return Standing::kReadOnlyFile;
      }
#else
      if (access(path.c_str(), W_OK) != 0) return Standing::kReadOnlyFile;
#endif
      return Standing::kReplaceable;
    case std::filesystem::file_type::directory:
      return Standing::kFolder;
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::fifo:
    case std::filesystem::file_type::socket:
      return Standing::kDevice;
    default:
      // Not there, or not to be told: making the file says whether it can be.
      return Standing::kReplaceable;
  }
}

#ifdef _WIN32
std::wstring WidePath(const std::string& path) { return WideFromUtf8(path); }
#endif

// Where the bare file name at the end of a path begins.
size_t NameStart(const std::string& path) {
#ifdef _WIN32
  size_t cut = path.find_last_of("\\/");
#else
  size_t cut = path.find_last_of('/');
#endif
  return cut == std::string::npos ? 0 : cut + 1;
}

// The temporary name of the file at `path`, in its folder: hidden on the systems
// that hide names with a leading dot, and named for the process (and `attempt` after
// the first), so that runs side by side never share one.
std::string TemporaryPath(const std::string& path, unsigned attempt) {
#ifdef _WIN32
  const int process = _getpid();
#else
  const int process = static_cast<int>(getpid());
#endif
  const size_t nameAt = NameStart(path);
  std::string temporary = path.substr(0, nameAt);
  temporary += '.';
  temporary.append(path, nameAt);
  temporary += ".zanthor-";
  temporary += std::to_string(process);
  if (attempt > 0) {
    temporary += '-';
    temporary += std::to_string(attempt);
  }
  temporary += ".tmp";
  return temporary;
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
  switch (StandingOf(path)) {
    case Standing::kFolder:
    case Standing::kReadOnlyFile:
      return false;
    case Standing::kDevice:
      file_ = OpenFile(path, "wb");
      break;
    case Standing::kReplaceable:
      if (!CreateReplacement(path)) return false;
      break;
  }
  if (!file_) return false;
  // The file has a buffer of its own here, so each flush of it goes straight to the
  // system, and a write that fails is seen where it happens.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  return true;
}

bool OutputFile::CreateReplacement(const std::string& path) {
  path_ = path;
  const char* name = path_.c_str() + NameStart(path_);
  // A temporary file of the same name left by a process of the same number, which
  // can only have ended, is passed over.
  constexpr unsigned kAttempts = 100;
  for (unsigned attempt = 0; attempt < kAttempts; ++attempt) {
#ifdef _WIN32
    temporary_ = WidePath(TemporaryPath(path_, attempt));
    HANDLE handle;
    DWORD error;
    {
      FileStep step;
      slot_ = step.Record(temporary_.c_str(), name);
      // Shared for deletion, so that an interruption can remove it while it is open.
      handle = CreateFileW(temporary_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                           nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      error = handle == INVALID_HANDLE_VALUE ? GetLastError() : 0;
      if (error != 0) step.Forget(slot_, false);
    }
    if (error == ERROR_FILE_EXISTS) continue;
    if (error != 0) break;
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), 0);
    if (fd < 0) {
      CloseHandle(handle);
    } else if (!(file_ = _fdopen(fd, "wb"))) {
      _close(fd);
    }
#else
    temporary_ = TemporaryPath(path_, attempt);
    int fd;
    int error;
    {
      FileStep step;
      slot_ = step.Record(temporary_.c_str(), name);
      fd = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      error = fd < 0 ? errno : 0;
      if (error != 0) step.Forget(slot_, false);
    }
    if (error == EEXIST) continue;
    if (error != 0) break;
    // The new file keeps the permissions of the old one it replaces.
    struct stat old {};
    if (lstat(path_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) fchmod(fd, old.st_mode & 0777);
    if (!(file_ = fdopen(fd, "wb"))) close(fd);
#endif
    if (file_) return true;
    FinishReplacement(false);
    return false;
  }
  slot_ = -1;
  temporary_.clear();
  path_.clear();
  return false;
}

// Gives the temporary file its name when `keep`, else (or when it cannot take its
// name) removes it, which leaves the old file of that name.
void OutputFile::FinishReplacement(bool keep) {
  bool renamed = false;
#ifdef _WIN32
  const std::wstring target = WidePath(path_);
#endif
  {
    FileStep step;
#ifdef _WIN32
    if (keep) {
      renamed = MoveFileExW(temporary_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    }
    if (!renamed) DeleteFileW(temporary_.c_str());
#else
    if (keep) renamed = rename(temporary_.c_str(), path_.c_str()) == 0;
    if (!renamed) unlink(temporary_.c_str());
#endif
    step.Forget(slot_, renamed);
  }
  slot_ = -1;
  temporary_.clear();
  path_.clear();
  if (keep && !renamed) Fail();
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
  if (!temporary_.empty()) FinishReplacement(!failed_);
  keeper_ = nullptr;
}

std::string PathInFolder(std::string_view folder, std::string_view name) {
  std::string path(folder);
  path.append(name);
  return path;
}

}  // namespace zanthor
