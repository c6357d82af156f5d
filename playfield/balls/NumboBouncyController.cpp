/*
 * Subscribes to glyph creation before the base class draws the first number, so that no new glyph
 * is missed, then sizes one sphere from the widths of the active glyphs.
 */
#include "playfield/balls/NumboBouncyController.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/CloneContext.h"

using namespace Platform;

namespace {
void DisableGlyphCollider(NumboVisual* visual) {
    if (visual == nullptr) return;
    if (Collider* collider = visual->GetComponent<Collider>())
        if (collider->Enabled()) collider->SetEnabled(false);
}
} // namespace

void NumboBouncyController::OnCloned(const CloneContext& context) {
    NumboController::OnCloned(context);
    context.Remap(_sphere);
}

void NumboBouncyController::OnInitialize(float startNumber) {
    // Glyphs made later (new characters) lose their own collider too.
    OnNumboVisualCreated.Unsubscribe(this);
    // With the earlier handler removed just above, initialising the same ball again leaves one
    // subscription, not two.
    OnNumboVisualCreated.Subscribe(this, [](NumboVisual* visual) { DisableGlyphCollider(visual); });
    NumboController::OnInitialize(startNumber);
    float sum = 0.f;
    for (int i = 0; i < ActiveGlyphCount(); ++i) {
        NumboVisual* visual = ActiveNumboVisuals[static_cast<size_t>(i)].Get();
        if (visual == nullptr) continue;
        sum += visual->Width;
        DisableGlyphCollider(visual);
    }
    // The loop above stops at the active glyphs. This one also reaches the switched-off spares,
    // which a longer number brings back without raising the creation event.
    for (auto& glyph : ActiveNumboVisuals) DisableGlyphCollider(glyph.Get());
    SphereCollider* sphere = _sphere.Get();
    if (sphere == nullptr) {
        sphere = Object().AddComponent<SphereCollider>();
        _sphere = sphere;
    }
    sphere->SetCenter(Vector3(0.f, 0.5f, 0.f));
    // Half the row is the radius: widths 0.4, 0.4 and 0.2 give 0.5. A sum of 0 leaves the radius
    // as it was.
    if (sum / 2.f > 0.f) sphere->SetRadius(sum / 2.f);
}

void NumboBouncyController::PhysicsStep() {
    if (Rigidbody* body = numboRigidBody.Get()) LastRecordedPhysicsVelocity = body->Velocity();
}
