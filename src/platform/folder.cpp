// Lists the files of a folder in byte order, and tells whether a path is a folder.
#include "platform/folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/wide_text.h"

namespace zanthor {

bool ListFolderFiles(const std::string& folder, std::vector<std::string>& names) {
  std::error_code error;
  std::filesystem::directory_iterator it(SystemPath(folder.empty() ? std::string(".") : folder),
                                         error);
  if (error) return false;
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) return false;
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    names.push_back(Utf8Path(it->path().filename()));
  }
  if (error) return false;
  std::sort(names.begin(), names.end());
  return true;
}

bool IsFolder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(SystemPath(path), error);
}

}  // namespace zanthor
