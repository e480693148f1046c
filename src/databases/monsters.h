#pragma once

namespace zanthor {

struct Conversion;
class JReader;

// Writes "monsters.txt" from the export's "monsters" list.
void ConvertMonsters(Conversion& conversion, JReader& monsters);

}  // namespace zanthor
