#pragma once
// NumboControllerRopeEdition: the glyph ball's rope add-on. It makes the ball heavy
// (RopeNumboControllerRigidbodyMassValue) and gives each glyph object of the ball one
// RopeCollider bound to the glyph's mesh collider (or, for glyphs without a collider of their
// own, to the glyph's mesh renderer), so physics ropes collide with each character of the number. Glyph objects are reused slots: a slot keeps its rope collider
// whatever character it shows. Every glyph ball gets the add-on at initialisation while
// EnableNumboRopeCollision is on (Register installs that with the balls).
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class NumboController;
class NumboVisual;

class NumboControllerRopeEdition : public Platform::Component {
public:
    PLATFORM_CLONEABLE(NumboControllerRopeEdition)

    Platform::Ref<::NumboController> NumboController;

    // Installs the add-on with the glyph balls (once; safe to call again).
    static void Register();
    // What a glyph ball calls at initialisation: adds the add-on (once per ball) and
    // initialises it.
    static void AttachTo(::NumboController& ball);

    void Initialize(::NumboController& ball);
    void NumboController_OnNumboVisualCreated(NumboVisual* glyph);

    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    void BindGlyph(NumboVisual& glyph);
};
