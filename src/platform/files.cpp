// Opens, reads, seeks, writes and closes files, checking every write and close, and gives
// each file written its name only when it is whole.
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/console.h"
#include "platform/interruption.h"
#include "platform/threads.h"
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
#if defined(__linux__)
#include <sys/vfs.h>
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

namespace {

// Ends the hold `hold` on an old file (OldFiles) at once.
void LetGoNow(int hold) {
#if !defined(_WIN32)
  if (hold >= 0) close(hold);
#else
  (void)hold;
#endif
}

// Gives the temporary file its name when `keep`, else removes it, which leaves the old
// file of that name; false when it was to be kept and could not take its name (it is
// then removed too).
bool FinishReplacement(OutputFile::Replacement& file, bool keep) {
  bool renamed = false;
#ifdef _WIN32
  const std::wstring target = WidePath(file.path);
#endif
  {
    FileStep step;
#ifdef _WIN32
    if (keep) {
      renamed = MoveFileExW(file.temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    }
    if (!renamed) DeleteFileW(file.temporary.c_str());
#else
    if (keep) renamed = rename(file.temporary.c_str(), file.path.c_str()) == 0;
    if (!renamed) unlink(file.temporary.c_str());
#endif
    step.Forget(file.slot, renamed);
  }
  file.slot = -1;
  return renamed || !keep;
}

}  // namespace

// The holds let go of, and the thread that lets go of them.
struct OldFiles::State {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<int> holds;  // let go of, not yet let go
  bool busy = false;       // the thread is letting go of some
  bool ending = false;
  WorkerThread thread;
};

OldFiles::OldFiles() = default;

OldFiles::~OldFiles() {
  if (!state_) return;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->ending = true;
  }
  state_->changed.notify_all();
  state_->thread.Join();
}

int OldFiles::Hold(const std::string& path) const {
#if defined(O_PATH)
  // A hold that opens nothing: no device is opened, no pipe waited for, no link followed.
  const int hold = open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
#if defined(POSIX_FADV_DONTNEED)
  // The old file's bytes the system keeps in memory are let go of now, on this thread,
  // rather than all at once when it is let go of: they are only read again should the
  // run be stopped before the new file takes its name, from the disk, as they are.
  struct stat held {};
  if (hold >= 0 && fstat(hold, &held) == 0 && S_ISREG(held.st_mode)) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat opened {};
    if (fd >= 0 && fstat(fd, &opened) == 0 && opened.st_dev == held.st_dev &&
        opened.st_ino == held.st_ino) {
      posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    }
    if (fd >= 0) close(fd);
  }
#endif
  return hold;
#else
  (void)path;
  return -1;
#endif
}

void OldFiles::LetGo(int hold) {
  if (hold < 0) return;
  try {
    if (!state_) {
      auto state = std::make_unique<State>();
      State& s = *state;
      const bool started = s.thread.Start([&s] {
        std::unique_lock<std::mutex> lock(s.mutex);
        for (;;) {
          s.changed.wait(lock, [&s] { return !s.holds.empty() || s.ending; });
          if (s.holds.empty()) return;
          std::vector<int> holds;
          holds.swap(s.holds);
          s.busy = true;
          lock.unlock();
          for (int h : holds) LetGoNow(h);
          lock.lock();
          s.busy = false;
          s.changed.notify_all();
        }
      });
      if (!started) {
        LetGoNow(hold);
        return;
      }
      state_ = std::move(state);
    }
    {
      std::lock_guard<std::mutex> lock(state_->mutex);
      state_->holds.push_back(hold);
    }
    state_->changed.notify_all();
  } catch (const std::exception&) {
    LetGoNow(hold);  // no memory for the thread or the list: at once
  }
}

void OldFiles::Wait() {
  if (!state_) return;
  std::unique_lock<std::mutex> lock(state_->mutex);
  state_->changed.wait(lock, [this] { return state_->holds.empty() && !state_->busy; });
}

OutputFile::OutputFile() : buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

OutputFile::~OutputFile() { Close(); }

bool OutputFile::Create(const std::string& path, Mode mode, OutputFailures* failures,
                        std::string_view fileName) {
  return Begin(path, mode, failures, fileName, nullptr);
}

bool OutputFile::CreateAhead(const std::string& path, Mode mode, AheadFiles& ahead,
                             std::string_view fileName) {
  if (Begin(path, mode, nullptr, fileName, &ahead)) return true;
  ahead.failed_ = true;
  return false;
}

bool OutputFile::Begin(const std::string& path, Mode mode, OutputFailures* failures,
                       std::string_view fileName, AheadFiles* ahead) {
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
      // A device or a pipe takes each byte when it is written, so it is never ahead.
      if (ahead != nullptr) return false;
      file_ = OpenFile(path, "wb");
      break;
    case Standing::kReplaceable:
      if (ahead != nullptr) {
        // Room for the file among those that take their names later, made now so that
        // closing it (in a destructor too) never allocates.
        ahead->closed_.reserve(ahead->closed_.size() + ahead->open_ + 1);
      }
      if (!CreateReplacement(path, fileName, ahead != nullptr)) return false;
      if (ahead != nullptr) {
        ahead_ = ahead;
        ++ahead->open_;
      }
      break;
  }
  if (!file_) return false;
  // The file has a buffer of its own here, so each flush of it goes straight to the
  // system, and a write that fails is seen where it happens.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  return true;
}

