/*
 * Shows a wheel's number as a row of glyph meshes sized to the space inside its rim.
 * InitializeForNumboItem measures that space once and prepares the container; after that each
 * LevelChanged repaints the body, rebuilds the glyphs, stands them up and fits the row to the
 * stored width. Without the set-up call there is no container, and LevelChanged changes the body
 * material only.
 */
#include "stages/wheel/WheelNumboItem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/Log.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"

using namespace Platform;

namespace {

// Adds the boxes of the live renderers under an object (its matrix relative to the measured
// space given) to the box; objects waiting for their destruction are left out.
void AddRendererBounds(const SceneObject& object, const Matrix4x4& toSpace, Bounds& box, bool& any) {
    // Returns before the children are visited, so an inactive or destroyed object takes its whole
    // subtree out of the box.
    if (object.IsDestroyed() || !object.ActiveSelf()) return;
    for (const auto& component : object.Components()) {
        const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get());
        if (renderer == nullptr || renderer->IsDestroyed() || !renderer->GetMesh()) continue;
        const Bounds b = RenderComponent::TransformBounds(renderer->LocalBounds(), toSpace);
        // The first box found replaces whatever the caller passed in, so a default box does not
        // stretch the result towards its own position.
        if (!any) box = b;
        else box.Encapsulate(b);
        any = true;
    }
    for (const auto& child : object.Children()) {
        const Transform& t = child->GetTransform();
        AddRendererBounds(*child, toSpace * Matrix4x4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale()), box,
                          any);
    }
}

} // namespace

void WheelNumboItem::InitializeForNumboItem(ProductionLineMeshAssigner* productionLineMeshAssigner,
                                            const std::vector<std::shared_ptr<Material>>& secondaryMaterials) {
    _productionLineMeshAssigner = Ref<ProductionLineMeshAssigner>(productionLineMeshAssigner);
    if (productionLineMeshAssigner == nullptr) Log::Error("WheelNumboItem: no glyph builder, the number is not shown");
    _wheelLevelSecondaryMaterials = secondaryMaterials;

    _innerCircleBounds = Bounds();
    _innerCircleLocalWidth = 0.f;
    if (MeshRenderer* body = visualRenderer.Get()) {
        const Transform& bodyTransform = body->GetTransform();
        // Twice the thickness, because the rim lies on both sides: 0.318 at body scale 1 takes off
        // 0.636, so a body 2 wide leaves 1.364. A negative rest is held at zero, which the fit
        // treats as no circle.
        const float rim = 2.f * thickness * bodyTransform.LocalScale().x;
        const Bounds world = body->WorldBounds();
        _innerCircleBounds = Bounds(world.Center, Vector3::Max(world.Size() - Vector3(rim, rim, rim), Vector3::Zero()));
        // The same width in the wheel's own units, so a fit made while the wheel has turned
        // (or under a scaled stage) is the one made at rest.
        const Matrix4x4 bodyToWheel = GetTransform().WorldToLocal() * bodyTransform.LocalToWorld();
        const Bounds local = RenderComponent::TransformBounds(body->LocalBounds(), bodyToWheel);
        _innerCircleLocalWidth = std::max(0.f, local.Size().x - rim);
    } else {
        Log::Error("WheelNumboItem: no body renderer to fit the number into");
    }

    SceneObject* container = _numboContainer.Get();
    // A repeated set-up keeps the container in use and makes a new one only when it is missing or
    // already destroyed.
    if (container == nullptr || container->IsDestroyed()) {
        container = SceneObject::Create(ContainerName, &Object());
        _numboContainer = Ref<SceneObject>(container);
    }
    Transform& t = container->GetTransform();
    t.SetLocalPositionAndRotation(Vector3::Zero(), Quaternion::Identity());
    t.SetLocalScale(Vector3::One());
}

void WheelNumboItem::GetMaterialsAccordingToLevel(int level, std::shared_ptr<Material>& bodyMaterial,
                                                  std::shared_ptr<Material>& glyphMaterial) const {
    bodyMaterial = nullptr;
    glyphMaterial = nullptr;
    // Each list is indexed by its own length, so the body and glyph lists may differ in size. A
    // negative index leaves that material null.
    const int body = LevelListIndex(level, _wheelLevelMaterials.size(), "wheel body materials");
    if (body >= 0) bodyMaterial = _wheelLevelMaterials[static_cast<size_t>(body)];
    const int glyph = LevelListIndex(level, _wheelLevelSecondaryMaterials.size(), "wheel glyph materials");
    if (glyph >= 0) glyphMaterial = _wheelLevelSecondaryMaterials[static_cast<size_t>(glyph)];
}

