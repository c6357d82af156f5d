// Costs of the settings store on the frame path (a cached read, a one-key flush) and at start-up.
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Platform::SettingsStore;

// An open store in a fresh temporary folder, with a few hundred keys like a real save.
class TempStore {
public:
    const std::string& Path() const { return _path; }

    TempStore() {
        Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
        std::string pattern = (fs::temp_directory_path() / "store-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) _dir = pattern;
        _path = (fs::path(_dir) / "settings.db").string();
        SettingsStore::Open(_path);
        for (int i = 0; i < 300; ++i) SettingsStore::SetInt("upgrade.level." + std::to_string(i), i);
        SettingsStore::SetInt("coins", 12345);
        SettingsStore::Flush();
    }
    ~TempStore() {
        SettingsStore::Close();
        std::error_code ec;
        if (!_dir.empty()) fs::remove_all(_dir, ec);
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

private:
    std::string _dir;
    std::string _path;
};

void BM_GetIntCached(benchmark::State& state) {
    TempStore store;
    for (auto _ : state) benchmark::DoNotOptimize(SettingsStore::GetInt("coins"));
}
BENCHMARK(BM_GetIntCached);

void BM_GetIntMissing(benchmark::State& state) {
    TempStore store;
    for (auto _ : state) benchmark::DoNotOptimize(SettingsStore::GetInt("no.such.key", 7));
}
BENCHMARK(BM_GetIntMissing);

void BM_FlushOneChangedKey(benchmark::State& state) {
    TempStore store;
    int32_t value = 0;
    for (auto _ : state) {
        SettingsStore::SetInt("coins", ++value);
        SettingsStore::Flush();
    }
}
BENCHMARK(BM_FlushOneChangedKey);

void BM_FlushNothingChanged(benchmark::State& state) {
    TempStore store;
    for (auto _ : state) SettingsStore::Flush();
}
BENCHMARK(BM_FlushNothingChanged);

// Start-up cost: opening, checking and loading the store (Open closes the previous one first).
void BM_OpenStore(benchmark::State& state) {
    TempStore store;
    for (auto _ : state) SettingsStore::Open(store.Path());
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMicrosecond);

} // namespace
