#pragma once
// MapSceneBuilder: builds a map's static scene objects from its description under the map's
// root: the background quad, the walls (one child per piece under a "Walls" object), spout
// nozzles, grinder boxes, plinko sticks, bricks, obstacles, wormhole rings and socket marks.
// Visible pieces get a mesh renderer with the given material; solid ones a collider (see
// AddColliders). Meshes are shared between maps.
#include <memory>
#include <string>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace Platform {
class SceneObject;
}

class MapSceneBuilder {
public:
    // Colliders on walls, sticks, bricks, obstacles (solid) and grinders, wormholes (triggers).
    // On by default; off builds the visuals only (tools, tests of looks).
    static bool CollidersEnabled;

    // A child at (position, z) of the parent, rotated about z by degrees, with a box mesh of
    // (size, depth) and the material; a box collider when solid or trigger is set.
    static Platform::SceneObject* Box(Platform::SceneObject& parent, std::string name, const Platform::Vector2& position,
                                      const Platform::Vector2& size, float depth, float degrees,
                                      std::shared_ptr<Platform::Material> material, bool collider, bool trigger,
                                      float z = 0.f);
    // A child with a cylinder (axis z) of radius and depth.
    static Platform::SceneObject* Disc(Platform::SceneObject& parent, std::string name, const Platform::Vector2& position,
                                       float radius, float depth, std::shared_ptr<Platform::Material> material,
                                       bool collider, bool trigger, float z = 0.f);
    // An empty child at the place (sockets, spout outlets).
    static Platform::SceneObject* Point(Platform::SceneObject& parent, std::string name, const Platform::Vector3& position);
    // The one place colliders are made: a box collider of the size on the object.
    static void AddBoxCollider(Platform::SceneObject& object, const Platform::Vector3& size, bool trigger);
    static void AddSphereCollider(Platform::SceneObject& object, float radius, bool trigger);
    // The layer index of a named game layer (-1 when unknown: left at the default).
    static void SetLayer(Platform::SceneObject& object, const char* layerName);

private:
    static std::shared_ptr<Platform::Mesh> UnitBox();
    static std::shared_ptr<Platform::Mesh> UnitCylinder();
};
