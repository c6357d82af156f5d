/*
 * Gives the configuration tests their file paths and ties a temporary file's life to an object:
 * the constructor writes the text, tests load it through Path(), and the destructor deletes it.
 * Temporary names come from one helper, which joins the running test's name with a process-wide
 * counter.
 */
#include "tests/core_config/ConfigTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

std::string NewPath() {
    // Separates several files made by one test: the first call ends in _1.json, the next in
    // _2.json.
    static int counter = 0;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test != nullptr ? std::string(test->test_suite_name()) + "_" + test->name() : "config";
    for (char& c : name) {
        // Parameterized tests have '/' in their names, which would be read as a folder.
        if (c == '/') c = '_';
    }
    return (std::filesystem::path(::testing::TempDir()) / (name + "_" + std::to_string(++counter) + ".json")).string();
}

} // namespace

ConfigTestFile::ConfigTestFile(std::string_view text) : _path(NewPath()) {
    std::ofstream file(_path, std::ios::binary | std::ios::trunc);
    file << text;
}

ConfigTestFile::~ConfigTestFile() {
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code error;
    std::filesystem::remove(_path, error);
}

std::string MissingConfigPath() {
    std::string path = NewPath();
    std::error_code error;
    std::filesystem::remove(path, error);
    return path;
}

std::string DataFilePath(std::string_view name) { return std::string(GAME_DATA_DIR) + "/" + std::string(name); }
