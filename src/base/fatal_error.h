// The one exception of the program, and the calls that raise it.
#pragma once

#include <cstdint>
#include <string>

namespace zanthor {

// The one exception of the program. Every layer raises it; the driver catches it
// once, where a failure becomes a message and an exit status.
struct FatalError {
  enum class Kind {
    kReported,     // ReportFatal: the message is shown in a box, then "JReader error"
    kReaderError,  // raised by the export reader: the message is kept, only "JReader error" shows
  };
  Kind kind;
  std::string message;
  uint32_t line = 0;  // where a reader error was found
};

// Ends the run. The driver's handler, where the exception lands, prints the banner
// and shows `message` in a box; nothing prints between the two.
[[noreturn]] void ReportFatal(std::string message);

// "Not Implemetned %x" with `code` in lower-case hexadecimal, through ReportFatal.
[[noreturn]] void ReportNotImplemented(uint32_t code);

// A structural error of the export reader; `line` says where.
[[noreturn]] void RaiseReaderError(std::string message, uint32_t line);

}  // namespace zanthor
