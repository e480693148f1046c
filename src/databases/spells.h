#pragma once

namespace zanthor {

struct Conversion;
class JReader;

// Writes "spells.txt" from the export's "spells" list.
void ConvertSpells(Conversion& conversion, JReader& spells);

}  // namespace zanthor
