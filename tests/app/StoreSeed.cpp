// store_seed FILE KEY=VALUE...: writes whole-number settings into a settings store before a
// game run (a saved map index, money), so a windowed test can start on a given map.
// store_seed FILE --get KEY: prints a stored text or whole number after a run (exit 1 when
// missing).
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/store/SettingsStore.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: store_seed FILE KEY=VALUE...\n");
        return 2;
    }
    if (!Platform::SettingsStore::Open(argv[1])) return 1;
    if (std::string_view(argv[2]) == "--get") {
        const bool has = argc == 4 && Platform::SettingsStore::HasKey(argv[3]);
        if (has) {
            const std::string text = Platform::SettingsStore::GetString(argv[3]);
            if (!text.empty()) std::printf("%s\n", text.c_str());
            else std::printf("%d\n", Platform::SettingsStore::GetInt(argv[3], 0));
        }
        Platform::SettingsStore::Close();
        return has ? 0 : 1;
    }
    int code = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string_view pair = argv[i];
        const size_t eq = pair.find('=');
        int value = 0;
        const std::string_view text = eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
        const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
        if (eq == std::string_view::npos || eq == 0 || r.ec != std::errc() || r.ptr != text.data() + text.size()) {
            std::fprintf(stderr, "store_seed: not KEY=whole number: %s\n", argv[i]);
            code = 2;
            continue;
        }
        Platform::SettingsStore::SetInt(pair.substr(0, eq), value);
    }
    Platform::SettingsStore::Flush();
    Platform::SettingsStore::Close();
    return code;
}
