#pragma once
// WheelNumboItem: the numbered-form wheel: its number (decimal, not abbreviated) is a row of 3D
// glyph meshes built by the stage's glyph text builder in a "NumboContainer" child, painted with
// the level's glyph material and scaled to fit the circle inside the wheel's rim.
#include <memory>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/render/Material.h"
#include "platform/scene/Ref.h"
#include "stages/wheel/ProductionLineMeshAssigner.h"
#include "stages/wheel/WheelItem.h"

class WheelNumboItem : public WheelItem {
public:
    PLATFORM_CLONEABLE(WheelNumboItem)

    static constexpr const char* ContainerName = "NumboContainer";
    // Depth scale of the glyph row.
    static constexpr float ContainerDepthScale = 0.7f;

    // Width of the rim the glyphs stay inside, in the body's unscaled units.
    float thickness = 0.318f;

    // Stores the glyph builder and the glyph materials, measures the inner circle and makes the
    // container. Called before Initialize.
    void InitializeForNumboItem(ProductionLineMeshAssigner* productionLineMeshAssigner,
                                const std::vector<std::shared_ptr<Platform::Material>>& secondaryMaterials);
    // The level's body material (cycling through the body list) and glyph material (cycling
    // through the glyph list); none for an empty list.
    void GetMaterialsAccordingToLevel(int level, std::shared_ptr<Platform::Material>& bodyMaterial,
                                      std::shared_ptr<Platform::Material>& glyphMaterial) const;
    // Scales and places the container so the glyph row fits the inner circle.
    void CalculateAndReTransformNumboContainer();
    void LevelChanged() override;

    Platform::Transform* NumboContainer() const;
    // World box inside the rim, fixed at set-up.
    const Platform::Bounds& InnerCircleBounds() const { return _innerCircleBounds; }
    // The box of the live glyphs under the container, in the container's parent space as if
    // the container were unscaled and unturned (glyphs waiting for destruction not counted);
    // false when there is none.
    bool MeasureGlyphRow(Platform::Bounds& bounds) const;

    void OnCloned(const Platform::CloneContext& context) override;

private:
    Platform::Ref<Platform::SceneObject> _numboContainer;
    Platform::Ref<ProductionLineMeshAssigner> _productionLineMeshAssigner;
    std::vector<std::shared_ptr<Platform::Material>> _wheelLevelSecondaryMaterials;
    Platform::Bounds _innerCircleBounds;
    // The inner circle's width in the wheel's own units (independent of its turn and scale).
    float _innerCircleLocalWidth = 0.f;
};
