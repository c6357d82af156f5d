#include "core/maps/MapSceneBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneObject.h"

using Platform::SceneObject;
using Platform::Vector2;
using Platform::Vector3;

bool MapSceneBuilder::CollidersEnabled = true;

namespace {
constexpr float Pi = 3.14159265358979f;

// Pieces wider than this (the field's ceiling and floors) keep their flat tops.
constexpr float WidestRoofedPiece = 5.f;

// A solid piece lying flat (sticks, bricks, unturned obstacles and walls) gets a low gable roof
// on its top face: two planks rising from the top edges to a ridge over the middle. Balls never
// rotate, so a ball landing on a flat top would stay there and others would pile up on it; on
// the roof it slides off to one side. Narrow pieces (plinko sticks) get the steeper roof.
void AddRoof(SceneObject& piece, const Vector2& size, float depth, const std::shared_ptr<Platform::Mesh>& mesh,
             const std::shared_ptr<Platform::Material>& material) {
    if (!(size.x > 0.f) || !(size.y > 0.f) || size.x > WidestRoofedPiece) return;
    const float degrees = size.x <= 1.f ? 30.f : 15.f;
    const float angle = degrees * Pi / 180.f;
    const float half = size.x * 0.5f;
    const float rise = half * std::tan(angle);
    const float length = half / std::cos(angle);
    const float thickness = std::min(0.2f, size.y);
    const float top = size.y * 0.5f;
    for (int side = -1; side <= 1; side += 2) {
        // The plank's upper face runs from the top edge (side * half, top) up to the ridge
        // (0, top + rise); its centre lies half a thickness below that face's middle.
        const float tilt = -static_cast<float>(side) * angle; // left plank turns up to the right
        const Vector2 normal{-std::sin(tilt), std::cos(tilt)};
        const Vector2 middle{static_cast<float>(side) * half * 0.5f, top + rise * 0.5f};
        SceneObject* plank = SceneObject::Create(side < 0 ? "RoofLeft" : "RoofRight", &piece);
        plank->SetLayer(piece.Layer());
        plank->GetTransform().SetLocalPosition(
            {middle.x - normal.x * thickness * 0.5f, middle.y - normal.y * thickness * 0.5f, 0.f});
        plank->GetTransform().SetLocalEulerAngles({0.f, 0.f, tilt * 180.f / Pi});
        SceneObject* visual = SceneObject::Create("Visual", plank);
        visual->SetLayer(piece.Layer());
        visual->GetTransform().SetLocalScale({length, thickness, depth});
        visual->AddComponent<Platform::MeshRenderer>(mesh, material);
        MapSceneBuilder::AddBoxCollider(*plank, {length, thickness, depth}, false);
    }
}
} // namespace

std::shared_ptr<Platform::Mesh> MapSceneBuilder::UnitBox() {
    static const std::shared_ptr<Platform::Mesh> mesh = Platform::MeshFactory::Box(Vector3::One());
    return mesh;
}

std::shared_ptr<Platform::Mesh> MapSceneBuilder::UnitCylinder() {
    static const std::shared_ptr<Platform::Mesh> mesh = Platform::MeshFactory::Cylinder(0.5f, 1.f, 24, Platform::Axis::Z);
    return mesh;
}

SceneObject* MapSceneBuilder::Point(SceneObject& parent, std::string name, const Vector3& position) {
    SceneObject* o = SceneObject::Create(std::move(name), &parent);
    o->GetTransform().SetLocalPosition(position);
    return o;
}

SceneObject* MapSceneBuilder::Box(SceneObject& parent, std::string name, const Vector2& position, const Vector2& size,
                                  float depth, float degrees, std::shared_ptr<Platform::Material> material,
                                  bool collider, bool trigger, float z) {
    SceneObject* o = Point(parent, std::move(name), {position.x, position.y, z});
    o->GetTransform().SetLocalEulerAngles({0.f, 0.f, degrees});
    // The mesh sits on a child scaled to the size, so the object's own scale stays one for
    // the playfield pieces that attach to it.
    SceneObject* visual = SceneObject::Create("Visual", o);
    visual->GetTransform().SetLocalScale({size.x, size.y, depth});
    visual->AddComponent<Platform::MeshRenderer>(UnitBox(), material);
    if (collider || trigger) AddBoxCollider(*o, {size.x, size.y, depth}, trigger);
    if (collider && !trigger && CollidersEnabled && degrees == 0.f) AddRoof(*o, size, depth, UnitBox(), material);
    return o;
}

SceneObject* MapSceneBuilder::Disc(SceneObject& parent, std::string name, const Vector2& position, float radius,
                                   float depth, std::shared_ptr<Platform::Material> material, bool collider,
                                   bool trigger, float z) {
    SceneObject* o = Point(parent, std::move(name), {position.x, position.y, z});
    SceneObject* visual = SceneObject::Create("Visual", o);
    visual->GetTransform().SetLocalScale({radius * 2.f, radius * 2.f, depth});
    visual->AddComponent<Platform::MeshRenderer>(UnitCylinder(), std::move(material));
    if (collider || trigger) AddSphereCollider(*o, radius, trigger);
    return o;
}

void MapSceneBuilder::AddBoxCollider(SceneObject& object, const Vector3& size, bool trigger) {
    if (!CollidersEnabled) return;
    auto* c = object.AddComponent<Platform::BoxCollider>();
    c->SetSize(size);
    c->SetIsTrigger(trigger);
}

void MapSceneBuilder::AddSphereCollider(SceneObject& object, float radius, bool trigger) {
    if (!CollidersEnabled) return;
    auto* c = object.AddComponent<Platform::SphereCollider>();
    c->SetRadius(radius);
    c->SetIsTrigger(trigger);
}

void MapSceneBuilder::SetLayer(SceneObject& object, const char* layerName) {
    if (!Platform::Layers::Has(layerName)) return;
    object.SetLayerRecursively(Platform::Layers::IndexOf(layerName));
}
