#include "platform/message_box.h"

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace zanthor {

void ShowErrorBox(std::string_view text) {
  if constexpr (kErrorBoxSink == ErrorBoxSink::kDiscard) return;
#ifdef _WIN32
  if constexpr (kErrorBoxSink == ErrorBoxSink::kModalBox) {
    std::string z(text);
    MessageBoxA(nullptr, z.c_str(), "Error", MB_OK);
    return;
  }
#endif
  std::string line = "Error: ";
  line.append(text);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

void WriteErrorDetail(std::string_view text) {
  if constexpr (kErrorBoxSink == ErrorBoxSink::kDiscard) return;
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace zanthor
