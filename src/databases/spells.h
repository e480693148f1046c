// Spells: the pass that writes spells.txt from the export's "spells" list.
#pragma once

namespace zanthor {

class Console;
struct DesignFolder;
class JReader;

// Writes "spells.txt" from the export's "spells" list.
void ConvertSpells(const DesignFolder& folder, Console& console, JReader& spells);

}  // namespace zanthor
