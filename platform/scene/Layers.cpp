/*
 * Keeps one table of layer names, indexed by layer number, and turns names into numbers and bit
 * masks.
 */
#include "platform/scene/Layers.h"

#include "platform/log/Log.h"

namespace Platform {
namespace {
// Built on first use, so it is ready even for code that runs during static initialisation.
std::array<std::string, Layers::Count>& Names() {
    static std::array<std::string, Layers::Count> names = [] {
        std::array<std::string, Layers::Count> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}
} // namespace

void Layers::Define(int index, std::string_view name) {
    if (index < 0 || index >= Count) {
        Log::Error("Layer index out of range: " + std::to_string(index));
        return;
    }
    Names()[static_cast<size_t>(index)] = std::string(name);
}

// The lowest index wins when two layers share a name. An empty name is refused, since it would
// match the undefined layers, whose names are empty.
int Layers::IndexOf(std::string_view name) {
    for (int i = 0; i < Count; ++i)
        if (!name.empty() && Names()[static_cast<size_t>(i)] == name) return i;
    Log::Error("Layer not found: " + std::string(name));
    return -1;
}

bool Layers::Has(std::string_view name) {
    for (const auto& n : Names())
        if (!name.empty() && n == name) return true;
    return false;
}

const std::string& Layers::Name(int index) {
    static const std::string none;
    if (index < 0 || index >= Count) return none;
    return Names()[static_cast<size_t>(index)];
}

uint32_t Layers::Mask(int index) {
    if (index < 0 || index >= Count) return 0u;
    return 1u << static_cast<unsigned>(index);
}

uint32_t Layers::MaskOf(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    // Names at layers 0 and 3 give 1 | 8 = 9; a missing name gives index -1 and adds no bits.
    for (auto n : names) mask |= Mask(IndexOf(n));
    return mask;
}

void Layers::ResetForTests() {
    for (auto& n : Names()) n.clear();
    Names()[0] = "Default";
}

} // namespace Platform
