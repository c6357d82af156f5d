#pragma once
// PlinkoSlot: one slot of a plinko row. A trigger on the "Plinko" layer: a ball staying in it
// takes its Multiplier, and the grinder then pays the ball's number times it. The slot shows a
// sprite (solid along the row's edge, tinted with the colour of its multiplier's rank) and a
// label "x" + the multiplier ("x1.5"), which shows the multiplier times the money boost's
// factor while the boost runs; the multiplier the ball takes never changes.
#include <array>
#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/text/TextLabel3D.h"

class PlinkoSlot : public Platform::Component {
public:
    PLATFORM_CLONEABLE(PlinkoSlot)

    // Depth of a slot's trigger box (a ball's centre runs in the playfield plane).
    static constexpr float TriggerDepth = 0.2f;
    // Pixels of label width per unit of slot width at the map camera's distance.
    static constexpr float LabelPixelsPerUnit = 9.f;

    // --- Set in the template (CreateTemplate).
    // The sprite and the trigger box sit on one child that takes the slot's size.
    Platform::Ref<Platform::SpriteRenderer> visualSprite;
    Platform::Ref<Platform::BoxCollider> trigger;
    Platform::Ref<Platform::TextLabel3D> multiplierText;
    // Sprites by the row's alignment: 0 Bottom (solid at the bottom), 1 Top.
    std::array<std::shared_ptr<Platform::Texture>, 2> aligmentSprites;

    // --- State.
    bool IsInitialized = false;
    float Multiplier = 1.f;

    // The game's slot: a root on the "Plinko" layer with the "Visual" child (sprite and trigger)
    // and the "MultiplierText" label; a plain light tint until the row colours it.
    static Platform::SceneObject* CreateTemplate(const std::string& name = "PlinkoSlot");
    // The game's slot template, made on first use and again when it has been destroyed.
    static const Platform::SceneObject* BuiltInTemplate();
    // "x" + multiplier x factor as invariant text: (1.5, 1) gives "x1.5", (1.5, 2) gives "x3",
    // (1.1, 3) gives "x3.3" (worked out in decimals, so no float noise reaches the label).
    static std::string MultiplierText(float multiplier, float factor = 1.f);

    // The sprite for the alignment (0 Bottom, 1 Top; anything else is Bottom), the multiplier and
    // its label, the label's width (size x) and the sprite and trigger's size; both stand on
    // the row line (moved up by size y / 2).
    void Initialize(float multiplier, const Platform::Vector3& size, int spriteIndex);
    void SetColor(const Platform::Color& color);
    // The label shows Multiplier x factor (1: the plain multiplier again).
    void SetTextMultiplier(float factor);

    const std::string& DefaultText() const { return _defaultText; }
    float TextMultiplier() const { return _textMultiplier; }

    void OnCloned(const Platform::CloneContext& context) override;

private:
    // The label text last written.
    std::string _defaultText;
    // The factor last shown.
    float _textMultiplier = 1.f;
};
