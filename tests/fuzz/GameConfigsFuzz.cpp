// Fuzz target: the configuration reader. The input is written as a configuration asset file
// and read as GameConfigs and as SpecialEditorConfigs; then the derived table is parsed from
// whatever override text the file gave.
#include "core/config/GameConfigs.h"
#include "core/config/SpecialEditorConfigs.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::Prepare();
    static const std::string path = FuzzSupport::ScratchFolder() + "/GameConfigs.json";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        FUZZ_CHECK(out.good());
    }
    GameConfigs configs;
    GameConfigs::LoadFromFile(configs, path);
    configs.ParseLevelBasedSlotPurchaseTypes();
    // Parsing is a pure function of the text: a second parse gives the same table.
    const auto table = configs.LevelBasedSlotPurchaseTypes;
    configs.ParseLevelBasedSlotPurchaseTypes();
    FUZZ_CHECK(configs.LevelBasedSlotPurchaseTypes == table);

    SpecialEditorConfigs editor;
    SpecialEditorConfigs::LoadFromFile(editor, path);
    return 0;
}
