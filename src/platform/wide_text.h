// Paths and texts between the program's UTF-8 and the wide characters of Windows.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zanthor {

// Every path and text inside the program is UTF-8. Windows names its files in UTF-16
// and reads the UTF-8 of its narrow calls in the ANSI code page, so on Windows each
// file, folder and box call goes through these.
#ifdef _WIN32
// The UTF-16 of `text`; a byte that begins no valid sequence becomes U+FFFD.
std::wstring WideFromUtf8(std::string_view text);
// The UTF-8 of `text`; a surrogate without its pair becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view text);
#endif

// The system's path for the UTF-8 `path`.
inline std::filesystem::path SystemPath(const std::string& path) {
#ifdef _WIN32
  return std::filesystem::path(WideFromUtf8(path));
#else
  return std::filesystem::path(path);
#endif
}

// The UTF-8 of a path the system gave.
inline std::string Utf8Path(const std::filesystem::path& path) {
#ifdef _WIN32
  return Utf8FromWide(path.native());
#else
  return path.string();
#endif
}

}  // namespace zanthor
