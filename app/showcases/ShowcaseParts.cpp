/*
 * Builds one drawable child: a new object under the parent, placed and scaled in the parent's own
 * space.
 */
#include "app/showcases/ShowcaseParts.h"

#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"

using namespace Platform;

SceneObject* ShowcaseParts::MeshChild(SceneObject& parent, const char* name, std::shared_ptr<Mesh> mesh,
                                      const std::shared_ptr<Material>& material, const Vector3& position,
                                      const Vector3& scale) {
    SceneObject* o = SceneObject::Create(name, &parent);
    o->GetTransform().SetLocalPosition(position);
    o->GetTransform().SetLocalScale(scale);
    // The mesh pointer arrived by value, so it is moved on; mesh must not be used afterwards.
    o->AddComponent<MeshRenderer>(std::move(mesh), material);
    return o;
}
