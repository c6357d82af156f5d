// Every test program runs with a data folder of its own: XDG_DATA_HOME (and XDG_CACHE_HOME, where
// the baked font atlas is kept) point into a fresh temporary folder (removed at exit) and
// NUMBERDROP_STORE is cleared, so no test reads or writes
// the player's save, analytics or remote values, whatever the caller's environment holds; and
// NUMBERDROP_TEST_ADS is 1 (the test ad platform). Tests that need another folder set their
// own. Linked into each test program by game_test().
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

class TestDataHome {
public:
    TestDataHome() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "numberdrop-test-XXXXXX").string();
        if (ec || ::mkdtemp(pattern.data()) == nullptr) {
            // Never fall back to the player's folder.
            std::fprintf(stderr, "tests: no temporary data folder could be made; not running\n");
            std::_Exit(1);
        }
        _folder = pattern;
        ::setenv("XDG_DATA_HOME", _folder.c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (_folder + "/cache").c_str(), 1);
        ::unsetenv("NUMBERDROP_STORE");
        // The test advertisement platform, whose placeholder panels tests answer in code;
        // a test of the simulated advertisement service sets it to "0".
        ::setenv("NUMBERDROP_TEST_ADS", "1", 1);
    }
    ~TestDataHome() {
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }
    TestDataHome(const TestDataHome&) = delete;
    TestDataHome& operator=(const TestDataHome&) = delete;

private:
    std::string _folder;
};

const TestDataHome home;

} // namespace
