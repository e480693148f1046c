#include "databases/monsters.h"

#include "driver/conversion.h"
#include "json/reader.h"

namespace zanthor {

void ConvertMonsters(Conversion&, JReader&) {}

}  // namespace zanthor
