#pragma once
// MeshRenderer: draws a mesh with a material at its object's transform. Meshes and
// materials are shared (many balls draw one sphere mesh with one material, and the
// renderer batches them); GetMaterialInstance() gives this renderer a material of its
// own, copied from the shared one on the first call.
#include <memory>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderComponent.h"

namespace Platform {

class MeshRenderer : public RenderComponent {
public:
    PLATFORM_CLONEABLE(MeshRenderer)

    MeshRenderer();
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
    // A copy shares the mesh; its shared material is the material the original draws
    // with (its instance, when it has one).
    MeshRenderer(const MeshRenderer& other);

    const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

    const std::shared_ptr<Material>& SharedMaterial() const { return _shared; }
    // Swaps the material; an instance made before is dropped.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: a copy of the shared one made on the first call
    // (a white lit material when there is none), the same object on later calls.
    const std::shared_ptr<Material>& GetMaterialInstance();
    bool HasMaterialInstance() const { return _instance != nullptr; }
    // What is drawn: the instance when there is one, else the shared material.
    const std::shared_ptr<Material>& CurrentMaterial() const { return _instance ? _instance : _shared; }

    Bounds LocalBounds() const override;
    bool CanDraw() const override;

private:
    std::shared_ptr<Mesh> _mesh;
    std::shared_ptr<Material> _shared;
    std::shared_ptr<Material> _instance;
};

} // namespace Platform
