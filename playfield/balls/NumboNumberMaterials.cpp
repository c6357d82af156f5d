/*
 * Keeps named materials in a small list searched from the front, and falls back to a material
 * chosen by the number's size. The list is a local static, so it exists by its first use, whatever
 * the start-up order.
 */
#include "playfield/balls/NumboNumberMaterials.h"

#include <array>
#include <string>
#include <vector>

using namespace Platform;

namespace {
struct Entry {
    std::string Name;
    std::shared_ptr<Material> Value;
};
std::vector<Entry>& Table() {
    static std::vector<Entry> table;
    return table;
}
} // namespace

void NumboNumberMaterials::Register(std::string_view name, std::shared_ptr<Material> material) {
    for (Entry& e : Table())
        if (e.Name == name) {
            // Replacing in place keeps each name in the table once.
            e.Value = std::move(material);
            return;
        }
    Table().push_back({std::string(name), std::move(material)});
}

// The reference may point into the table, so copy the pointer before the next Register or
// ClearForTests. An empty name, or one registered with a null material, gets the default.
const std::shared_ptr<Material>& NumboNumberMaterials::Resolve(std::string_view name, int number) {
    if (!name.empty())
        for (const Entry& e : Table())
            if (e.Value && e.Name == name) return e.Value;
    return Default(number);
}

const std::shared_ptr<Material>& NumboNumberMaterials::Default(int number) {
    static const std::array<std::shared_ptr<Material>, 4> defaults = {
        Material::Create(ShaderKind::Lit, Color(1.f, 1.f, 1.f, 1.f), "NumboUnits"),
        Material::Create(ShaderKind::Lit, Color(0.35f, 0.9f, 0.45f, 1.f), "NumboThousands"),
        Material::Create(ShaderKind::Lit, Color(1.f, 0.6f, 0.15f, 1.f), "NumboMillions"),
        Material::Create(ShaderKind::Lit, Color(0.7f, 0.4f, 1.f, 1.f), "NumboBillions")};
    // 999 gives step 0, 1000 gives 1 and 2500000 gives 2; negative numbers stay at 0.
    const size_t step = number >= 1000000000 ? 3 : number >= 1000000 ? 2 : number >= 1000 ? 1 : 0;
    return defaults[step];
}

void NumboNumberMaterials::ClearForTests() { Table().clear(); }
