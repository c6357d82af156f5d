#pragma once
// WheelSlotFactory: the wheel slots' look, built in code: the grid slot template (a socket
// plate, a collider on the "Wheel" layer that the drag input's ray finds, and a transmitter
// stick towards the right neighbour), the spare-board slots and the one-shot merge effect.
#include "platform/math/Vector3.h"

namespace Platform {
class SceneObject;
}

namespace Kaltro::Tallix::WheelSystem {

class WheelBoardSlotController;

class WheelSlotFactory {
public:
    // Depth of a slot's collider and the stick's offset towards the camera (-z).
    static constexpr float ColliderDepth = 0.8f;
    static constexpr float StickDepth = -0.45f;

    // A template (outside the live scene) of the merge sparks: one burst, then the object
    // destroys itself.
    static Platform::SceneObject* CreateMergeEffectTemplate();
    // A template of one grid cell of the given size (its wheel is 2 units wide at scale 1;
    // a cell of 2.4 gives it room), with mergeEffect as the merge particle template.
    static Platform::SceneObject* CreateGridSlotTemplate(float cellWidth, float cellHeight,
                                                         const Platform::SceneObject* mergeEffect);
    // One spare-board slot under parent at a local point, live and not yet initialised.
    static WheelBoardSlotController* CreateBoardSlot(Platform::SceneObject& parent, const Platform::Vector3& localPosition,
                                                     float cellSize, const Platform::SceneObject* mergeEffect);
};

} // namespace Kaltro::Tallix::WheelSystem
