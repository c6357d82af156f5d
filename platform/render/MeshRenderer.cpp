/*
 * Holds a mesh and a material for drawing, and copies the shared material only when a private one
 * is asked for.
 */
#include "platform/render/MeshRenderer.h"

namespace Platform {

MeshRenderer::MeshRenderer() : RenderComponent(RenderKind::Mesh) {}

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : RenderComponent(RenderKind::Mesh), _mesh(std::move(mesh)), _shared(std::move(material)) {}

// _instance stays empty here, so the copy makes its own on request. Until then, edits to the
// original's instance also show on the copy.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : RenderComponent(other), _mesh(other._mesh), _shared(other.CurrentMaterial()) {}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _shared = std::move(material);
    _instance.reset();
}

const std::shared_ptr<Material>& MeshRenderer::GetMaterialInstance() {
    if (!_instance) {
        _instance = _shared ? std::make_shared<Material>(*_shared) : std::make_shared<Material>();
        if (_shared && !_shared->Name.empty()) _instance->Name = _shared->Name + " (Instance)";
    }
    return _instance;
}

Bounds MeshRenderer::LocalBounds() const { return _mesh ? _mesh->GetBounds() : Bounds(); }

// Fewer than three indices can't form a triangle.
bool MeshRenderer::CanDraw() const { return _mesh != nullptr && _mesh->IndexCount() >= 3; }

} // namespace Platform
