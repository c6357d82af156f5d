#pragma once
// ConfigFile: reads a configuration asset's JSON file for the record loaders. Never throws;
// a missing, unreadable or malformed file gives an error line naming the record and the path.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

class ConfigFile {
public:
    // The parsed JSON object of the file at path; false (and out untouched) on any fault.
    static bool Read(const std::string& path, std::string_view recordName, nlohmann::json& out);
    // The whole text of a file; false when it cannot be opened or read.
    static bool ReadText(const std::string& path, std::string& out);
};
