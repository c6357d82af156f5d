#include "stages/wheel/WheelStageBuilder.h"

#include <cmath>
#include <string>

#include "core/maps/Level.h"
#include "core/utilities/GenericUtilities.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "stages/wheel/ProductionLineMeshAssigner.h"
#include "stages/wheel/ProductionLineMeshMaterialAssigner.h"
#include "stages/wheel/ProductionLineNumboSpawnerGearAnimator.h"
#include "stages/wheel/ProductionLinePath.h"
#include "stages/wheel/WheelBoardSlotController.h"
#include "stages/wheel/WheelBoardSlotManager.h"
#include "stages/wheel/WheelBonusGate.h"
#include "stages/wheel/WheelLockedArea.h"
#include "stages/wheel/WheelLockedAreaManager.h"
#include "stages/wheel/WheelPowerSourceManager.h"
#include "stages/wheel/WheelSlotController.h"
#include "stages/wheel/WheelSlotFactory.h"
#include "stages/wheel/WheelSlotManager.h"
#include "stages/wheel/WheelSystemDragInputManager.h"
#include "stages/wheel/WheelSystemInputHandler.h"
#include "stages/wheel/WheelSystemManager.h"
#include "stages/wheel/WheelSystemNumboSpawner.h"
#include "stages/wheel/WheelVisualFactory.h"

using namespace Platform;

