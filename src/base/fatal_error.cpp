// Raises the one exception: a fatal report, a code not implemented, a reader error.
#include "base/fatal_error.h"

#include <cstdio>

namespace zanthor {

void ReportFatal(std::string message) {
  throw FatalError{FatalError::Kind::kReported, std::move(message), 0};
}

void ReportNotImplemented(uint32_t code) {
  char text[32];
  std::snprintf(text, sizeof text, "Not Implemetned %x", code);
  ReportFatal(text);
}

void RaiseReaderError(std::string message, uint32_t line) {
  throw FatalError{FatalError::Kind::kReaderError, std::move(message), line};
}

}  // namespace zanthor