bool OutputFile::CreateReplacement(const std::string& path, std::string_view fileName, bool ahead) {
  auto replacement = std::make_unique<Replacement>();
  Replacement& made = *replacement;
  made.path = path;
  made.fileName.assign(fileName);
  const char* name = made.path.c_str() + NameStart(made.path);
  // A temporary file of the same name left by a process of the same number, which
  // can only have ended, is passed over; so is one of this process that another file
  // of the same name, written ahead, has.
  constexpr unsigned kAttempts = 100;
  for (unsigned attempt = 0; attempt < kAttempts; ++attempt) {
#ifdef _WIN32
    made.temporary = WidePath(TemporaryPath(made.path, attempt));
    HANDLE handle;
    DWORD error;
    {
      FileStep step;
      made.slot = step.Record(made.temporary.c_str(), name, ahead);
      // An interruption could not remove the file written ahead that it does not
      // know: it is written in its turn.
      if (ahead && made.slot < 0) return false;
      // Shared for deletion, so that an interruption can remove it while it is open.
      handle =
          CreateFileW(made.temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      error = handle == INVALID_HANDLE_VALUE ? GetLastError() : 0;
      if (error != 0) step.Forget(made.slot, false);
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
    made.temporary = TemporaryPath(made.path, attempt);
    int fd;
    int error;
    {
      FileStep step;
      made.slot = step.Record(made.temporary.c_str(), name, ahead);
      // An interruption could not remove the file written ahead that it does not
      // know: it is written in its turn.
      if (ahead && made.slot < 0) return false;
      fd = open(made.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      error = fd < 0 ? errno : 0;
      if (error != 0) step.Forget(made.slot, false);
    }
    if (error == EEXIST) continue;
    if (error != 0) break;
    // The new file keeps the permissions of the old one it replaces.
    struct stat old {};
    if (lstat(made.path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
      fchmod(fd, old.st_mode & 0777);
      made.replacesFile = true;
    }
    if (!(file_ = fdopen(fd, "wb"))) close(fd);
#endif
    if (file_) {
      replacement_ = std::move(replacement);
      return true;
    }
    FinishReplacement(made, false);
    return false;
  }
  return false;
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

namespace {

// Starts writing the bytes of a file written ahead out to the disk, where the file
// system would do it when the file takes the name of the one it replaces (so that a
// crash leaves one or the other whole): ext2 to ext4. Started here, it is done on the
// thread that wrote the file rather than on the one that gives the files their names
// in turn; elsewhere the bytes go out when the system likes, as they would.
void StartWritingOut([[maybe_unused]] std::FILE* file) {
#if defined(__linux__)
  constexpr decltype(statfs::f_type) kExtendedFileSystem = 0xEF53;
  struct statfs fileSystem {};
  const int fd = fileno(file);
  if (fstatfs(fd, &fileSystem) == 0 && fileSystem.f_type == kExtendedFileSystem) {
    sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  }
#endif
}

}  // namespace

void OutputFile::Close() {
  FlushBuffer();
  if (file_ && ahead_ != nullptr && !failed_ && replacement_->replacesFile) StartWritingOut(file_);
  if (file_ && std::fclose(file_) != 0) Fail();
  file_ = nullptr;
  if (ahead_ != nullptr) {
    // The file takes its name in its turn, unless it is not whole.
    --ahead_->open_;
    if (failed_) {
      ahead_->failed_ = true;
      FinishReplacement(*replacement_, false);
    } else {
      if (ahead_->oldFiles_ != nullptr) {
        replacement_->oldFile = ahead_->oldFiles_->Hold(replacement_->path);
      }
      ahead_->closed_.push_back(std::move(replacement_));  // room was made when it began
    }
    replacement_.reset();
    ahead_ = nullptr;
    return;
  }
  if (replacement_) {
    if (!FinishReplacement(*replacement_, !failed_)) Fail();
    replacement_.reset();
  }
}

AheadFiles::~AheadFiles() {
  for (auto& file : closed_) {
    if (!file) continue;
    FinishReplacement(*file, false);
    LetGoNow(file->oldFile);  // not replaced: nothing is freed
  }
}

void AheadFiles::BeginTurn() {
  FileStep step;
  for (auto& file : closed_) step.TakeTurn(file->slot);
}

void AheadFiles::TakeNames(OutputFailures* failures) {
  for (auto& file : closed_) {
    if (!FinishReplacement(*file, true)) {
      LetGoNow(file->oldFile);  // not replaced: nothing is freed
      if (failures != nullptr) failures->CannotWrite(file->fileName);
    } else if (oldFiles_ != nullptr) {
      oldFiles_->LetGo(file->oldFile);
    }
    file.reset();
  }
  closed_.clear();
}

std::string PathInFolder(std::string_view folder, std::string_view name) {
  std::string path(folder);
  path.append(name);
  return path;
}

}  // namespace zanthor
