#pragma once
// NumboNumberMaterials: the glyph materials of ball numbers by name (the names the game
// manager picks from the configuration's bumperMaterials). The scene registers its
// materials; a name never registered gets one default material per quantity step (units,
// thousands, millions, billions), made once and shared.
#include <memory>
#include <string_view>

#include "platform/render/Material.h"

class NumboNumberMaterials {
public:
    static void Register(std::string_view name, std::shared_ptr<Platform::Material> material);
    // The registered material of that name, else the default of the number's quantity step.
    static const std::shared_ptr<Platform::Material>& Resolve(std::string_view name, int number);
    // The default material of a number's quantity step (never null).
    static const std::shared_ptr<Platform::Material>& Default(int number);
    static void ClearForTests();
};
