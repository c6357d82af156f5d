#pragma once
// ShowcaseParts: small building blocks the showcase scene builders share.
#include <memory>

#include "platform/math/Vector3.h"

namespace Platform {
class Material;
class Mesh;
class SceneObject;
} // namespace Platform

class ShowcaseParts {
public:
    // A child object of parent drawing mesh with material, at a local position and scale.
    static Platform::SceneObject* MeshChild(Platform::SceneObject& parent, const char* name,
                                            std::shared_ptr<Platform::Mesh> mesh,
                                            const std::shared_ptr<Platform::Material>& material,
                                            const Platform::Vector3& position, const Platform::Vector3& scale);
};
