#pragma once
// MapDescriptionReader: reads map files (the JSON format documented in MapDescription.h).
// A file that cannot be read or lacks its id or kind is an error line and no map; a field of
// the wrong shape is an error line naming the file and field, and keeps that field's default.
// Every number of a map, alone or inside a vector or size, must lie within -1e6..1e6 (so no
// float of a built map can become infinite); one outside is such a fault too.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/maps/MapDescription.h"

class MapDescriptionReader {
public:
    // The map in the file; none (with an error line) when it cannot stand.
    static std::optional<MapDescription> ReadFile(const std::string& path);
    // The same from text; sourceName names the record in log lines.
    static std::optional<MapDescription> ReadText(std::string_view text, std::string_view sourceName);
    // Every "*.json" of a folder, in file-name order; unreadable files are skipped (error lines).
    static std::vector<MapDescription> ReadFolder(const std::string& folder);
    // data/maps of the repository the game runs from (GAME_DATA_DIR when defined at build time).
    static std::string DefaultFolder();
};
