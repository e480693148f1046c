#include "databases/spells.h"

#include "driver/conversion.h"
#include "json/reader.h"

namespace zanthor {

void ConvertSpells(Conversion&, JReader&) {}

}  // namespace zanthor
