#pragma once
// ProductionLineMeshMaterialAssigner: gives a renderer one of its materials, drawn uniformly
// at random (the production line's gears and frame take their look from it).
#include <memory>
#include <vector>

#include "platform/scene/Component.h"

namespace Platform {
class Material;
class MeshRenderer;
} // namespace Platform

class ProductionLineMeshMaterialAssigner : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ProductionLineMeshMaterialAssigner)

    std::vector<std::shared_ptr<Platform::Material>> materials;

    // Nothing without materials.
    void SetMaterial(Platform::MeshRenderer& renderer);
};
