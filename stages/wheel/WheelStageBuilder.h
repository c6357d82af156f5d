#pragma once
// WheelStageBuilder: builds the wheel stage's scene in code: the manager on its own object and,
// under it, the grid (five rows of slots with their "Wheel"-layer colliders, transmitter sticks
// and merge effect), the power sources with their straps and pipes at the rows' left ends, the
// ten locked areas over the grid's cells, the spare-wheel board below the grid, the drag and tap
// input, the spawner with the glyph text builder, the production line (belt, gears, dummy-number
// template) through the bonus gate, the wheel templates with their per-level materials and the
// camera point. The stage stands above each map's top wall at x 0, depth 0, out of the
// playfield camera's view; the Wheel-stage camera takes the camera point's height.
#include <vector>

#include "platform/math/Vector3.h"
#include "stages/wheel/WheelLockedAreaData.h"

class Level;

namespace Platform {
class SceneObject;
}

namespace Kaltro::Tallix::WheelSystem {

class WheelSystemManager;

class WheelStageBuilder {
public:
    // Grid and board layout, in the stage's own units (one wheel is 2 units wide).
    static constexpr int GridColumns = 4;
    static constexpr int GridRows = 5;
    static constexpr float CellSize = 2.4f;
    static constexpr int BoardSlotCount = 5;
    static constexpr float BoardRowY = -2.2f;
    // The whole stage is drawn this much larger than its own units.
    static constexpr float StageScale = 3.f;
    // The stage's origin stands this far (world units) above the top of the map's walls, so the
    // playfield camera never sees it; before any map it stands at DefaultPosition.
    static constexpr float GapAboveTopWall = 26.f;
    static constexpr Platform::Vector3 DefaultPosition{0.f, 73.f, 0.f};
    // Height (stage units) of the camera point: the middle of the stage's content.
    static constexpr float CameraPointHeight = 4.45f;

    // The stage under a new root object "WheelSystem" (scene root); returns its manager,
    // not yet initialised.
    static WheelSystemManager* Build();
    // Where the stage stands for a map: x 0, depth 0, GapAboveTopWall above its walls' top
    // (the top of its ball rectangle when it has no walls).
    static Platform::Vector3 StagePositionForLevel(const Level& level);
    // The locked areas' cell rectangles: ten, two per row (left, right), bottom row first.
    static std::vector<WheelLockedAreaData> LockedAreaRectangles();
};

} // namespace Kaltro::Tallix::WheelSystem
