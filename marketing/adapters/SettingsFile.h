#pragma once
// SettingsFile: what the local services' JSON settings files share: the path (an
// environment variable, else a file in the game's data folder), reading the whole file
// (a missing file is quietly the defaults, an unreadable one says so) and the JSON object
// at its top.
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace KaltroGames::Marketing {

class SettingsFile {
public:
    // The path in the environment variable when it is set and not empty, else fileName in
    // the data directory.
    static std::string PathFor(std::string_view variable, std::string_view fileName);
    // The file's text; nothing when the path is empty, no file is there, or it cannot be
    // read (one error line naming source). *loaded (when given) tells whether it was read.
    static std::optional<std::string> ReadText(const std::string& path, const std::string& source, bool* loaded);
    // The text's top-level JSON object; false with one error line naming source when the
    // text is not one.
    static bool ParseObject(std::string_view jsonText, const std::string& source, nlohmann::json& object);
};

} // namespace KaltroGames::Marketing
