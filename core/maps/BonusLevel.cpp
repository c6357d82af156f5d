/*
 * Builds a bonus map from its template and hands its materials on. OnInitialize lays out
 * background, walls and the two marks, lets StageBuilder add the stage, then calls SetMaterial.
 * OnSetMaterial then fills the base copies, repaints the walls and raises MaterialsReady last, so
 * listeners find the copies in place.
 */
#include "core/maps/BonusLevel.h"

#include <string>

#include "core/maps/MapSceneBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"

using Platform::SceneObject;

std::function<void(BonusLevel&)> BonusLevel::StageBuilder;

void BonusLevel::OnInitialize(float animatorSpeed) {
    const MapDescription& d = *Data->LevelTemplate;
    GiftBoxActiveOnLevel = Data->ActiveGiftBox;
    MainPlayerStartNumber = d.MainPlayerStartNumber;
    StartPoint = d.StartPoint;
    FinishPoint = d.FinishPoint;
    SceneObject& root = Object();
    MapSceneBuilder::Box(root, "Background", {d.BackgroundPosition.x, d.BackgroundPosition.y}, d.BackgroundSize, 0.2f, 0.f,
                         Data->BackgroundMaterial, false, false, d.BackgroundPosition.z);
    _wallMesh = SceneObject::Create("Walls", &root);
    for (size_t i = 0; i < d.Walls.size(); ++i)
        MapSceneBuilder::Box(*_wallMesh, "Wall_" + std::to_string(i), d.Walls[i].Position, d.Walls[i].Size, 3.f,
                             d.Walls[i].Rotation, Data->WallMaterial, true, false);
    MapSceneBuilder::Disc(root, "Start", StartPoint, 1.2f, 0.3f, Data->AdditionBumperMaterials[0], false, false, 0.6f);
    MapSceneBuilder::Disc(root, "Finish", FinishPoint, 1.5f, 0.3f, Data->MultiplicationBumperMaterials[0], false, true, 0.6f);
    // Has to run before SetMaterial: whatever the stage hooks to MaterialsReady must already be
    // listening when that event is raised.
    if (StageBuilder) StageBuilder(*this);
    SetMaterial();
}

void BonusLevel::OnSetMaterial() {
    // An empty slot in the data gets a newly created material, so listeners of MaterialsReady can
    // use both base entries without a null check.
    for (size_t i = 0; i < 2; ++i)
        _base[i] = Data->BaseBumperMaterials[i] ? std::make_shared<Platform::Material>(*Data->BaseBumperMaterials[i])
                                                : Platform::Material::Create();
    std::vector<Platform::MeshRenderer*> renderers;
    _wallMesh->GetComponentsInChildren<Platform::MeshRenderer>(renderers, true);
    for (auto* r : renderers) r->SetSharedMaterial(WallCopy());
    MaterialsReady.Raise(*this);
}
