// Lists the files of a folder in byte order, and tells whether a path is a folder.
#include "platform/folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/wide_text.h"

namespace zanthor {

// Looks at the file system through the error-code overloads of std::filesystem, so a failed lookup
// comes back as a return value and not as an exception.
bool ListFolderFiles(const std::string& folder, std::vector<std::string>& names) {
  std::error_code error;
  std::filesystem::directory_iterator it(SystemPath(folder.empty() ? std::string(".") : folder),
                                         error);
  if (error) return false;
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) return false;
    std::error_code typeError;
    // An entry whose type cannot be read, such as one deleted meanwhile, is skipped and does not
    // fail the listing.
    if (!it->is_regular_file(typeError)) continue;
    names.push_back(Utf8Path(it->path().filename()));
  }
  // A failed increment makes the iterator equal to the end, so the loop stops as if finished; only
  // this test tells the two apart. Names already appended stay in `names`.
  if (error) return false;
  std::sort(names.begin(), names.end());
  return true;
}

bool IsFolder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(SystemPath(path), error);
}

PathKind KindOfPath(const std::string& path, std::string& reason) {
  std::error_code error;
  std::filesystem::file_status status = std::filesystem::status(SystemPath(path), error);
  // Tested before the general error, since a missing path can set `error` too and would otherwise
  // come back as kUnknown.
  if (status.type() == std::filesystem::file_type::not_found ||
      error == std::errc::no_such_file_or_directory) {
    return PathKind::kMissing;
  }
  if (error) {
    reason = error.message();
    return PathKind::kUnknown;
  }
  if (std::filesystem::is_directory(status)) return PathKind::kFolder;
  if (std::filesystem::is_regular_file(status)) return PathKind::kFile;
  return PathKind::kOther;
}

}  // namespace zanthor
