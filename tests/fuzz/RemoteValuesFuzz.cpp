// Fuzz target: the remote-values reader (the JSON object that stands in for the remote
// configuration service). The input is read as remote values, every getter reads a few keys
// as every type, and the game configuration takes the values as it does after the loading
// screen, then parses its derived table.
#include "core/config/GameConfigs.h"
#include "platform/registry/JsonRemoteValues.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::Prepare();
    Platform::JsonRemoteValues values("Remote values");
    values.LoadFromText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    for (const char* key : {"k", "x", "", "LevelBasedOverrideSlotPurchaseTypes", "SlotPurchaseTypes"}) {
        (void)values.Has(key);
        (void)values.GetBool(key, true);
        (void)values.GetInt(key, 7);
        (void)values.GetLong(key, -7);
        (void)values.GetFloat(key, 0.5f);
        (void)values.GetDouble(key, 0.25);
        (void)values.GetText(key, "default");
    }
    for (const bool automatic : {true, false}) {
        GameConfigs configs;
        configs.AutoRemoteConfig = automatic;
        configs.ApplyRemoteConfig(values);
        FUZZ_CHECK(configs.IsRemoteConfigApplied);
        FUZZ_CHECK(configs.ApplyRemoteConfig(values) == 0); // values are taken once
    }
    return 0;
}
