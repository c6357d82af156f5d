#include "core/maps/MapSceneBuilder.h"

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
    visual->AddComponent<Platform::MeshRenderer>(UnitBox(), std::move(material));
    if (collider || trigger) AddBoxCollider(*o, {size.x, size.y, depth}, trigger);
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
