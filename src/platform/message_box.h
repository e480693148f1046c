#pragma once

#include <string_view>

namespace zanthor {

// Shows a fatal error to the user: a modal box titled "Error" on Windows, one line
// "Error: <text>" on standard error elsewhere.
void ShowErrorBox(std::string_view text);

// One line of detail on standard error (never shown in a box).
void WriteErrorDetail(std::string_view text);

}  // namespace zanthor
