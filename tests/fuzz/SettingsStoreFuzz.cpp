// Fuzz target: the settings store opened on a fuzzed database file. The input is written as
// the store's file, the store is opened on it, every key that can be found is read as every
// kind, one value is written, and the store is closed and opened again: the written value must
// be there whenever the file could be used. Only the store's public interface is called.
//
// The store cannot list its keys, so the keys read are the game's own names plus every run of
// printable characters in the file (SQLite keeps short texts as plain bytes in its pages).
#include "core/constants/PlayerPrefKeys.h"
#include "platform/store/SettingsStore.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

namespace {

constexpr size_t MaxKeys = 256;

void ReadEveryKind(std::string_view key) {
    using Platform::SettingsStore;
    (void)SettingsStore::HasKey(key);
    (void)SettingsStore::GetInt(key, 3);
    (void)SettingsStore::GetFloat(key, 0.5f);
    (void)SettingsStore::GetString(key, "default");
}

std::set<std::string> KeysIn(const uint8_t* data, size_t size) {
    std::set<std::string> keys;
    std::string run;
    for (size_t i = 0; i <= size && keys.size() < MaxKeys; ++i) {
        const bool printable = i < size && data[i] >= 0x20 && data[i] < 0x7f;
        if (printable && run.size() < 64) {
            run += static_cast<char>(data[i]);
            continue;
        }
        if (run.size() >= 2) {
            keys.insert(run);
            // A key often runs on into the value text stored beside it; its prefixes too.
            for (size_t n = 2; n < run.size() && keys.size() < MaxKeys; ++n) keys.insert(run.substr(0, n));
        }
        run.clear();
    }
    return keys;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Platform::SettingsStore;
    FuzzSupport::Prepare();
    FuzzSupport::ClearScratch(); // the last input's file, journal and moved-aside copies
    const std::string path = FuzzSupport::ScratchFolder() + "/settings.db";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        FUZZ_CHECK(out.good());
    }

    const bool opened = SettingsStore::Open(path);
    for (const std::string& key : KeysIn(data, size)) ReadEveryKind(key);
    for (std::string_view key : {PlayerPrefKeys::PlayerCurrencyAmount, PlayerPrefKeys::LinearLevelIndex,
                                 PlayerPrefKeys::LastSavedMathOperatorOnBoardData, PlayerPrefKeys::IsSoundEnabled})
        ReadEveryKind(key);
    ReadEveryKind("");

    SettingsStore::SetString("FuzzWritten", "written value");
    SettingsStore::SetInt(PlayerPrefKeys::LinearLevelIndex, 4);
    SettingsStore::Flush();
    SettingsStore::Close();

    if (opened) {
        FUZZ_CHECK(SettingsStore::Open(path));
        FUZZ_CHECK(SettingsStore::GetString("FuzzWritten") == "written value");
        FUZZ_CHECK(SettingsStore::GetInt(PlayerPrefKeys::LinearLevelIndex) == 4);
        SettingsStore::Close();
    }
    SettingsStore::DeleteAll(); // the in-memory store used after Close starts empty for the next input
    return 0;
}
