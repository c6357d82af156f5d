/*
 * Reads a configuration file whole and parses it into a JSON object for the caller. Read builds on
 * ReadText and logs one error for whichever step fails: reading, parsing or the check for an
 * object at the root.
 */
#include "core/config/ConfigFile.h"

#include "platform/log/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

bool ConfigFile::ReadText(const std::string& path, std::string& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) return false;
    // An empty file still counts as read; Read then rejects its text as invalid JSON.
    out = std::move(text).str();
    return true;
}

bool ConfigFile::Read(const std::string& path, std::string_view recordName, nlohmann::json& out) {
    const std::string record(recordName);
    std::string text;
    if (!ReadText(path, text)) {
        Platform::Log::Error(record + ": cannot read the configuration file \"" + path + "\"; using the defaults");
        return false;
    }
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        Platform::Log::Error(record + ": the configuration file \"" + path +
                             "\" is not valid JSON; using the defaults");
        return false;
    }
    // Valid JSON of another kind is refused too: a file holding [1, 2] is reported as an array.
    if (!parsed.is_object()) {
        Platform::Log::Error(record + ": the configuration file \"" + path + "\" holds " + parsed.type_name() +
                             ", not a JSON object; using the defaults");
        return false;
    }
    // Reached only on success, so after a failure out still holds the caller's values.
    out = std::move(parsed);
    return true;
}
