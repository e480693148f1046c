// Folders: the files directly in one, and whether a path names one.
#pragma once

#include <string>
#include <vector>

namespace zanthor {

// The names of the files (not folders) directly in `folder`, a prefix that ends in
// its separator or is empty for the current folder, sorted by byte value. False
// when the folder cannot be listed.
bool ListFolderFiles(const std::string& folder, std::vector<std::string>& names);

// Whether `path` names an existing folder.
bool IsFolder(const std::string& path);

}  // namespace zanthor
