#include "stages/wheel/WheelStageBuilder.h"

#include <cmath>
#include <string>

#include "core/maps/Level.h"
#include "core/utilities/GenericUtilities.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "stages/wheel/ProductionLineMeshAssigner.h"
#include "stages/wheel/WheelBoardSlotController.h"
#include "stages/wheel/WheelBoardSlotManager.h"
#include "stages/wheel/WheelBonusGate.h"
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

} // namespace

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
    manager->wheelBonusGate =
        Ref<WheelBonusGate>(WheelVisualFactory::CreateBonusGate(*root, {contentRight - 1.2f, contentTop + 0.9f, 0.f}));

    // Wheels and their per-level looks.
    manager->wheelItemTemplate = WheelVisualFactory::CreateWheelItemTemplate();
    manager->wheelNumboItemTemplate = WheelVisualFactory::CreateWheelNumboItemTemplate();
    manager->wheelLevelMaterials = WheelVisualFactory::CreateWheelLevelMaterials();
    manager->wheelNumboLevelMaterials = WheelVisualFactory::CreateWheelNumboLevelMaterials();
    manager->wheelNumboLevelSecondaryMaterials = WheelVisualFactory::CreateWheelNumboLevelSecondaryMaterials();
    return manager;
}

} // namespace Kaltro::Tallix::WheelSystem
