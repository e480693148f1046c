// Classes: writes Classes.txt from the export's "global" object; each class's starting items.
#pragma once

#include <string_view>
#include <vector>

namespace zanthor {

class Console;
struct DesignFolder;
class JReader;

// Writes "Classes.txt" from the export's "global" object.
void ConvertClasses(const DesignFolder& folder, Console& console, JReader& global);

// The items a class template ("Fighter", "Magic-User", ...) starts with at the
// design's starting-equipment level; none for a level text the template does not know.
std::vector<std::string_view> StartingEquipment(std::string_view className, std::string_view level);

}  // namespace zanthor
