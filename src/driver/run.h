#pragma once

#include <string>
#include <vector>

namespace zanthor {

class Console;

// One whole run of the converter on its command-line arguments (without the
// program name). Returns the exit status: 0 after the closing prompt, 1 when a
// fatal error ended the run.
int RunConverter(const std::vector<std::string>& args, Console& console);

}  // namespace zanthor
