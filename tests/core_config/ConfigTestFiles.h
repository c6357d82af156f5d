#pragma once
// Temporary files for the configuration tests, removed when the test ends.
#include <string>
#include <string_view>

class ConfigTestFile {
public:
    // Writes text to a new file in the test's temporary folder.
    explicit ConfigTestFile(std::string_view text);
    ~ConfigTestFile();
    ConfigTestFile(const ConfigTestFile&) = delete;
    ConfigTestFile& operator=(const ConfigTestFile&) = delete;

    const std::string& Path() const { return _path; }

private:
    std::string _path;
};

// A path in the temporary folder where no file exists.
std::string MissingConfigPath();
// The shipped data file of that name ("GameConfigs.json").
std::string DataFilePath(std::string_view name);
