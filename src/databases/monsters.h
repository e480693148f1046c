// Monsters: the pass that writes monsters.txt from the export's "monsters" list.
#pragma once

namespace zanthor {

class Console;
struct DesignFolder;
class JReader;

// Writes "monsters.txt" from the export's "monsters" list.
void ConvertMonsters(const DesignFolder& folder, Console& console, JReader& monsters);

}  // namespace zanthor
