#pragma once
// Layers: the 32 named object layers shared by physics, rendering and queries.
// Layer 0 is "Default". Names are looked up once by the code that needs them; a missing
// name is an error line and -1, and a mask made from it is empty.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

class Layers {
public:
    static constexpr int Count = 32;
    static void Define(int index, std::string_view name);
    static int IndexOf(std::string_view name);     // -1 with an error line when missing
    static bool Has(std::string_view name);
    static const std::string& Name(int index);      // "" for an undefined or bad index
    static uint32_t Mask(int index);                // 0 for a bad index, never a shift by -1
    static uint32_t MaskOf(std::initializer_list<std::string_view> names);
    static void ResetForTests();                    // only "Default" stays
};

} // namespace Platform
