// UTF-8 to UTF-16 and back with the system's own conversions (Windows only).
#include "platform/wide_text.h"

#include <windows.h>

#include <climits>

namespace zanthor {

// Without MB_ERR_INVALID_CHARS (and its counterpart) the system puts U+FFFD for what
// cannot be converted, so a bad byte costs one character, never the whole text. A
// length of 0 makes both calls fail, hence the early return; the program's paths
// and messages are far shorter than INT_MAX.

std::wstring WideFromUtf8(std::string_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  int size = static_cast<int>(text.size());
  int wideSize = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  if (wideSize <= 0) return {};
  std::wstring wide(static_cast<size_t>(wideSize), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), wideSize);
  return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  int size = static_cast<int>(text.size());
  int utf8Size = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (utf8Size <= 0) return {};
  std::string utf8(static_cast<size_t>(utf8Size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), utf8Size, nullptr, nullptr);
  return utf8;
}

}  // namespace zanthor
