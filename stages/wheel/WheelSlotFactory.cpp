/*
 * Builds the wheel slots and the merge effect in code. AddCellBody gives grid and board slots the
 * same kind of collider and plate. Grid cells come as a template that is copied per cell, while a
 * board slot is created live under its parent. Slots keep only a raw pointer to the merge effect
 * template, so it must outlive them.
 */
#include "stages/wheel/WheelSlotFactory.h"

#include <memory>

#include "core/constants/TagsAndLayers.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "stages/wheel/WheelBoardSlotController.h"
#include "stages/wheel/WheelSlotController.h"
#include "stages/wheel/WheelTransmitterStick.h"

using Platform::Color;
using Platform::Scene;
using Platform::SceneObject;
using Platform::Vector3;

namespace Kaltro::Tallix::WheelSystem {

namespace {

// Created on the first call and then shared, so a change to this material shows on every plate.
const std::shared_ptr<Platform::Material>& PlateMaterial() {
    static const auto material =
        Platform::Material::Create(Platform::ShaderKind::Lit, Color(0.22f, 0.24f, 0.3f, 1.f), "WheelSlotPlate");
    return material;
}

const std::shared_ptr<Platform::Material>& StickMaterial() {
    static const auto material =
        Platform::Material::Create(Platform::ShaderKind::Lit, Color(0.7f, 0.72f, 0.78f, 1.f), "WheelTransmitterStick");
    return material;
}

// The cell's face: a flat disc behind the wheel, and the collider the pointer's ray meets (a
// trigger, so nothing bounces off it).
void AddCellBody(SceneObject& root, float width, float height, bool asTemplate) {
    const int layer = TagsAndLayers::WheelLayerIndex();
    // With a negative index there is no layer to set, and the object keeps the one it has.
    if (layer >= 0) root.SetLayer(layer);
    const float w = width > 0.f ? width : 1.f;
    const float h = height > 0.f ? height : 1.f;
    auto* collider = root.AddComponent<Platform::BoxCollider>();
    // A 2.4 by 2.4 cell gets a collider 2.208 wide, which leaves a gap of 0.192 between cells set
    // 2.4 apart.
    collider->SetSize(Vector3(w * 0.92f, h * 0.92f, WheelSlotFactory::ColliderDepth));
    collider->SetIsTrigger(true);
    // The child of a template is made as a template too, so that the plate stays out of the live
    // scene.
    SceneObject* plate = asTemplate ? Scene::CreateTemplate("Plate", &root) : SceneObject::Create("Plate", &root);
    // The smaller side decides, so the disc fits a cell that is not square: 2.4 by 3 gives 0.5 *
    // 2.4 * 0.9 = 1.08.
    const float radius = 0.5f * (w < h ? w : h) * 0.9f;
    plate->AddComponent<Platform::MeshRenderer>(Platform::MeshFactory::Cylinder(radius, 0.08f, 32, Platform::Axis::Z),
                                                PlateMaterial());
    plate->GetTransform().SetLocalPosition(Vector3(0.f, 0.f, 0.4f)); // behind the wheel body
}

} // namespace

SceneObject* WheelSlotFactory::CreateMergeEffectTemplate() {
    SceneObject* root = Scene::CreateTemplate("WheelMergeEffect");
    auto* sparks = root->AddComponent<Platform::ParticleSystem>();
    sparks->Main.Duration = 0.6f;
    sparks->Main.Looping = false;
    sparks->Main.StartLifetime = {0.35f, 0.6f};
    sparks->Main.StartSpeed = {3.f, 6.f};
    sparks->Main.StartSize = {0.12f, 0.25f};
    sparks->Main.StartColor = Color(1.f, 0.85f, 0.35f, 1.f);
    sparks->Main.MaxParticles = 40;
    // The copy waits for PlayMergeEffect, which sets its stop action before calling Play.
    sparks->Main.PlayOnAwake = false;
    sparks->Main.OnStop = Platform::ParticleSystem::StopAction::Destroy;
    sparks->Main.Space = Platform::ParticleSystem::SimulationSpace::World;
    sparks->Emission.RateOverTime = 0.f;
    // All 28 sparks come at once at time 0, below the limit of 40; with the rate at 0 nothing
    // follows.
    sparks->Emission.Bursts = {Platform::ParticleSystem::Burst{0.f, 28, 1, 0.01f}};
    sparks->Shape.Type = Platform::ParticleSystem::ShapeType::Circle;
    sparks->Shape.Radius = 0.9f;
    sparks->SizeOverLifetime.Enabled = true;
    sparks->ColorOverLifetime.Enabled = true;
    return root;
}
SceneObject* WheelSlotFactory::CreateGridSlotTemplate(float cellWidth, float cellHeight,
                                                     const SceneObject* mergeEffect) {
    SceneObject* root = Scene::CreateTemplate("WheelSlot");
    auto* slot = root->AddComponent<WheelSlotController>();
    slot->mergeParticleSystemTemplate = mergeEffect;
    AddCellBody(*root, cellWidth, cellHeight, true);

    // The stick: placed midway to the right neighbour by the slot, its rod circling in front of
    // the wheels.
    SceneObject* stickObject = Scene::CreateTemplate("TransmitterStick", root);
    // SetNeighbourSlots replaces x and y but keeps this z, so the depth set here holds in each
    // copy.
    stickObject->GetTransform().SetLocalPosition(Vector3(0.f, 0.f, StickDepth));
    auto* stick = stickObject->AddComponent<WheelTransmitterStick>();
    // 150 / 360 is about 0.417 turns per second, rounded up to 0.42.
    stick->sinAngularSpeedInTurn = 0.42f; // one turn of the wheels at 150 degrees per second
    stick->cosAngularSpeedInTurn = 0.42f;
    stick->sinRadius = 0.12f;
    stick->cosRadius = 0.25f;
    SceneObject* rod = Scene::CreateTemplate("StickVisual", stickObject);
    rod->AddComponent<Platform::MeshRenderer>(Platform::MeshFactory::Cylinder(0.07f, 0.9f, 12, Platform::Axis::Z),
                                              StickMaterial());
    stick->stickVisual = Platform::Ref<SceneObject>(rod);
    // Points at the template's own stick; OnCloned redirects it in each copy.
    slot->transmitterStick = Platform::Ref<WheelTransmitterStick>(stick);
    return root;
}

WheelBoardSlotController* WheelSlotFactory::CreateBoardSlot(SceneObject& parent, const Vector3& localPosition,
                                                            float cellSize, const SceneObject* mergeEffect) {
    SceneObject* root = SceneObject::Create("WheelBoardSlot", &parent);
    root->GetTransform().SetLocalPositionAndRotation(localPosition, Platform::Quaternion::Identity());
    // Initialize() is left to the caller; until then IsAcquired is false and the slot refuses
    // drags and drops.
    auto* slot = root->AddComponent<WheelBoardSlotController>();
    slot->mergeParticleSystemTemplate = mergeEffect;
    AddCellBody(*root, cellSize, cellSize, false);
    return slot;
}

} // namespace Kaltro::Tallix::WheelSystem
