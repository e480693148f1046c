#include "databases/global_data.h"

#include "driver/conversion.h"
#include "json/reader.h"

namespace zanthor {

void ConvertGlobalData(Conversion&, JReader&) {}

}  // namespace zanthor
