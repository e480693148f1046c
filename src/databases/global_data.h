#pragma once

namespace zanthor {

struct Conversion;
class JReader;

// Writes "GlobalData.txt" from the export's "global" object and the LevelTable.
void ConvertGlobalData(Conversion& conversion, JReader& global);

}  // namespace zanthor
