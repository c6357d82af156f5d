/*
 * Finds, reads and parses a JSON settings file in three separate steps. A caller takes the path
 * from PathFor, hands it to ReadText and gives the text to ParseObject. Failures come back as an
 * empty optional or false and are not thrown by the parser; putting the defaults in place is left
 * to the caller.
 */
#include "marketing/adapters/SettingsFile.h"

#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace KaltroGames::Marketing {

std::string SettingsFile::PathFor(std::string_view variable, std::string_view fileName) {
    // The name is copied into a string because getenv needs a terminating zero, which a
    // string_view does not promise.
    if (const char* path = std::getenv(std::string(variable).c_str()); path != nullptr && *path != '\0') return path;
    return Platform::SettingsStore::DataDirectory() + "/" + std::string(fileName);
}

std::optional<std::string> SettingsFile::ReadText(const std::string& path, const std::string& source, bool* loaded) {
    // Cleared first, so each early return below leaves it false.
    if (loaded != nullptr) *loaded = false;
    std::error_code error;
    // The error_code overload does not throw; a path that cannot be examined is treated like a
    // missing file, without a log line.
    if (path.empty() || !std::filesystem::exists(path, error)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    if (file) contents << file.rdbuf();
    // Looks at the state of the file, not of contents: an empty file marks only contents as
    // failed, so it still counts as read and gives an empty text.
    if (!file || file.bad()) {
        Platform::Log::Error(source + ": the file cannot be read; the defaults are used");
        return std::nullopt;
    }
    if (loaded != nullptr) *loaded = true;
    return contents.str();
}

bool SettingsFile::ParseObject(std::string_view jsonText, const std::string& source, nlohmann::json& object) {
    // With exceptions turned off, bad JSON gives a discarded value. The target is overwritten
    // either way, so after false it holds no usable settings.
    object = nlohmann::json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    // Valid JSON of another kind, such as [1, 2], is refused too.
    if (object.is_discarded() || !object.is_object()) {
        Platform::Log::Error(source + ": not a JSON object; the defaults are used");
        return false;
    }
    return true;
}

} // namespace KaltroGames::Marketing
