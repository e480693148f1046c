// One whole run of the converter on its command-line arguments, to its exit status.
#pragma once

#include <string>
#include <vector>

namespace zanthor {

class Console;

// One whole run of the converter on its command-line arguments (without the
// program name). Returns the exit status: 0 after the closing prompt, 1 when a
// fatal error ended the run or when an output file was not written whole (it
// could not be created, or a write or its close failed). `threads` bounds the threads
// the conversion runs on (0: as many as pay); the bytes written are the same for any.
int RunConverter(const std::vector<std::string>& args, Console& console, unsigned threads = 0);

}  // namespace zanthor