namespace Kaltro::Tallix::WheelSystem {

namespace {

// The grid's columns are centred here (stage units); the sources stand left of the first.
constexpr float GridCentreX = 0.9f;
constexpr float SourceGap = 1.3f;

SceneObject* Plate(SceneObject& parent, const char* name, const Vector3& centre, const Vector3& size, const Color& color) {
    SceneObject* plate = SceneObject::Create(name, &parent);
    plate->GetTransform().SetLocalPosition(centre);
    plate->AddComponent<MeshRenderer>(MeshFactory::Box(size), Material::Create(ShaderKind::Lit, color, name));
    return plate;
}

// A gear of the production line: a toothed disc facing the camera on an object whose own up
// axis points at the camera, so turning it about that axis spins the disc.
SceneObject* Gear(SceneObject& parent, const char* name, const Vector3& at, float size) {
    SceneObject* gear = SceneObject::Create(name, &parent);
    gear->GetTransform().SetLocalPosition(at);
    gear->GetTransform().SetLocalRotation(Quaternion::AngleAxis(-90.f, Vector3::Right()));
    SceneObject* disc = SceneObject::Create("Disc", gear);
    disc->GetTransform().SetLocalRotation(Quaternion::AngleAxis(90.f, Vector3::Right()));
    disc->GetTransform().SetLocalScale(Vector3::One() * size);
    disc->AddComponent<MeshRenderer>(WheelVisualFactory::WheelBodyMesh(),
                                     Material::Create(ShaderKind::Lit, Color(0.62f, 0.64f, 0.7f, 1.f), name));
    return gear;
}

} // namespace

std::vector<WheelLockedAreaData> WheelStageBuilder::LockedAreaRectangles() {
    // Two areas of two cells per row, left then right, bottom row first: with the configured
    // kinds (open, money, open, rewarded, ...) cell (0, 0) lies in the open area 0.
    std::vector<WheelLockedAreaData> areas;
    for (int row = 0; row < GridRows; ++row)
        for (int half = 0; half < 2; ++half) {
            WheelLockedAreaData area;
            area.startCellCoord = {half * (GridColumns / 2), row};
            area.endCellCoord = {half * (GridColumns / 2) + GridColumns / 2 - 1, row};
            areas.push_back(area);
        }
    return areas;
}

Vector3 WheelStageBuilder::StagePositionForLevel(const Level& level) {
    float top = 0.f;
    bool found = false;
    if (const SceneObject* walls = level.WallMesh()) {
        const Bounds box = GenericUtilities::CalculateCumulativeRendererBounds(*walls);
        if (box.Extents.x > 0.f || box.Extents.y > 0.f) {
            top = box.Max().y;
            found = true;
        }
    }
    if (!found) top = level.GetTransform().TransformPoint({0.f, level.rectBoundary.YMax(), 0.f}).y;
    if (!std::isfinite(top)) return DefaultPosition;
    return {0.f, top + GapAboveTopWall, 0.f};
}

WheelSystemManager* WheelStageBuilder::Build() {
    SceneObject* root = SceneObject::Create("WheelSystem");
    root->GetTransform().SetPosition(DefaultPosition);
    root->GetTransform().SetLocalScale(Vector3::One() * StageScale);
    auto* manager = root->AddComponent<WheelSystemManager>();

    // Backdrop: a dark stage plate behind everything, a panel behind the grid and one behind
    // the board.
    const float gridWidth = GridColumns * CellSize;
    const float gridHeight = GridRows * CellSize;
    const float gridLeft = GridCentreX - gridWidth * 0.5f;
    const float sourceX = gridLeft - SourceGap;
    const float contentLeft = sourceX - 1.f;
    const float contentRight = GridCentreX + gridWidth * 0.5f + 0.3f;
    const float contentBottom = BoardRowY - CellSize * 0.5f - 0.3f;
    const float contentTop = gridHeight + 0.4f;
    Plate(*root, "StagePlate", {(contentLeft + contentRight) * 0.5f, (contentBottom + contentTop) * 0.5f, 1.3f},
          {contentRight - contentLeft + 0.6f, contentTop - contentBottom + 0.6f, 0.2f}, Color(0.13f, 0.15f, 0.22f, 1.f));
    Plate(*root, "GridPanel", {GridCentreX, gridHeight * 0.5f, 0.9f}, {gridWidth + 0.3f, gridHeight + 0.3f, 0.3f},
          Color(0.27f, 0.31f, 0.4f, 1.f));
    Plate(*root, "BoardPanel", {0.f, BoardRowY, 0.9f}, {BoardSlotCount * CellSize + 0.3f, CellSize + 0.1f, 0.3f},
          Color(0.33f, 0.27f, 0.42f, 1.f));

    // The camera point: only its height is used.
    SceneObject* cameraPoint = SceneObject::Create("CameraPoint", root);
    cameraPoint->GetTransform().SetLocalPosition({0.f, CameraPointHeight, 0.f});
    manager->cameraPoint = Ref<SceneObject>(cameraPoint);

    SceneObject* mergeEffect = WheelSlotFactory::CreateMergeEffectTemplate();

    // The grid: rows rise from its origin, columns centred on it.
    SceneObject* gridObject = SceneObject::Create("WheelSlotManager", root);
    gridObject->GetTransform().SetLocalPosition({GridCentreX, 0.f, 0.f});
    auto* grid = gridObject->AddComponent<WheelSlotManager>();
    grid->slotControllerTemplate = WheelSlotFactory::CreateGridSlotTemplate(CellSize, CellSize, mergeEffect);
    grid->xCount = GridColumns;
    grid->yCount = GridRows;
    grid->xCellSize = CellSize;
    grid->yCellSize = CellSize;
    manager->wheelSlotManager = Ref<WheelSlotManager>(grid);

    // The spare-wheel board: a row of slots below the grid.
    SceneObject* boardObject = SceneObject::Create("WheelBoardSlotManager", root);
    boardObject->GetTransform().SetLocalPosition({0.f, BoardRowY, 0.f});
    auto* board = boardObject->AddComponent<WheelBoardSlotManager>();
    for (int i = 0; i < BoardSlotCount; ++i) {
        const Vector3 at{(static_cast<float>(i) + 0.5f - BoardSlotCount * 0.5f) * CellSize, 0.f, 0.f};
        board->boardSlotControllers.emplace_back(WheelSlotFactory::CreateBoardSlot(*boardObject, at, CellSize, mergeEffect));
    }
    manager->wheelBoardSlotManager = Ref<WheelBoardSlotManager>(board);

    // A power source at the left end of every row (their straps and pipes come with them).
    SceneObject* sourcesObject = SceneObject::Create("WheelPowerSourceManager", root);
    sourcesObject->GetTransform().SetLocalPosition({sourceX, 0.f, 0.f});
    auto* sources = sourcesObject->AddComponent<WheelPowerSourceManager>();
    sources->wheelSlotManager = Ref<WheelSlotManager>(grid);
    manager->wheelPowerSourceManager = Ref<WheelPowerSourceManager>(sources);

    // Input: the drag plane is taken where this object stands at start-up (depth 0).
    SceneObject* inputObject = SceneObject::Create("WheelSystemInput", root);
    manager->dragInputManager = Ref<WheelSystemDragInputManager>(inputObject->AddComponent<WheelSystemDragInputManager>());
    manager->wheelInputHandler = Ref<WheelSystemInputHandler>(inputObject->AddComponent<WheelSystemInputHandler>());

    // The spawner with the stage's glyph text builder.
    SceneObject* spawnerObject = SceneObject::Create("WheelSystemNumboSpawner", root);
    auto* spawner = spawnerObject->AddComponent<WheelSystemNumboSpawner>();
    spawner->productionLineMeshAssigner = Ref<ProductionLineMeshAssigner>(WheelVisualFactory::AddGlyphBuilder(*spawnerObject));
    manager->numboSpawner = Ref<WheelSystemNumboSpawner>(spawner);

    // The gate of the permanent start-count bonus, above the grid's right end.
    const Vector3 gateAt{contentRight - 1.2f, contentTop + 0.9f, 0.f};
    manager->wheelBonusGate = Ref<WheelBonusGate>(WheelVisualFactory::CreateBonusGate(*root, gateAt));

    // The production line: a straight belt above the grid from the spawner's gears at the left
    // through the gate to the right edge (evenly spaced points: percent follows distance).
    SceneObject* lineObject = SceneObject::Create("ProductionLinePath", root);
    auto* line = lineObject->AddComponent<ProductionLinePath>();
    const float lineLeft = contentLeft + 0.6f;
    const float lineRight = contentRight + 0.2f;
    const float lineY = gateAt.y;
    line->pathSpline.SetControlPoints(
        {{lineLeft, lineY, -0.2f}, {(lineLeft + lineRight) * 0.5f, lineY, -0.2f}, {lineRight, lineY, -0.2f}});
    line->gateTriggerPercent = static_cast<double>((gateAt.x - lineLeft) / (lineRight - lineLeft));
    // Along +x the sample turns +z to +x; with the half turn the glyph row would face along the
    // belt: a quarter turn back makes it face the camera, and the glyphs (lying in x-z) stand up.
    line->followerRotationOffset = Quaternion::AngleAxis(90.f, Vector3::Up()) * Quaternion::Euler(-90.f, 0.f, 0.f);
    Plate(*lineObject, "Belt", {(lineLeft + lineRight) * 0.5f, lineY - 0.45f, 0.2f}, {lineRight - lineLeft + 0.4f, 0.18f, 0.8f},
          Color(0.2f, 0.21f, 0.26f, 1.f));
    spawner->productionLinePath = Ref<ProductionLinePath>(line);

    // The spawner's two gears at the start of the belt, each taking a random metal.
    SceneObject* gearsObject = SceneObject::Create("ProductionLineGears", root);
    auto* gears = gearsObject->AddComponent<ProductionLineNumboSpawnerGearAnimator>();
    SceneObject* bigGear = Gear(*gearsObject, "GearBig", {lineLeft - 0.1f, lineY - 1.2f, 0.3f}, 0.7f);
    SceneObject* smallGear = Gear(*gearsObject, "GearSmall", {lineLeft + 0.95f, lineY - 1.05f, 0.3f}, 0.42f);
    gears->gearBig = Ref<SceneObject>(bigGear);
    gears->gearSmall = Ref<SceneObject>(smallGear);
    gears->gearBigAngularSpeedInTurn = -0.25f;
    gears->gearSmallAngularSpeedInTurn = 0.42f;
    auto* metals = gearsObject->AddComponent<ProductionLineMeshMaterialAssigner>();
    metals->materials = {Material::Create(ShaderKind::Lit, Color(0.62f, 0.64f, 0.7f, 1.f), "GearSteel"),
                         Material::Create(ShaderKind::Lit, Color(0.78f, 0.62f, 0.32f, 1.f), "GearBrass"),
                         Material::Create(ShaderKind::Lit, Color(0.55f, 0.42f, 0.36f, 1.f), "GearCopper")};
    for (SceneObject* gear : {bigGear, smallGear})
        if (auto* renderer = gear->GetComponentInChildren<MeshRenderer>()) metals->SetMaterial(*renderer);
    spawner->productionLineNumboSpawnerGearAnimator = Ref<ProductionLineNumboSpawnerGearAnimator>(gears);
    // One dummy number: an empty carrier at the stage's scale (it has no parent on the line).
    SceneObject* dummy = Scene::CreateTemplate("DummyNumbo");
    dummy->GetTransform().SetLocalScale(Vector3::One() * (StageScale * 0.8f));
    spawner->dummyNumboTemplate = dummy;

    // The locked areas over the grid's cells.
    SceneObject* areasObject = SceneObject::Create("WheelLockedAreaManager", root);
    auto* areas = areasObject->AddComponent<WheelLockedAreaManager>();
    areas->wheelSlotManager = Ref<WheelSlotManager>(grid);
    areas->wheelLockedAreaTemplate = WheelLockedArea::CreateTemplate();
    areas->areaDatas = LockedAreaRectangles();
    manager->wheelLockedAreaManager = Ref<WheelLockedAreaManager>(areas);

    // Wheels and their per-level looks.
    manager->wheelItemTemplate = WheelVisualFactory::CreateWheelItemTemplate();
    manager->wheelNumboItemTemplate = WheelVisualFactory::CreateWheelNumboItemTemplate();
    manager->wheelLevelMaterials = WheelVisualFactory::CreateWheelLevelMaterials();
    manager->wheelNumboLevelMaterials = WheelVisualFactory::CreateWheelNumboLevelMaterials();
    manager->wheelNumboLevelSecondaryMaterials = WheelVisualFactory::CreateWheelNumboLevelSecondaryMaterials();
    return manager;
}

} // namespace Kaltro::Tallix::WheelSystem
