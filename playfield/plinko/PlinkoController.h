#pragma once
// PlinkoController: one plinko row of a map, usually just above a grinder. It lays its slots
// out left to right on the row line, each taking its ratio's share of the row's width, puts a
// stick between every two neighbouring slots (none at the outer ends: the map's walls close the
// row), colours the slots by the rank of their multiplier (the smallest multiplier gets the
// first of the map's slot colours) and, while the money boost runs, has every label show its
// multiplier times the boost.
#include <memory>
#include <vector>

#include "core/maps/MapDescription.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "playfield/plinko/PlinkoSlot.h"

class PlinkoController : public Platform::Component {
public:
    PLATFORM_CLONEABLE(PlinkoController)

    enum class Aligment { Bottom = 0, Top = 1 };

    struct PlinkoSlotData {
        float multiplier = 1.f;
        float ratio = 1.f; // the slot's share of the row width
    };
    struct PlinkoSlotTransformData {
        Platform::Vector3 slotPivot; // local centre of the slot's base on the row line
        Platform::Vector3 slotSize;
    };

    // --- Set in the scene.
    // Copied for each slot; none: PlinkoSlot::BuiltInTemplate().
    const Platform::SceneObject* plinkoSlotTemplate = nullptr;
    Aligment currentAligment = Aligment::Bottom;
    std::vector<PlinkoSlotData> slotDatas;
    float totalWidth = 10.f;
    float slotHeight = 2.f;
    float stickThickness = 0.3f;

    // --- Built by Initialize.
    bool IsInitialized = false;
    std::vector<Platform::Ref<PlinkoSlot>> PlinkoSlots; // in data order
    std::vector<Platform::Ref<Platform::SceneObject>> Sticks;

    // The row's behaviour on the map's row root (Level::PlinkoRowObject): its slots with their
    // multipliers and ratios, the row's width, its stick height as the slots' height and its
    // alignment. Call Initialize next.
    static PlinkoController* AddTo(Platform::SceneObject& rowRoot, const PlinkoRowPoint& row,
                                   const Platform::SceneObject* slotTemplate = nullptr);

    // Builds the row (again, when it was built before): its own copy of the stick material
    // (none given: a plain white one), the slots, the sticks, then the colours.
    void Initialize(const std::vector<Platform::Color>& slotColors, const std::shared_ptr<Platform::Material>& stickMaterial);
    // Every slot's label shows its multiplier times factor.
    void SetTextMultiplier(float factor);

    // Each slot's centre and size, left to right: width = ratio / ratio sum x totalWidth. A
    // ratio that is not a positive finite number counts as 1, so every slot has room and the
    // sum is never 0; a row without a positive width puts every slot at its centre, 0 wide.
    std::vector<PlinkoSlotTransformData> CalculateSlotTransformData() const;
    // Colour k of the list goes to the slots of the k-th smallest distinct multiplier (equal
    // within float tolerance); ranks without a colour keep the template's tint.
    void SetSlotColors(const std::vector<Platform::Color>& colors);

    const std::shared_ptr<Platform::Material>& StickMaterial() const { return _stickMaterial; }

    void OnCloned(const Platform::CloneContext& context) override;

private:
    void ClearBuiltPieces();
    void GeneratePlinkoSlots(const std::vector<PlinkoSlotTransformData>& layout);
    void GenerateSticks(const std::vector<PlinkoSlotTransformData>& layout);

    std::shared_ptr<Platform::Material> _stickMaterial;
};
