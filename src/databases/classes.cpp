#include "databases/classes.h"

#include "driver/conversion.h"
#include "json/reader.h"

namespace zanthor {

void ConvertClasses(Conversion&, JReader&) {}

}  // namespace zanthor
