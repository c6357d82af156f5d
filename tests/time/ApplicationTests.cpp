// The application service: opening web addresses (only http/https, never through a shell)
// and what is left behind by the browser launcher.
#include "platform/time/Application.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Children of this process that have exited but were never waited for.
int ZombieChildren() {
    int count = 0;
    const std::string self = std::to_string(getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!stat || !std::getline(stat, line)) continue;
        // pid (name) state ppid ...: the name may hold spaces, so read after the last ')'.
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state, parent;
        rest >> state >> parent;
        if (state == "Z" && parent == self) ++count;
    }
    return count;
}

class BrowserLauncher : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Application::ResetForTests();
        _dir = std::filesystem::temp_directory_path() / ("launcher-" + std::to_string(getpid()));
        std::filesystem::create_directories(_dir);
        // A stand-in for xdg-open that records its argument and exits at once.
        const auto script = _dir / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << (_dir / "opened").string() << "\"\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        _oldPath = path != nullptr ? path : "";
        setenv("PATH", (_dir.string() + ":" + _oldPath).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", _oldPath.c_str(), 1);
        std::filesystem::remove_all(_dir);
        Platform::Application::ResetForTests();
    }
    std::string Opened() const {
        std::ifstream file(_dir / "opened");
        std::string text;
        std::getline(file, text);
        return text;
    }

    std::filesystem::path _dir;
    std::string _oldPath;
};

TEST_F(BrowserLauncher, OpensTheAddressAsOneArgumentAndLeavesNoZombie) {
    const std::string url = "https://example.org/privacy?a=1&b=$(touch%20x);echo";
    ASSERT_TRUE(Platform::Application::OpenUrl(url));
    bool reaped = false;
    for (int i = 0; i < 300 && !reaped; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        reaped = Opened() == url && ZombieChildren() == 0;
    }
    EXPECT_EQ(Opened(), url);
    EXPECT_TRUE(reaped) << "the launcher's process was not waited for";
}

TEST_F(BrowserLauncher, RefusesAddressesThatAreNotWebAddresses) {
    Platform::LogCapture log;
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "", "ftp://example.org"}) {
        EXPECT_FALSE(Platform::Application::OpenUrl(url)) << url;
    }
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 4);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Opened(), "");
}

} // namespace
