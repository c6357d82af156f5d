#include "playfield/showcase/rope/NumboControllerRopeEdition.h"

#include "core/config/GameConfigs.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/rope/RopeCollider.h"
#include "platform/scene/CloneContext.h"
#include "playfield/balls/NumboController.h"
#include "playfield/balls/NumboVisual.h"

using namespace Platform;

void NumboControllerRopeEdition::Register() { ::NumboController::SetRopeAddOnInstaller(&NumboControllerRopeEdition::AttachTo); }

void NumboControllerRopeEdition::AttachTo(::NumboController& ball) {
    auto* addOn = ball.GetComponent<NumboControllerRopeEdition>();
    if (addOn == nullptr) addOn = ball.Object().AddComponent<NumboControllerRopeEdition>();
    addOn->Initialize(ball);
}

void NumboControllerRopeEdition::OnCloned(const CloneContext& context) {
    // A copied ball is initialised again, which binds the copy's own glyphs.
    context.Remap(NumboController);
}

void NumboControllerRopeEdition::Initialize(::NumboController& ball) {
    if (::NumboController* old = NumboController.Get()) old->OnNumboVisualCreated.Unsubscribe(this);
    NumboController = Ref<::NumboController>(&ball);
    if (Rigidbody* body = ball.numboRigidBody.Get()) body->SetMass(GameConfigs::Current().RopeNumboControllerRigidbodyMassValue);
    ball.OnNumboVisualCreated.Subscribe(this, &NumboControllerRopeEdition::NumboController_OnNumboVisualCreated);
    // Glyph slots the ball already has (copied with it) are bound too, once each.
    for (const auto& glyph : ball.ActiveNumboVisuals)
        if (NumboVisual* visual = glyph.Get()) BindGlyph(*visual);
}

void NumboControllerRopeEdition::NumboController_OnNumboVisualCreated(NumboVisual* glyph) {
    if (glyph != nullptr) BindGlyph(*glyph);
}

void NumboControllerRopeEdition::BindGlyph(NumboVisual& glyph) {
    SceneObject& object = glyph.Object();
    MeshCollider* mesh = object.GetComponent<MeshCollider>();
    if (mesh == nullptr) mesh = object.GetComponentInChildren<MeshCollider>(true);
    RopeCollider* ropeCollider = object.GetComponent<RopeCollider>();
    if (ropeCollider == nullptr) ropeCollider = object.AddComponent<RopeCollider>();
    // The glyph's own mesh collider when it has one; the game's glyph balls are one sphere,
    // so the glyph's drawn mesh stands for its shape (and the ball's body takes the push).
    if (mesh != nullptr) ropeCollider->Bind(mesh);
    else ropeCollider->BindRenderer(glyph.meshRenderer.Get());
}

void NumboControllerRopeEdition::OnDestroy() {
    if (::NumboController* ball = NumboController.Get()) ball->OnNumboVisualCreated.Unsubscribe(this);
}
