#include "events/event_section.h"

#include "driver/conversion.h"
#include "json/reader.h"

namespace zanthor {

void WriteEventSection(Conversion&, const JReader&, JWriter&) {}

}  // namespace zanthor
