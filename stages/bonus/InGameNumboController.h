#pragma once
// InGameNumboController: a number object of a bonus map. Its glyph row is painted red while
// the player's number is smaller and green otherwise (the rules component decides).
#include <memory>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "stages/bonus/BonusLevelNumboControllerBase.h"

namespace Kaltro::Tallix::BonusLevel {

class InGameNumboController : public BonusLevelNumboControllerBase {
public:
    PLATFORM_CLONEABLE(InGameNumboController)

    enum class NumberColor { None = 0, Red = 1, Green = 2 };

    NumberColor currentColor = NumberColor::None;
    std::shared_ptr<Platform::Material> redMaterial;
    std::shared_ptr<Platform::Material> greenMaterial;

    // Makes a number object under parent at a world position (glyph row, trigger on the
    // "NumboController" layer, red and green glyph materials).
    static InGameNumboController* Create(Platform::SceneObject& parent, const Platform::Vector3& position, int number);

    // Every glyph mesh of the row (shown or waiting) gets the material.
    void UpdateMaterial(const std::shared_ptr<Platform::Material>& material);

    // Editor-only: the number as gizmo strokes over the object, in its current colour.
    void OnLateFrame() override;

protected:
    void OnInitialize(const MaterialArray& additionMaterials, const MaterialArray& multiplicationMaterials,
                      const MaterialArray& bumperBaseMaterials) override;

private:
    Platform::Color _gizmosColor = Platform::Color::White();
};

} // namespace Kaltro::Tallix::BonusLevel
