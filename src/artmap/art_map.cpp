#include "artmap/art_map.h"

#include "driver/conversion.h"

namespace zanthor {

void LoadArtMap(Conversion&, InputFile&) {}

}  // namespace zanthor
