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

// What a path names, links followed.
enum class PathKind {
  kFolder,
  kFile,     // a regular file
  kOther,    // a device, a pipe, a socket
  kMissing,  // nothing at all
  kUnknown,  // it cannot be looked at: `reason` says why, in the system's words
};
PathKind KindOfPath(const std::string& path, std::string& reason);

}  // namespace zanthor
