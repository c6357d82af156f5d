#pragma once
// Shared set-up for the wallet tests: a settings store on a fresh temporary file and a
// published configuration per test.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/config/GameConfigs.h"
#include "platform/store/SettingsStore.h"

class WalletTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        _dir = std::filesystem::temp_directory_path() /
               ("wallet-tests-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(_dir);
        ASSERT_TRUE(Platform::SettingsStore::Open((_dir / "settings.db").string()));
        _configs.StartingMoney = 150;
        _configs.StartingIAPMoney = 25;
        _configs.Initialize();
    }
    void TearDown() override {
        Platform::SettingsStore::Close();
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }

    GameConfigs _configs;
    std::filesystem::path _dir;
};
