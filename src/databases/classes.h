#pragma once

namespace zanthor {

struct Conversion;
class JReader;

// Writes "Classes.txt" from the export's "global" object.
void ConvertClasses(Conversion& conversion, JReader& global);

}  // namespace zanthor
