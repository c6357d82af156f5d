#pragma once
// LastNumboController: the final number object of a bonus map, standing on a bumper base.
// Reaching it ends the map; it is coloured against the player's number like a number object.
#include <memory>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/MeshRenderer.h"
#include "stages/bonus/BonusLevelNumboControllerBase.h"

namespace Kaltro::Tallix::BonusLevel {

class LastNumboController : public BonusLevelNumboControllerBase {
public:
    PLATFORM_CLONEABLE(LastNumboController)

    enum class NumberColor { None = 0, Red = 1, Green = 2 };

    Platform::Ref<Platform::MeshRenderer> bumperBaseRenderer;
    NumberColor currentColor = NumberColor::None;
    std::shared_ptr<Platform::Material> redMaterial;
    std::shared_ptr<Platform::Material> greenMaterial;
    MaterialArray BumperBaseMaterials;

    // Makes the final object under parent at a world position (base, glyph row, trigger).
    static LastNumboController* Create(Platform::SceneObject& parent, const Platform::Vector3& position, int number);

    // Every glyph mesh of the row (shown or waiting) gets the material.
    void UpdateColor(const std::shared_ptr<Platform::Material>& material);

    void OnCloned(const Platform::CloneContext& context) override;

protected:
    void OnInitialize(const MaterialArray& additionMaterials, const MaterialArray& multiplicationMaterials,
                      const MaterialArray& bumperBaseMaterials) override;

private:
    Platform::Color _gizmosColor = Platform::Color::White();
};

} // namespace Kaltro::Tallix::BonusLevel
