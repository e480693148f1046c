#include "levels/level_file.h"

#include "driver/conversion.h"
#include "json/reader.h"

namespace zanthor {

void ConvertLevels(Conversion&, JReader&, JReader&) {}

}  // namespace zanthor
