#include "databases/items.h"

#include "driver/conversion.h"
#include "json/reader.h"

namespace zanthor {

bool ItemNameExists(const Conversion&, std::string_view) { return false; }

void ConvertItems(Conversion&, JReader&) {}

}  // namespace zanthor
