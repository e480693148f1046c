#pragma once

#include <string_view>

namespace zanthor {

// Where fatal errors are shown. The build chooses: the modal box titled "Error" on
// Windows, one line "Error: <text>" on standard error elsewhere. A build may name
// another place with ZANTHOR_ERROR_BOX_SINK (one of the kinds below), as a fuzzing
// build does to stay quiet; a new kind is one more enumerator and one more case.
enum class ErrorBoxSink {
  kModalBox,       // the real box (Windows only)
  kStandardError,  // "Error: <text>" lines on standard error
  kDiscard,        // nothing at all, detail lines included (fuzzing)
};

inline constexpr ErrorBoxSink kErrorBoxSink =
#if defined(ZANTHOR_ERROR_BOX_SINK)
    ErrorBoxSink::ZANTHOR_ERROR_BOX_SINK;
#elif defined(_WIN32)
    ErrorBoxSink::kModalBox;
#else
    ErrorBoxSink::kStandardError;
#endif

// Shows a fatal error to the user.
void ShowErrorBox(std::string_view text);

// One line of detail on standard error (never shown in a box).
void WriteErrorDetail(std::string_view text);

}  // namespace zanthor
