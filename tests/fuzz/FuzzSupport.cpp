/*
 * Does the fuzz targets' process-wide set-up lazily through function-local statics, so the first
 * input pays for it and later ones only pass a guard check. Log level and scratch folder are thus
 * settled once per process. A broken property prints its place and aborts, which ends the whole
 * run.
 */
#include "tests/fuzz/FuzzSupport.h"

#include "platform/log/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

void RemoveScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(FuzzSupport::ScratchFolder(), ignored);
}

} // namespace

void FuzzSupport::Prepare() {
    static const bool prepared = [] {
        const char* keep = std::getenv("FUZZ_LOG");
        if (keep == nullptr || std::string(keep) != "1") {
            // One above the highest level: nothing reaches standard error.
            Platform::Log::SetConsoleLevel(
                static_cast<Platform::LogLevel>(static_cast<int>(Platform::LogLevel::Exception) + 1));
        }
        return true;
    }();
    (void)prepared;
}

const std::string& FuzzSupport::ScratchFolder() {
    static const std::string folder = [] {
        std::error_code error;
        std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error) base = "/tmp";
        // The process id gives fuzzers running side by side separate folders, so one cannot empty
        // another's files.
        const std::filesystem::path path = base / ("numberdrop-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path, error);
        if (error) {
            std::fprintf(stderr, "fuzz: cannot create %s: %s\n", path.c_str(), error.message().c_str());
            std::abort();
        }
        return path.string();
    }();
    // Registered after folder is built, so at exit the handler runs before that string is
    // destroyed and can still read the path.
    static const bool cleanedAtExit = [] { return std::atexit(RemoveScratch) == 0; }();
    (void)cleanedAtExit;
    return folder;
}

void FuzzSupport::ClearScratch() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(ScratchFolder(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

void FuzzSupport::Fail(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "fuzz: property broken at %s:%d: %s\n", file, line, condition);
    // abort skips exit handlers, so the scratch folder stays on disk after a finding.
    std::abort();
}