Transform* WheelNumboItem::NumboContainer() const {
    SceneObject* container = _numboContainer.Get();
    return container != nullptr ? &container->GetTransform() : nullptr;
}

void WheelNumboItem::LevelChanged() {
    std::shared_ptr<Material> bodyMaterial, glyphMaterial;
    GetMaterialsAccordingToLevel(Level, bodyMaterial, glyphMaterial);
    if (bodyMaterial)
        if (MeshRenderer* renderer = visualRenderer.Get()) renderer->SetSharedMaterial(bodyMaterial);

    Transform* container = NumboContainer();
    if (container == nullptr) return; // not set up for glyphs
    // The container's turn is set aside while the glyphs are built and fitted, then put back at
    // the end, so a new level does not undo it. Position and scale are not kept, as the fit
    // computes them anew.
    const Quaternion remembered = container->LocalRotation();
    container->SetLocalPositionAndRotation(Vector3::Zero(), Quaternion::Identity());
    container->SetLocalScale(Vector3::One());

    if (ProductionLineMeshAssigner* builder = _productionLineMeshAssigner.Get()) {
        // The old glyphs go first, or the new number would be built among them.
        builder->DestroyAllChildObjects(*container);
        builder->CreateMesh(*container, std::to_string(Number), glyphMaterial,
                            ProductionLineMeshAssigner::Justify::Center, 1.f);
    }
    // The quarter turn about x makes a glyph's own z extent its height in the row. It must come
    // before the fit, which compares the row's x and y sizes.
    const Quaternion standUp = Quaternion::Euler(-90.f, 0.f, 0.f);
    for (int i = 0; i < container->ChildCount(); ++i) {
        Transform* glyph = container->GetChild(i);
        if (glyph == nullptr || glyph->Object().IsDestroyed()) continue;
        glyph->SetLocalRotation(standUp);
        glyph->SetLocalScale(Vector3::One());
    }
    CalculateAndReTransformNumboContainer();
    container->SetLocalRotation(remembered);
}

// Starts from each glyph's own local transform and leaves out the container's, so an earlier fit
// does not feed into the next one. The box is left untouched when there is nothing to measure.
bool WheelNumboItem::MeasureGlyphRow(Bounds& bounds) const {
    SceneObject* container = _numboContainer.Get();
    if (container == nullptr) return false;
    bool any = false;
    for (const auto& child : container->Children()) {
        const Transform& t = child->GetTransform();
        AddRendererBounds(*child, Matrix4x4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale()), bounds, any);
    }
    return any;
}

void WheelNumboItem::CalculateAndReTransformNumboContainer() {
    Transform* container = NumboContainer();
    if (container == nullptr) return;
    Bounds row;
    const bool measured = MeasureGlyphRow(row);
    const float larger = measured ? std::max(row.Size().x, row.Size().y) : 0.f;
    // Written as negated comparisons so that a NaN size also ends up here instead of reaching the
    // division.
    if (!measured || !(larger > 1e-6f) || !(_innerCircleLocalWidth > 0.f)) {
        // Nothing to fit (no glyph, or a body without an inner circle): the row keeps scale 1.
        container->SetLocalPosition(Vector3::Zero());
        container->SetLocalScale(Vector3::One());
        return;
    }
    // The larger side decides, so both sides fit: for a width of 1.5, a row 3 wide and 1 high gets
    // scale 0.5. If its middle height is 0.2, the container then moves to y = -0.1, which brings
    // that middle to 0.
    const float s = _innerCircleLocalWidth / larger;
    // The glyph meshes stand around their own middle, so the row is centred on the wheel by
    // its box's middle height.
    container->SetLocalScale(Vector3(s, s, ContainerDepthScale));
    container->SetLocalPosition(Vector3(0.f, -s * row.Center.y, 0.f));
}

void WheelNumboItem::OnCloned(const CloneContext& context) {
    WheelItem::OnCloned(context);
    // Without this, a cloned wheel's next LevelChanged could rebuild its number inside the source
    // wheel's container.
    context.Remap(_numboContainer);
    context.Remap(_productionLineMeshAssigner);
}
